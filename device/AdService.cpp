/*
 * Plays rewarded videos through the simulator and interstitials through a registered manager. An
 * interstitial request picks the manager and keeps it in _activeAdManager, which
 * SetCompletionStatus and LogVideoAdEvent then work on. It stays set after the ad ends, so the
 * result can still be stored and logged until the next request replaces it.
 */
#include "device/AdService.h"

#include <utility>

#include "device/AnalyticsService.h"
#include "engine/core/Log.h"
#include "engine/platform/AdSimulator.h"
#include "kernel/RandomService.h"

namespace Brasswick::Core {

std::string PlacementTypeName(ePlacementType type) {
    switch (type) {
    case ePlacementType::currency:
        return "currency";
    case ePlacementType::multiplier:
        return "multiplier";
    case ePlacementType::welcome:
        return "welcome";
    }
    // Reached only by a value cast from outside the enum, which gives an empty name.
    return {};
}

std::string CompletionStatusName(eAdCompletionStatus status) {
    switch (status) {
    case eAdCompletionStatus::completed:
        return "completed";
    case eAdCompletionStatus::unavailable:
        return "unavailable";
    case eAdCompletionStatus::error:
        return "error";
    case eAdCompletionStatus::abandoned:
        return "abandoned";
    }
    return {};
}

void AdService::DeclareInjectedFields(InjectedFields<AdService>& fields) {
    INJECT_PRIVATE_FIELD(fields, AdService, _randomService);
    INJECT_PRIVATE_FIELD(fields, AdService, _analyticsService);
}

Engine::Task<void> AdService::Initialize() { return Engine::Task<void>::CompletedTask(); }

void AdService::WatchAd(Action onComplete, Action onClosed, Action onFail, ePlacementType) {
    Engine::AdSimulator::Active().ShowRewardedVideo(
        Engine::AdSimulator::Callbacks{std::move(onComplete), std::move(onClosed), std::move(onFail)});
}

void AdService::WatchInterstitial(Action onComplete, Action) {
    _adActive = true;
    // Dropped first, so a request that finds no manager cannot leave a status or log call acting
    // on the previous ad's manager.
    _activeAdManager = nullptr;
    if (!_adManagers.empty())
        _activeAdManager = _randomService ? _randomService->RandomValue(_adManagers) : _adManagers.front();
    // Covers both an empty list and a pick that came back null. onComplete is still intact here,
    // since it is moved away only further down.
    if (!_activeAdManager) {
        Engine::Log::Warning("[AdService][WatchInterstitial] No interstitial ad manager is registered: nothing shown");
        if (onComplete) onComplete();
        return;
    }
    // Held by the actions, so a callback that destroys this service does not cut them off.
    auto ended = std::make_shared<Action>(std::move(onComplete));
    const Engine::Ref<AdService> self(this);
    // Passed as both the complete and the fail action. The shared onComplete stays set after it
    // runs, so a manager must call just one of the two, once per request.
    auto finish = [self, ended] {
        if (AdService* service = self.Get()) service->OnInterstitialEnded();
        if (*ended) (*ended)();
    };
    _activeAdManager->LoadInterstitial(
        [self] {
            if (AdService* service = self.Get()) service->_adActive = true;
        },
        finish, finish, gameObject());
}

void AdService::SetCompletionStatus(eAdCompletionStatus completionStatus) {
    if (_activeAdManager) _activeAdManager->SetCompletionStatus(completionStatus);
}

void AdService::LogVideoAdEvent() {
    if (!_activeAdManager || !_analyticsService) return;
    _analyticsService->LogVideoAdEvent(PlacementTypeName(_activeAdManager->PlacementType()),
                                       CompletionStatusName(_activeAdManager->CompletionStatus()));
}

void AdService::RegisterAdManager(std::shared_ptr<IInterstitialAdManager> manager) {
    // Null managers are refused here, which lets OnTeardown call each entry unchecked. Duplicates
    // are kept: a manager added twice is also shut down twice.
    if (manager) _adManagers.push_back(std::move(manager));
}

void AdService::OnTeardown() {
    for (const auto& manager : _adManagers) manager->Shutdown();
}

ENGINE_COMPONENT(AdService);

} // namespace Brasswick::Core
