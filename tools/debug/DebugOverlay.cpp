/*
 * Opens the developer menu over a running game and ties the life of its panels to its own. Show
 * makes sure there is a framework container before it asks the UI for the overlay, then
 * InitializeTicwork collects the panels into _tools and starts them; Clear walks the same list on
 * dismissal. The account reset passes through a confirmation dialog and then a backend callback
 * before stored data is touched. A static initialiser at the end connects Show to the settings
 * overlay.
 */
#include "tools/debug/DebugOverlay.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/main/ShowcaseContext.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"
#include "ui/core/UIService.h"
#include "ui/core/UILayer.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/SettingsOverlay.h"

namespace Ticwork::Cindervale {

using Tools::Common::Debug::CanvasDebugTool;

void DebugOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<DebugOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("discStorageService", &DebugOverlay::discStorageService, optional);
    fields.Inject("ticworkService", &DebugOverlay::ticworkService, optional);
}

void DebugOverlay::Awake() {
    OverlayBase::Awake();
    Brasswick::Core::Utilities::ResolveDependencies(this, true);
    Engine::BindClick(RestartButton.Get(), this, &DebugOverlay::RestartGame);
    Engine::BindClick(ResetUserAccountButton.Get(), this, &DebugOverlay::ResetUserAccount);
}

DebugOverlay* DebugOverlay::Show(Brasswick::UI::UIService& ui) {
    // The panels work on the framework's services: nothing to open before a content runs.
    auto bridge = Brasswick::Core::DiContainer::Resolve<::Cindervale::TicworkService>(false);
    // A missing service and a service that has no container yet both end as null here, so one test
    // covers them.
    std::shared_ptr<IDependencyContainer> container = bridge ? bridge->TicworkDependencyContainer() : nullptr;
    if (!container) {
        Engine::Log::Error("Debug: No game is running for the developer overlay");
        return nullptr;
    }
    using Brasswick::UI::UIService;
    auto* overlay = dynamic_cast<DebugOverlay*>(ui.ShowOverlay(UIService::eBaseOverlayTypes::OverlayDebug, {}, {}, {},
                                                               false, false, Brasswick::UI::UILayer::eUILayer::Overlay));
    if (overlay == nullptr) {
        Engine::Log::Error("Debug: The developer overlay could not be opened");
        return nullptr;
    }
    overlay->InitializeTicwork(container);
    return overlay;
}

void DebugOverlay::InitializeTicwork(std::shared_ptr<IDependencyContainer> container) {
    Initialize();
    // Emptied first so that a repeated call does not list, and then initialise, a panel twice.
    _tools.clear();
    for (CanvasDebugTool* tool : gameObject()->GetComponentsInChildren<CanvasDebugTool>(true))
        _tools.emplace_back(tool);
    // Panels are collected first and started in a second pass through handles, so one destroyed by
    // an earlier panel's Initialize is skipped.
    for (const auto& tool : _tools)
        if (CanvasDebugTool* alive = tool.Get()) alive->Initialize(container, true);
    if (::Cindervale::TicworkService* bridge = ticworkService.Get())
        _eventManager = bridge->ResolveFromTicwork<IEventManager>();
}

void DebugOverlay::DismissSelected() {
    OverlayBase::DismissSelected();
    Clear();
}

// The handles stay in _tools, so a panel that is still alive gets Cleanup once per call of Clear.
void DebugOverlay::Clear() {
    for (const auto& tool : _tools)
        if (CanvasDebugTool* alive = tool.Get()) alive->Cleanup();
}

void DebugOverlay::RestartGame() {
    DismissSelected();
    using Brasswick::Core::GamePlayFlow;
    Brasswick::Core::Messenger::Broadcast<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage,
                                                                      GamePlayFlow::RestartInfo{true, true});
}

void DebugOverlay::ResetUserAccount() {
    auto ui = Brasswick::Core::DiContainer::Resolve<Brasswick::UI::UIService>(false);
    using Brasswick::UI::UIService;
    auto* ask = ui ? dynamic_cast<Brasswick::UI::YesNoOverlay*>(
                         ui->ShowOverlay(UIService::eBaseOverlayTypes::OverlayYesNo, kResetTitle, kResetText, {}, false,
                                         true, Brasswick::UI::UILayer::eUILayer::Overlay))
                   : nullptr;
    if (ask == nullptr) {
        Engine::Log::Error("Debug: Reset user account needs its confirmation dialog; nothing was reset");
        return;
    }
    // The answer comes later, when this overlay may be gone; the listener therefore holds a handle
    // instead of a bare pointer, and a late yes then does nothing.
    const Engine::Ref<DebugOverlay> self(this);
    ask->OnSuccess.AddListener([self](Brasswick::UI::OverlayBase&) {
        if (DebugOverlay* overlay = self.Get()) overlay->ConfirmedReset();
    });
}

void DebugOverlay::ConfirmedReset() {
    Engine::Log::Info("Debug: Resetting the user account");
    // The preferences go only once the backend has cleared the account: a refused reset keeps them.
    ShowcaseContext::ResetUser([storage = discStorageService] {
        // The callback owns its own copy of the storage pointer, so it does not depend on the
        // overlay still existing when the backend answers; without a storage service it does
        // nothing.
        if (storage) storage->ResetData();
    });
}

ENGINE_COMPONENT(DebugOverlay);

namespace {

// The settings overlay's developer button opens this overlay; the game offers the hook and
// knows nothing of the tools.
[[maybe_unused]] const bool kDeveloperMenuRegistered = [] {
    // Runs during static initialisation, so the hook is set only in builds that link this code.
    // The result of Show can be dropped because Show logs its own failures.
    Brasswick::UI::CindervaleSettingsOverlay::SetDeveloperMenuOpener(
        [](Brasswick::UI::CindervaleUIService& ui) { DebugOverlay::Show(ui); });
    return true;
}();

} // namespace

} // namespace Ticwork::Cindervale
