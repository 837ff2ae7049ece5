/*
 * Aims the cut-scene camera, reached through the injected gameplay service, and plays the
 * background's fade timelines, first from Initialize and later through FadeBackground.
 */
#include "cutscenes/CindervaleNISSceneInstance.h"

#include "gameplay/ICutsceneGameplay.h"
#include "kernel/InjectAttribute.h"

namespace Cindervale {

void CindervaleNISSceneInstance::DeclareInjectedFields(Engine::InjectedFields<CindervaleNISSceneInstance>& fields) {
    // Optional, so the service may be absent; Initialize then finds no camera.
    fields.Inject("_gameplayService", &CindervaleNISSceneInstance::_gameplayService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void CindervaleNISSceneInstance::Initialize() {
    NISSceneInstance::Initialize();
    ICutsceneGameplay* gameplay = _gameplayService.Get();
    ICutsceneCamera* camera = gameplay != nullptr ? gameplay->CinematicCamera() : nullptr;
    Engine::Transform* follow = CameraDefaultFollowObject.Get();
    // A missing camera or follow object ends the set-up before the background is reached: it is
    // neither activated nor faded in.
    if (follow == nullptr || camera == nullptr) return;
    camera->SetDefaultTargetObject(follow);
    camera->SetMoveTargetObject(follow, {});
    // The jump goes to the move target, so SetMoveTargetObject has to come first.
    camera->JumpToMoveTarget(false);
    if (DarkenedBackground != nullptr) DarkenedBackground->SetActive(true);
    if (Engine::Timeline* fadeIn = FadeInBackgroundDirector.Get()) fadeIn->Play();
}

void CindervaleNISSceneInstance::FadeBackground(bool fadeIn) {
    Engine::Timeline* timeline = fadeIn ? FadeInBackgroundDirector.Get() : FadeOutBackgroundDirector.Get();
    if (timeline != nullptr) timeline->Play();
}

ENGINE_COMPONENT(CindervaleNISSceneInstance);

} // namespace Cindervale
