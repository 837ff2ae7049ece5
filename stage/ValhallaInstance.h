#pragma once
// Valhalla, the resting realm above the stage, and its reveal: a cinematic camera pan with a
// screen of its own. The pan blocks the HUD (input blocker, cinema bars, HUD hidden, no
// scrolling), starts the cinematic camera at CameraBottom with the pan's camera shot, plays
// the screen's timeline of the state once the shot's Duration has passed, and lasts until the
// player presses the screen's exit. Then everything is put back and "ValhallaPanComplete" is
// broadcast. The object is hidden except during a pan.
#include <memory>
#include <vector>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "kernel/ChoreographyEvent.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleChoreographer;
class CindervaleGameplayService;

// The reveal's screen: a timeline per state and the exit button.
class ValhallaUIView : public Engine::ComponentImpl<ValhallaUIView, Brasswick::Core::BaseBehaviour> {
public:
    struct StateDirectorPair {
        IValhalla::eState State = IValhalla::eState::Activate;
        Engine::Ref<Engine::Timeline> Director;
        ENGINE_JSON_BASE(StateDirectorPair, State, Director)
    };

    bool UserExitSelected = false;
    std::vector<StateDirectorPair> StatePairs;
    Engine::Ref<Engine::Canvas> UICanvas;
    Engine::Ref<Engine::Button> ExitButton;

    ENGINE_JSON_BASE(ValhallaUIView, StatePairs, UICanvas, ExitButton)

    // Binds the exit button (once).
    void Initialize();
    // Activate clears the exit; the state's timeline, when there is one, plays.
    void SetState(IValhalla::eState state);
    void OnUserExitSelected() { UserExitSelected = true; }

private:
    bool exitBound = false;
};
ENGINE_CLASS(ValhallaUIView, Brasswick::Core::BaseBehaviour);

class ValhallaInstance : public Engine::ComponentImpl<ValhallaInstance, Brasswick::Core::BaseBehaviour>,
                         public IValhalla {
public:
    // Template-set: where the pan starts (the shot decides where it goes), the screen and the shot.
    Engine::Ref<Engine::Transform> CameraBottom;
    Engine::Ref<Engine::Transform> CameraTop;
    Engine::Ref<ValhallaUIView> UIView;
    std::shared_ptr<Brasswick::Core::ChoreographyEvent> CameraParams;

    ENGINE_JSON_BASE(ValhallaInstance, CameraBottom, CameraTop, UIView, CameraParams)

    // Injects the services, keeps the game's choreographer and readies the screen.
    void Initialize();
    Engine::Task<void> PlayCameraPan(eState state) override;

    bool PanPlaying() const { return panPlaying; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<ValhallaInstance>& fields);

private:
    bool panPlaying = false;
    Engine::Ref<CindervaleChoreographer> choreographer;
    Engine::Ref<CindervaleGameplayService> gameplayService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(ValhallaInstance, Brasswick::Core::BaseBehaviour, IValhalla);

} // namespace Cindervale
