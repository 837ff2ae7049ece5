/*
 * Runs the Valhalla reveal: a coroutine that takes over camera and HUD, waits for the player to
 * leave the screen, then hands everything back. Initialize has to come first, because it resolves
 * the services, takes the choreographer from the gameplay service and binds the exit button. The
 * view and the pan share one flag, UserExitSelected: the button sets it, SetState clears it on
 * Activate, and PlayCameraPan polls it once per frame.
 */
#include "stage/ValhallaInstance.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameplayService.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"
#include "stage/CindervaleChoreographer.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIService;

// ---- the screen ------------------------------------------------------------------------

void ValhallaUIView::Initialize() {
    // With no ExitButton, exitBound stays false, so a later call can still bind; a second listener
    // is never added.
    if (exitBound || !ExitButton) return;
    exitBound = true;
    ExitButton->onClick.AddListener(Engine::MakeDelegate(this, &ValhallaUIView::OnUserExitSelected));
}

void ValhallaUIView::SetState(IValhalla::eState state) {
    // A press left over from the last pan would otherwise end the next one as soon as its shot is
    // over.
    if (state == IValhalla::eState::Activate) UserExitSelected = false;
    for (const auto& pair : StatePairs)
        if (pair.State == state && pair.Director) {
            pair.Director->Play();
            return;
        }
}

// ---- the reveal ------------------------------------------------------------------------

void ValhallaInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<ValhallaInstance>& fields) {
    // Both services are optional, which is why PlayCameraPan tests each one before use.
    fields.Inject("gameplayService", &ValhallaInstance::gameplayService, {.isPrivate = true, .optional = true});
    fields.Inject("uiService", &ValhallaInstance::uiService, {.isPrivate = true, .optional = true});
}

void ValhallaInstance::Initialize() {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    choreographer = Engine::Ref<CindervaleChoreographer>(
        gameplayService ? dynamic_cast<CindervaleChoreographer*>(gameplayService->Choreographer.Get()) : nullptr);
    // The screen's canvas covers the screen above the HUD; it needs no camera of its own.
    if (UIView) UIView->Initialize();
}

Engine::Task<void> ValhallaInstance::PlayCameraPan(eState state) {
    if (panPlaying) {
        Engine::Log::Warning("[ValhallaInstance][PlayCameraPan] A pan is playing already");
        co_return;
    }
    // The reveal can be destroyed while the coroutine is suspended, so self is tested after each
    // wait before members are touched; the local copies stay usable without it.
    Engine::Ref<ValhallaInstance> self(this);
    // Kept here so that the world is put back even when the reveal goes during its pan.
    Engine::Ref<CindervaleChoreographer> choreo = choreographer;
    Engine::Ref<CindervaleGameplayService> gameplay = gameplayService;
    Engine::Ref<CindervaleUIService> ui = uiService;
    Engine::Ref<ValhallaUIView> view = UIView;
    const std::shared_ptr<Brasswick::Core::ChoreographyEvent> shot = CameraParams;
    const std::string bars = UIService::Name(UIService::eBaseOverlayTypes::OverlayNISBars);
    panPlaying = true;

    gameObject()->SetActive(true);
    int32_t hudBefore = Brasswick::UI::UIObjectType::All;
    if (ui) {
        ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
        ui->ShowOverlay(bars);
        // Read before the HUD is hidden; taken after the next call, it would restore a hidden HUD
        // at the end.
        hudBefore = ui->ActivelyEnabledObjects;
        ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::Nothing);
    }
    if (choreo) choreo->SetAllowScroll(false);

    // The cinematic camera takes over where the gameplay camera is and heads for the bottom.
    if (gameplay) gameplay->BeginCinematicCamera();
    if (CindervaleGameplayCamera* cinematic = choreo ? choreo->CinematicGameplayCamera.Get() : nullptr) {
        cinematic->SetMoveTargetObject(CameraBottom, Engine::Vector3::zero());
        cinematic->SetZoomPctOfDefault(1.0f);
    }
    if (choreo && shot) choreo->QueueEvent(shot);
    if (view) view->SetState(eState::Activate);

    // Without a shot the wait is 0 seconds and the state's timeline follows directly.
    co_await Engine::Seconds(shot ? shot->Duration : 0.0f);
    if (self && view) view->SetState(state);
    // Without a screen there is no exit to wait for.
    while (self && view && !view->UserExitSelected) co_await Engine::NextFrame();

    if (gameplay) {
        gameplay->EndCinematicCamera();
        gameplay->ResetCameraMoveSpeed();
    }
    if (ui) {
        ui->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
        ui->DismissOverlay(bars);
        ui->CheckEnableUIObjects(hudBefore);
    }
    if (choreo) choreo->SetAllowScroll(true);
    // Only these two steps need the reveal itself; the restoring above and the broadcast below
    // happen without it too.
    if (self) {
        panPlaying = false;
        gameObject()->SetActive(false);
    }
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::ValhallaPanComplete);
}

ENGINE_COMPONENT(ValhallaUIView);
ENGINE_COMPONENT(ValhallaInstance);

} // namespace Cindervale
