#pragma once
// The one entry point for video advertisements. A rewarded video (WatchAd) is played by the
// advertising simulator (engine/platform/AdSimulator.h): with its defaults it completes at once,
// onClosed (when given) then onComplete inside the call, so a reward button grants its reward in
// the frame it is pressed; the app's --ad-outcome and --ad-seconds make it abandon, fail or show a
// counting card first. Interstitials go through registered ad-network adapters
// (IInterstitialAdManager); none is registered in this game, and a request without one logs a
// warning and ends with onComplete once. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/IInterstitialPreload.h"
#include "gameplay/IScoreMultiplierAd.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Engine {
class GameObject;
}

namespace Brasswick::Core {

class AnalyticsService;
class NetworkConfig;
class RandomService;

enum class ePlacementType : int32_t { currency = 0, multiplier = 1, welcome = 2 };
enum class eAdCompletionStatus : int32_t { completed = 0, unavailable = 1, error = 2, abandoned = 3 };
std::string PlacementTypeName(ePlacementType type);
std::string CompletionStatusName(eAdCompletionStatus status);

// An advertising network's adapter. The callbacks are parameterless; the owner is the
// service's scene object.
class IInterstitialAdManager {
public:
    using Action = std::function<void()>;
    virtual ~IInterstitialAdManager() = default;
    virtual ePlacementType PlacementType() const = 0;
    virtual void SetPlacementType(ePlacementType type) = 0;
    virtual eAdCompletionStatus CompletionStatus() const = 0;
    virtual void SetCompletionStatus(eAdCompletionStatus status) = 0;
    virtual void LoadRewardedVideo(Action onLoadComplete, Action onComplete, Action onClose, Action onFail,
                                   Engine::GameObject* owner) = 0;
    virtual void LoadInterstitial(Action onLoadComplete, Action onComplete, Action onFail, Engine::GameObject* owner) = 0;
    virtual void PreloadInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void Initialize(const NetworkConfig& config) = 0;
    virtual void Shutdown() = 0;
    virtual void PauseManager(bool isPaused) = 0;
};
ENGINE_INTERFACE(IInterstitialAdManager);

class AdService : public Engine::ComponentImpl<AdService, BaseBehaviour>,
                  public IInitializable,
                  public IPausable,
                  public IInterstitialPreload,
                  public IScoreMultiplierAd {
public:
    using Action = std::function<void()>;

    // Completes at once; nothing is loaded.
    Engine::Task<void> Initialize() override;
    // The rewarded video (see the top of this file). `placementType` is not used.
    void WatchAd(Action onComplete, Action onClosed, Action onFail, ePlacementType placementType);
    // The rewarded video of the level-complete panel's score multiplier.
    void WatchMultiplierAd(Action onComplete, Action onClosed, Action onFail) override {
        WatchAd(std::move(onComplete), std::move(onClosed), std::move(onFail), ePlacementType::multiplier);
    }
    // An interstitial through a randomly picked registered manager; it ends with onComplete
    // whether it completes or fails (`onFail` is not used).
    void WatchInterstitial(Action onComplete, Action onFail);
    // Nothing: no manager preloads here.
    void PreloadInterstitial() override {}
    void SetCompletionStatus(eAdCompletionStatus completionStatus);
    // The active manager's placement and status names to the analytics service.
    void LogVideoAdEvent();
    void Pause(bool) override {}

    bool AdActive() const { return _adActive; }
    void RegisterAdManager(std::shared_ptr<IInterstitialAdManager> manager);
    const std::vector<std::shared_ptr<IInterstitialAdManager>>& adManagers() const { return _adManagers; }
    const std::shared_ptr<IInterstitialAdManager>& activeAdManager() const { return _activeAdManager; }

    void OnTeardown() override;

    static void DeclareInjectedFields(InjectedFields<AdService>& fields);
    void SetRandomService(std::shared_ptr<RandomService> service) { _randomService = std::move(service); }
    void SetAnalyticsService(std::shared_ptr<AnalyticsService> service) { _analyticsService = std::move(service); }

private:
    // What runs when an interstitial ends; nothing to do in this game.
    void OnInterstitialEnded() {}

    std::shared_ptr<RandomService> _randomService;
    std::shared_ptr<AnalyticsService> _analyticsService;
    bool _adActive = false;
    std::vector<std::shared_ptr<IInterstitialAdManager>> _adManagers;
    std::shared_ptr<IInterstitialAdManager> _activeAdManager;
};
ENGINE_CLASS(AdService, BaseBehaviour, IInitializable, IPausable, IInterstitialPreload, IScoreMultiplierAd);

} // namespace Brasswick::Core
