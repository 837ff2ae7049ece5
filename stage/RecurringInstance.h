#pragma once
// A stage visitor that comes back on the framework clock (the merchant, the
// advertising-reward visitor). The time of its next visit is kept in the
// user record, one record per content; when it falls due the visitor walks in
// along its entry path, waits to be tapped and walks back out, which schedules
// the next visit. A visitor without its static data is never scheduled.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cutscenes/NISActorInstanceBase.h"
#include "cutscenes/SplineComponent.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "idle/ITimerListener.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "kernel/RecurringInstanceSaveData.h"
#include "gameplay/ActionEnum.h"

namespace Brasswick::Core {
class CameraService;
class GameplayService;
class RandomService;
class RewardBaseData;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Ticwork {
class ITimerService;
}

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class CindervaleMain;
class CindervaleUserService;
class TicworkService;

class RecurringInstance : public Engine::ComponentImpl<RecurringInstance, Brasswick::Core::BaseBehaviour>,
                          public IRecurringVisitor {
public:
    using eActorState = ActionEnum::eActorState;

    // Scene references on the visitor's template.
    Engine::Ref<Brasswick::Core::Objects::NISActorInstanceBase> Actor;
    Engine::Ref<Brasswick::Core::NIS::SplineComponent> EntryPath;
    Engine::Ref<Brasswick::Core::NIS::SplineComponent> ExitPath;
    Engine::Ref<Engine::Canvas> UICanvas;
    Engine::Ref<Engine::Transform> LaunchSourceTransform;
    // World units a second the actor walks its path at.
    float WalkSpeed = 4.0f;
    ENGINE_JSON_BASE(RecurringInstance, Actor, EntryPath, ExitPath, UICanvas, LaunchSourceTransform, WalkSpeed)

    // On stage.
    bool Active = false;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<RecurringInstance>& fields);

    std::shared_ptr<Ticwork::ITimerSubscription> timerSubscription() const { return _timerSubscription; }
    // The framework clock ended a period: the next visit is Duration from now and the visitor comes.
    virtual void OnTimerEnded(int64_t count);
    // Milliseconds between visits.
    virtual int64_t Duration() const { return 0; }
    // Whether the visitor has what a visit needs (its static data).
    virtual bool HasData() const { return false; }
    virtual void Initialize();
    // Whether the visitor may come on this stage.
    virtual bool AllowTrigger() { return true; }
    // Detaches from the message bus and the clock.
    virtual void Cleanup();
    virtual void Activate();
    // Leaves: walks out, resets the record and schedules the next visit.
    virtual void Deactivate();
    virtual void UpdateProgression(float progression) { (void)progression; }
    virtual void FollowPath(eActorState state);
    // The end of the path walked: Entrance becomes Idle, Exit becomes None.
    virtual void OnPathComplete();
    virtual void OnStageInitialized();

    // A cut-scene calls the visitor now (when it may come); the callback is not used.
    void AllowTrigger(std::function<void()> onTriggered) override;
    // Schedules the next visit; `force` makes it come now instead.
    void StartTimer(bool force);
    // The actor is asked for the state, facing the camera and turned right.
    void SetActorState(eActorState state);
    void LaunchRewards(const std::vector<std::shared_ptr<Brasswick::Core::RewardBaseData>>& rewards);

    eActorState ActorState() const { return mActorState; }
    const std::shared_ptr<RecurringInstanceSaveData>& SaveData() const { return saveData; }
    // The actor walks its entry path forward (entering) or backward (leaving).
    void WalkPath(bool entering);

protected:
    // The record of the current content in `list`, made (and saved) when there is none.
    void CheckCreateSaveData(std::vector<std::shared_ptr<RecurringInstanceSaveData>>& list);
    // Writes the time of the next visit and saves the user record.
    void SetTimestamp(int64_t timestamp);
    void SaveUser();
    int64_t Now() const;
    bool IsEventContent() const;
    // The stage's choreographer lets gameplay buttons work (not while the camera moves).
    bool ButtonsAllowed() const;
    int32_t AbsoluteStageIndex() const;
    void OnTeardown() override;

    std::shared_ptr<Brasswick::Core::RandomService> randomService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<Brasswick::Core::CameraService> cameraService;
    std::shared_ptr<CindervaleUserService> userService;
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    std::shared_ptr<CindervaleImageService> imageService;
    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;

    std::shared_ptr<RecurringInstanceSaveData> saveData;
    eActorState mActorState = eActorState::None;
    std::shared_ptr<Ticwork::ITimerService> timerService;
    Engine::Ref<CindervaleMain> cindervaleMain;

private:
    class Clock;
    void Unsubscribe();
    void ListenForStage(bool listen);
    void MakeReturnPath();

    std::shared_ptr<Ticwork::ITimerSubscription> _timerSubscription;
    std::shared_ptr<Clock> _clock;
    Engine::Ref<Brasswick::Core::NIS::SplineComponent> _returnPath;
    bool _reportedNoData = false;
};
ENGINE_CLASS(RecurringInstance, Brasswick::Core::BaseBehaviour, IRecurringVisitor);

} // namespace Cindervale
