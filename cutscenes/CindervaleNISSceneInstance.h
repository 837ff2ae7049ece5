#pragma once
// The game's cut-scene scene: on set-up its cut-scene camera rests on and
// follows the scene's follow object (jumping there at once) and the darkened
// background behind the actors fades in; the background fades out and in again
// when a graph hides or shows the actor of the same name.
#include "cutscenes/NISSceneInstance.h"
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ICutsceneGameplay;

namespace Cindervale {

class CindervaleNISSceneInstance
    : public Engine::ComponentImpl<CindervaleNISSceneInstance, Brasswick::Core::NIS::NISSceneInstance> {
public:
    Engine::Ref<Engine::Transform> CameraDefaultFollowObject;
    Engine::GameObject* DarkenedBackground = nullptr;
    Engine::Ref<Engine::Timeline> FadeInBackgroundDirector;
    Engine::Ref<Engine::Timeline> FadeOutBackgroundDirector;
    ENGINE_JSON_FIELDS(CindervaleNISSceneInstance, Brasswick::Core::NIS::NISSceneInstance, CameraDefaultFollowObject,
                       DarkenedBackground, FadeInBackgroundDirector, FadeOutBackgroundDirector)

    static void DeclareInjectedFields(Engine::InjectedFields<CindervaleNISSceneInstance>& fields);

    void Initialize() override;
    // Plays the fade-in or fade-out timeline when it is set.
    void FadeBackground(bool fadeIn);

private:
    Engine::Ref<ICutsceneGameplay> _gameplayService;
};
ENGINE_CLASS(CindervaleNISSceneInstance, Brasswick::Core::NIS::NISSceneInstance);

} // namespace Cindervale
