#pragma once
// The analytics services. AnalyticsService records the game's named events through the
// analytics SDK (engine/platform/AnalyticsSdk.h: on the desktop a local JSON-lines file, nothing
// leaves the machine); some of its operations are accepted and record nothing.
// CindervaleAnalyticsService adds the game's hooks (most record nothing) and, at each content
// load, follows the framework's currency changes: the soft currency "mg01_currency_soft" and the
// hard currency "shrd_currency_hard" are recorded with their signed difference, other currencies
// are not. AnalyticsSdkService starts and stops the SDK's session for the platform profile.
// Once the backend client reports a login ready, the service asks it for the account info
// (unless the debug launcher's simulated start plays: the built-in backend chosen by the
// settings is asked like the real one). FacebookService is the inert social-login service.
// Main thread, except LogClientError and LogClientException, which any thread may call (they
// record nothing).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/IAnalyticsService.h"
#include "cutscenes/ITutorialAnalytics.h"
#include "device/IGameAnalytics.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonLimits.h"
#include "engine/platform/VantoraSdk.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ISocialLogin.h"
#include "kernel/LifecycleInterfaces.h"

namespace Ticwork {
class CurrencyChangedEvent;
class IDependencyContainer;
class IEventManager;
class IGeneratorEntity;
class Main;
class StageInitializedEvent;
class ClearContentPlayerEvent;
class OpenTimerTrunkPlayerEvent;
class AutomateGeneratorPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Cindervale {
class CindervaleContent;
}

namespace Brasswick::Core {

namespace Backend {
class BackendClientService;
}

class AnalyticsService : public IAnalyticsService, public IInitializable, public ITutorialAnalytics {
public:
    enum class eEventName : int32_t {
        softcurrency_in = 0, softcurrency_out = 1, hardcurrency_in = 2, hardcurrency_out = 3,
        event_softcurrency_in = 4, event_softcurrency_out = 5, event_hardcurrency_in = 6, event_hardcurrency_out = 7,
        videoAdComplete = 8, videoAdStart = 9, videoAdFails = 10, loadStart = 11, loadComplete = 12, install = 13,
        ia_purchase = 14, ia_purchase_failed = 15, purchase = 16, purchase_failed = 17, event_purchase = 18,
        event_purchase_failed = 19, session_begin = 20, session_end = 21, player_data = 22, offerWallOpened = 23,
        storeOpened = 24, initializePurchase = 25, rateGame = 26, videoAdWindowClosed = 27, videoAdWindowOpened = 28,
        event_progress = 29, event_reward = 30, gacha_opened = 31, unlock = 32, tutorial_steps = 33,
        tutorial_complete = 34, client_error = 35, client_exception = 36, event_entry = 37, event_ended = 38,
        event_claim_rewards = 39, ad_reward = 40, watched_ten_ads = 41, numEventNames = 42, level_complete = 43,
    };
    // The value's name ("" for a value outside the list).
    static std::string Name(eEventName name);

    // An event's parameters: an object, in the order they are added.
    using Parameters = Engine::Json::Value;

    AnalyticsService() = default;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;
    ~AnalyticsService() override;

    // Hooks the account-info request to the backend client's login-ready notice (once, however
    // often it runs), unless the debug launcher's simulated start plays. Completes at once.
    Engine::Task<void> Initialize() override;
    // The request is sent and its answer is not used.
    void OnLoginReady();

    void LogSessionEnd();
    void LogStoreOpened();
    void LogRateGame();
    void LogTutorialComplete();
    // Also the cut-scenes' start and end hooks.
    void LogTutorialStep(int32_t stage, const std::string& stepId) override;
    void LogVideoAdStart();
    void LogVideoAdFails(int32_t errorCode, const std::string& description);
    void LogVideoAdComplete();
    void LogVideoAdEvent(const std::string& placement, const std::string& status);
    void LogVideoAdWindowOpened();
    void LogVideoAdWindowClosed();
    virtual void LogAdReward(const std::string& placement);
    virtual void LogPurchase(const std::string& productId);
    virtual void LogPurchaseFail(const std::string& productId);
    void LogHardCurrencyIn(const std::string& instanceId, double difference);
    void LogHardCurrencyOut(const std::string& instanceId, double difference);
    virtual void LogSoftCurrencyIn(const std::string& instanceId, double difference, bool isEvent);
    virtual void LogSoftCurrencyOut(const std::string& instanceId, double difference, bool isEvent);
    // Record nothing; safe from any thread.
    void LogClientError(const std::string& message, const std::string& stackTrace) override;
    void LogClientException(const std::string& message, const std::string& stackTrace) override;
    virtual void LogEventEntry();
    virtual void LogEventEnded();
    virtual void LogEventClaimReward();
    void LogLevelComplete(const std::string& levelId);

    void SetBackendClientService(std::shared_ptr<Backend::BackendClientService> client);

    static void DeclareInjectedFields(InjectedFields<AnalyticsService>& fields);

protected:
    void Record(eEventName name);
    void Record(eEventName name, const Parameters& parameters);

    std::shared_ptr<Backend::BackendClientService> _backendClientService;

private:
    void StopListening();
    bool _listening = false;
};
ENGINE_CLASS(AnalyticsService, IAnalyticsService, IInitializable, ITutorialAnalytics);

class CindervaleAnalyticsService : public AnalyticsService, public ::Cindervale::IGameAnalytics {
public:
    static constexpr std::string_view SoftCurrencyId = "mg01_currency_soft";
    static constexpr std::string_view HardCurrencyId = "shrd_currency_hard";

    CindervaleAnalyticsService();
    ~CindervaleAnalyticsService() override;

    // At each content load: resolves the content, the main object and the event bus, and
    // subscribes the framework handlers again (one subscription each).
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);
    void ClearContent();

    // The game's hooks.
    void LogAscensionRewardEnd();
    void LogAscensionGemEnd();
    void LogCharacterLevel(const std::string&, int32_t) {}
    void LogNestLevel(const std::string&, int32_t) {}
    void LogNestOpened(const std::string&) {}
    void LogTradeConfirm(const std::string& tradeId);
    void LogTradeCancel(const std::string& tradeId);
    void LogAscensionEntry(const std::string&, double) {}
    void LogAscensionBegin(const std::string&) {}
    void LogAscensionPileComplete(const std::string&, double, const std::string&) {}
    void LogAscensionEnd(const std::string&, int32_t) {}
    void LogAscensionExit(const std::string&) {}
    void LogAscensionRewardsBegin(int32_t) {}
    // The new-day dialog's start of a day, with the level's instance id.
    virtual void LogAscensionDayStart(const std::string&) {}
    void LogAscensionGemBegin(double) {}
    virtual void OnMilestoneCompleted() {}

    // Only with the content and the main object known, with isEvent from the content.
    void LogPurchase(const std::string& productId) override;
    void LogPurchaseFail(const std::string& productId) override;
    void LogSoftCurrencyIn(const std::string& instanceId, double difference, bool isEvent) override;
    void LogSoftCurrencyOut(const std::string& instanceId, double difference, bool isEvent) override;

    // The game's analytics contract. User properties are not kept by the SDK: nothing recorded.
    void SetUserProperty(const std::string& key, const std::string& value) override;
    void LogLevelComplete(const std::string& levelId) override { AnalyticsService::LogLevelComplete(levelId); }
    void LogEventEnded() override { AnalyticsService::LogEventEnded(); }
    void LogEventClaimReward() override { AnalyticsService::LogEventClaimReward(); }

    // The framework handlers.
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    void OnStageInitialized(Ticwork::StageInitializedEvent& event);
    void OnClearContent(Ticwork::ClearContentPlayerEvent& event);
    void OnOpenTimerTrunk(Ticwork::OpenTimerTrunkPlayerEvent& event);
    void OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent& event);

private:
    bool ContextKnown() const;
    void Unsubscribe();
    void UnsubscribeGenerators();

    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::weak_ptr<Ticwork::Cindervale::CindervaleContent> _content;
    std::weak_ptr<Ticwork::Main> _main;
    std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>> _generators;
};
ENGINE_CLASS(CindervaleAnalyticsService, AnalyticsService, ::Cindervale::IGameAnalytics);

class AnalyticsSdkService : public IInitializable, public IPausable {
public:
    AnalyticsSdkService();
    ~AnalyticsSdkService() override;

    // Listens to the platform profile's state changes.
    Engine::Task<void> Initialize() override;
    // The SDK's waiting lines are written when the application pauses.
    void Pause(bool paused) override;
    // A profile without an id stops the session; another id restarts it under that id.
    void OnUserStateChange(Engine::VantoraSdkState state);

private:
    bool _listening = false;
};
ENGINE_CLASS(AnalyticsSdkService, IInitializable, IPausable);

// The social-login service the game does not use: initialised, never logged in, so the backend
// account is never linked with it (bind it with its interfaces).
class FacebookService : public ISocialLogin {
public:
    bool IsInitialized() const { return true; }
    bool IsLoggedIn() const override { return false; }
    // Completes at once with no token.
    Engine::Task<std::string> Login() override { return Engine::Task<std::string>::FromResult(std::string()); }
};
ENGINE_CLASS(FacebookService, ISocialLogin);

} // namespace Brasswick::Core
