/*
 * Owns the running tutorial and ties it to storage and the frame loop. Initialize restores or
 * creates the list and connects it to this service, Tick then drives its active steps, and a
 * completed step comes back through the list to SaveState. The queries and the exit and reset
 * handlers do nothing, or report no tutorial, until Initialize has run.
 */
#include "gameplay/TutorialService.h"

#include "engine/core/Log.h"
#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Gameplay {

void TutorialService::DeclareInjectedFields(InjectedFields<TutorialService>& fields) {
    fields.Inject("discStorageService", &TutorialService::discStorageService, {.optional = true});
    fields.Inject("gameplayService", &TutorialService::gameplayService, {.optional = true});
}

void TutorialService::Awake() {
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
}

Engine::Task<void> TutorialService::Initialize() {
    TutorialStateList = FetchState();
    // The list saves through this pointer when a step completes, so it is set before Initialize
    // connects the steps' callbacks.
    TutorialStateList->SetService(this);
    TutorialStateList->Initialize();
    co_return;
}

std::shared_ptr<TutorialStateBase> TutorialService::FetchState() {
    const std::string stored = discStorageService ? discStorageService->GetStringValue(ePlayerPref::TutorialState) : std::string();
    if (!stored.empty()) {
        std::string error;
        if (std::shared_ptr<TutorialStateBase> list = TutorialClasses::Read(stored, error)) return list;
        // The unreadable text stays in the store until the next SaveState replaces it.
        Engine::Log::Error("[TutorialService][FetchState] The stored tutorial state is unreadable, starting afresh: " +
                           error);
    }
    return std::make_shared<TutorialState>();
}

void TutorialService::Tick() {
    // Without a gameplay service the steps do not run at all, since the gameplay state cannot be
    // asked.
    if (!TutorialStateList || !gameplayService) return;
    if (gameplayService->GameplayState() == GameplayService::eGameplayState::None) return;
    TutorialStateList->UpdateTutorial();
}

bool TutorialService::TutorialActive() const { return TutorialStateList && !TutorialStateList->IsTutorialComplete(); }

TutorialStateItem::eTutorialStateType TutorialService::ActiveTutorialState() const {
    return TutorialStateList ? TutorialStateList->ActiveState() : TutorialStateItem::eTutorialStateType::None;
}

void TutorialService::OnExitGameplay() {
    // The list itself is kept, so the tutorial can still be queried and saved afterwards.
    if (TutorialStateList) TutorialStateList->Shutdown();
}

void TutorialService::OnResetGameplay() {
    if (TutorialStateList) TutorialStateList->Shutdown();
}

void TutorialService::SaveState() {
    if (!TutorialStateList) return;
    if (!discStorageService) {
        Engine::Log::Error("[TutorialService][SaveState] No preference store to save the tutorial in");
        return;
    }
    discStorageService->SetValue(ePlayerPref::TutorialState, TutorialClasses::Write(*TutorialStateList), true);
    discStorageService->Save();
}

void TutorialService::ResetTutorial() {
    // Changes the steps in memory only; nothing is stored until a later SaveState.
    if (TutorialStateList) TutorialStateList->Reset();
}

ENGINE_COMPONENT(TutorialService);

} // namespace Brasswick::Core::Gameplay
