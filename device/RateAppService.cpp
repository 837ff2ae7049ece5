/*
 * Opens the rating dialog through the UI service and, on request, the store page at the address
 * the network service gives. The three collaborators arrive by injection or through
 * SetDependencies, and any of them may be absent when a method runs.
 */
#include "device/RateAppService.h"

#include "device/AnalyticsService.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "kernel/NetworkService.h"
#include "ui/hud/CindervaleUIService.h"

namespace Brasswick::Core {

// Optional, because Show and ShowRateInStore test each pointer before using it.
void RateAppService::DeclareInjectedFields(InjectedFields<RateAppService>& fields) {
    fields.Inject("_uiService", &RateAppService::_uiService, {.isPrivate = true, .optional = true});
    fields.Inject("_analyticsService", &RateAppService::_analyticsService, {.isPrivate = true, .optional = true});
    fields.Inject("_networkService", &RateAppService::_networkService, {.isPrivate = true, .optional = true});
}

void RateAppService::SetDependencies(Engine::Ref<UI::CindervaleUIService> uiService,
                                     std::shared_ptr<AnalyticsService> analytics,
                                     std::shared_ptr<NetworkService> network) {
    _uiService = std::move(uiService);
    _analyticsService = std::move(analytics);
    _networkService = std::move(network);
}

void RateAppService::Show() {
    UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) {
        Engine::Log::Error("[RateAppService][Show] No UI service to show " + std::string(kOverlayName));
        return;
    }
    ui->ShowOverlay(std::string(kOverlayName), "", "", {}, false, false, UI::UILayer::eUILayer::Overlay);
}

void RateAppService::ShowRateInStore() {
    // The address is asked for at each call and not kept here. A missing network service costs
    // only the page and an error line, and the analytics step below still runs; missing analytics
    // is skipped without a message.
    if (_networkService)
        Engine::Application::OpenUrl(_networkService->StoreUrl());
    else
        Engine::Log::Error("[RateAppService][ShowRateInStore] No network service for the store page");
    if (_analyticsService) _analyticsService->LogRateGame();
}

} // namespace Brasswick::Core
