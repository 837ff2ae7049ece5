/*
 * Sends game events to the analytics SDK under names looked up by enum value. The game's service
 * listens on the framework's event bus and passes currency changes to the base recorders, while
 * purchase and soft currency calls made from outside go through overrides that first check the
 * content and main object. Its subscriptions belong to one event manager, so they have to be
 * removed before that manager is replaced. The session service is separate: it reacts to profile
 * messages by stopping the SDK session and starting one for the new player.
 */
#include "device/AnalyticsService.h"

#include <utility>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/VantoraSdk.h"
#include "game/content/CindervaleContent.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IStage.h"
#include "idle/Main.h"
#include "idle/StageEvents.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Brasswick::Core {

namespace {

// Indexed by the value of eEventName, so the order must match the enum exactly: tutorial_steps is
// 33 and must stay the entry at index 33. An entry inserted in the middle of only one of the two
// lists would shift the recorded name of every event after it.
constexpr const char* EventNames[] = {
    "softcurrency_in", "softcurrency_out", "hardcurrency_in", "hardcurrency_out", "event_softcurrency_in",
    "event_softcurrency_out", "event_hardcurrency_in", "event_hardcurrency_out", "videoAdComplete", "videoAdStart",
    "videoAdFails", "loadStart", "loadComplete", "install", "ia_purchase", "ia_purchase_failed", "purchase",
    "purchase_failed", "event_purchase", "event_purchase_failed", "session_begin", "session_end", "player_data",
    "offerWallOpened", "storeOpened", "initializePurchase", "rateGame", "videoAdWindowClosed", "videoAdWindowOpened",
    "event_progress", "event_reward", "gacha_opened", "unlock", "tutorial_steps", "tutorial_complete", "client_error",
    "client_exception", "event_entry", "event_ended", "event_claim_rewards", "ad_reward", "watched_ten_ads",
    "numEventNames", "level_complete",
};

// Adding and removing the listener both take the message name from here, so the two cannot drift
// apart.
std::string VantoraMessage() {
    return std::string(MessageConstants::Name(MessageConstants::eMessageConstant::VantoraProcessUserStateChange));
}

} // namespace

std::string AnalyticsService::Name(eEventName name) {
    const auto index = static_cast<int32_t>(name);
    // The table has 44 entries, so level_complete (43) is the last valid index and 44 or a
    // negative value gives an empty name.
    if (index < 0 || index >= static_cast<int32_t>(std::size(EventNames))) return {};
    return EventNames[index];
}

Engine::Task<void> AnalyticsService::Initialize() { return Engine::Task<void>::CompletedTask(); }

// The active SDK is looked up on each call and not stored, so an event goes to whichever instance
// is active at that moment.
void AnalyticsService::Record(eEventName name) { Engine::AnalyticsSdk::Active().RecordEvent(Name(name)); }

void AnalyticsService::Record(eEventName name, const Parameters& parameters) {
    Engine::AnalyticsSdk::Active().RecordEvent(Name(name), parameters);
}

void AnalyticsService::LogSessionEnd() { Record(eEventName::session_end); }
void AnalyticsService::LogStoreOpened() { Record(eEventName::storeOpened); }
void AnalyticsService::LogRateGame() { Record(eEventName::rateGame); }
void AnalyticsService::LogTutorialComplete() { Record(eEventName::tutorial_complete); }

void AnalyticsService::LogTutorialStep(int32_t stage, const std::string& stepId) {
    // Starts as an explicit JSON object, and the keys keep the order in which they are added.
    Parameters parameters = Parameters::object();
    parameters["stage"] = stage;
    parameters["stepId"] = stepId;
    Record(eEventName::tutorial_steps, parameters);
}

void AnalyticsService::LogVideoAdStart() { Record(eEventName::videoAdStart); }
// Only the fact of the failure is recorded; the error code and description are dropped.
void AnalyticsService::LogVideoAdFails(int32_t, const std::string&) { Record(eEventName::videoAdFails); }
void AnalyticsService::LogVideoAdComplete() { Record(eEventName::videoAdComplete); }
void AnalyticsService::LogVideoAdEvent(const std::string&, const std::string&) {}
void AnalyticsService::LogVideoAdWindowOpened() { Record(eEventName::videoAdWindowOpened); }
void AnalyticsService::LogVideoAdWindowClosed() { Record(eEventName::videoAdWindowClosed); }
void AnalyticsService::LogAdReward(const std::string&) {}
void AnalyticsService::LogPurchase(const std::string&) {}
void AnalyticsService::LogPurchaseFail(const std::string&) {}

void AnalyticsService::LogHardCurrencyIn(const std::string& instanceId, double difference) {
    Parameters parameters = Parameters::object();
    parameters["instanceId"] = instanceId;
    parameters["difference"] = difference;
    Record(eEventName::hardcurrency_in, parameters);
}

// The difference is written as given, with its sign. A spend of 5 that arrives as -5 is recorded
// as hardcurrency_out with difference -5, so a reader of the events must not subtract it again.
void AnalyticsService::LogHardCurrencyOut(const std::string& instanceId, double difference) {
    Parameters parameters = Parameters::object();
    parameters["instanceId"] = instanceId;
    parameters["difference"] = difference;
    Record(eEventName::hardcurrency_out, parameters);
}

// Event and ordinary currency share the one event name and are told apart by the isEvent
// parameter. The event_softcurrency names in the table are not used here.
void AnalyticsService::LogSoftCurrencyIn(const std::string& instanceId, double difference, bool isEvent) {
    Parameters parameters = Parameters::object();
    parameters["instanceId"] = instanceId;
    parameters["difference"] = difference;
    parameters["isEvent"] = isEvent;
    Record(eEventName::softcurrency_in, parameters);
}

void AnalyticsService::LogSoftCurrencyOut(const std::string& instanceId, double difference, bool isEvent) {
    Parameters parameters = Parameters::object();
    parameters["instanceId"] = instanceId;
    parameters["difference"] = difference;
    parameters["isEvent"] = isEvent;
    Record(eEventName::softcurrency_out, parameters);
}

void AnalyticsService::LogClientError(const std::string&, const std::string&) {}
void AnalyticsService::LogClientException(const std::string&, const std::string&) {}
void AnalyticsService::LogEventEntry() { Record(eEventName::event_entry); }
void AnalyticsService::LogEventEnded() { Record(eEventName::event_ended); }
void AnalyticsService::LogEventClaimReward() { Record(eEventName::event_claim_rewards); }

void AnalyticsService::LogLevelComplete(const std::string& levelId) {
    Parameters parameters = Parameters::object();
    parameters["levelId"] = levelId;
    Record(eEventName::level_complete, parameters);
}

// ---- the game's service ----

CindervaleAnalyticsService::CindervaleAnalyticsService() = default;

// The event manager may outlive this service, and its delegates point at this object, so both
// groups of subscriptions must be gone before the object is.
CindervaleAnalyticsService::~CindervaleAnalyticsService() {
    UnsubscribeGenerators();
    Unsubscribe();
}

Engine::Task<void> CindervaleAnalyticsService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container) {
    // Both calls need the old _eventManager and the old generator list, so they come before the
    // resets. With the order reversed, the old manager would keep its delegates and a second load
    // could have each event handled twice.
    UnsubscribeGenerators();
    Unsubscribe();
    _content.reset();
    _main.reset();
    _eventManager.reset();
    if (container) {
        // Each type is checked before it is resolved, so a container lacking one of them just
        // leaves that member empty. Content of another class fails the cast, and ContextKnown then
        // stays false.
        if (container->IsBound<Ticwork::IContent>())
            _content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
                container->Resolve<Ticwork::IContent>());
        if (container->IsBound<Ticwork::Main>()) _main = container->Resolve<Ticwork::Main>();
        if (container->IsBound<Ticwork::IEventManager>()) _eventManager = container->Resolve<Ticwork::IEventManager>();
    }
    // Without an event manager nothing is followed, but direct Log calls still work.
    if (_eventManager) {
        _eventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnClearContent));
        _eventManager->Subscribe<Ticwork::StageInitializedEvent>(
            Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnStageInitialized));
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnCurrencyChanged));
        _eventManager->Subscribe<Ticwork::OpenTimerTrunkPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnOpenTimerTrunk));
    }
    return Engine::Task<void>::CompletedTask();
}

void CindervaleAnalyticsService::ClearContent() {}

// Must mirror the subscriptions made in InitializeTicwork, with the same event types and handlers;
// an event added there needs its counterpart here. Before the first load there is no manager and
// nothing to undo.
void CindervaleAnalyticsService::Unsubscribe() {
    if (!_eventManager) return;
    _eventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnClearContent));
    _eventManager->Unsubscribe<Ticwork::StageInitializedEvent>(
        Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnStageInitialized));
    _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnCurrencyChanged));
    _eventManager->Unsubscribe<Ticwork::OpenTimerTrunkPlayerEvent>(
        Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnOpenTimerTrunk));
}

// Generator subscriptions are made per generator, so each is removed with the same generator it
// was added for. The list is emptied even without a manager, which makes a repeated call harmless.
void CindervaleAnalyticsService::UnsubscribeGenerators() {
    if (_eventManager)
        for (const auto& generator : _generators)
            _eventManager->Unsubscribe<Ticwork::AutomateGeneratorPlayerEvent>(
                Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnAutomateGenerator), generator);
    _generators.clear();
}

// Lets go of the generators as the content is cleared, since _generators holds shared ownership
// and would otherwise keep them alive until the next stage.
void CindervaleAnalyticsService::OnClearContent(Ticwork::ClearContentPlayerEvent&) { UnsubscribeGenerators(); }

void CindervaleAnalyticsService::OnStageInitialized(Ticwork::StageInitializedEvent& event) {
    // Runs before the null check, so a stage event without a stage still drops the previous
    // stage's generators.
    UnsubscribeGenerators();
    std::shared_ptr<Ticwork::IStage> stage = event.stage();
    if (!stage) return;
    // Kept as this service's own list, so later removal covers exactly the generators subscribed
    // here, even if the stage's list has changed by then.
    _generators = stage->generatorEntities();
    if (_eventManager)
        for (const auto& generator : _generators)
            _eventManager->Subscribe<Ticwork::AutomateGeneratorPlayerEvent>(
                Engine::MakeDelegate(this, &CindervaleAnalyticsService::OnAutomateGenerator), generator);
}

void CindervaleAnalyticsService::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    std::shared_ptr<Ticwork::ICurrency> currency = event.currency();
    if (!currency) return;
    const std::string id = currency->instanceId();
    const double difference = event.difference();
    // The currency is recognised by its instance id. A change of any other currency falls through
    // both branches unrecorded.
    if (id == SoftCurrencyId) {
        // The sign picks the event: -20 goes out, 20 comes in, and a zero change counts as in. The
        // qualified call bypasses this class's override, so the change is recorded with isEvent
        // false and without needing the content or main object.
        if (difference < 0) AnalyticsService::LogSoftCurrencyOut(id, difference, false);
        else AnalyticsService::LogSoftCurrencyIn(id, difference, false);
    } else if (id == HardCurrencyId) {
        if (difference < 0) LogHardCurrencyOut(id, difference);
        else LogHardCurrencyIn(id, difference);
    }
}

void CindervaleAnalyticsService::OnOpenTimerTrunk(Ticwork::OpenTimerTrunkPlayerEvent&) {
    // This name is passed as a literal because it has no entry in eEventName; the ascension events
    // below do the same.
    Engine::AnalyticsSdk::Active().RecordEvent("timer_chest");
}

void CindervaleAnalyticsService::OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent&) {}

void CindervaleAnalyticsService::LogAscensionRewardEnd() { Engine::AnalyticsSdk::Active().RecordEvent("ascension_reward_end"); }

void CindervaleAnalyticsService::LogAscensionGemEnd() { Engine::AnalyticsSdk::Active().RecordEvent("ascension_gem_end"); }

// Trades are not reported: the names exist in the event list, but nothing is recorded.
void CindervaleAnalyticsService::LogTradeConfirm(const std::string&) {}

void CindervaleAnalyticsService::LogTradeCancel(const std::string&) {}

// A weak pointer that was never set also counts as expired, so this is false before the first load
// as well as after the content or main object is destroyed. Holding them weakly keeps this service
// from prolonging their life.
bool CindervaleAnalyticsService::ContextKnown() const { return !_content.expired() && !_main.expired(); }

void CindervaleAnalyticsService::LogPurchase(const std::string& productId) {
    // The base version has an empty body, so no purchase is recorded even when the context is
    // known.
    if (ContextKnown()) AnalyticsService::LogPurchase(productId);
}

void CindervaleAnalyticsService::LogPurchaseFail(const std::string& productId) {
    if (ContextKnown()) AnalyticsService::LogPurchaseFail(productId);
}

void CindervaleAnalyticsService::LogSoftCurrencyIn(const std::string& instanceId, double difference, bool) {
    if (!ContextKnown()) return;
    // The caller's isEvent is ignored and the content's answer used instead. The check above is
    // what makes it possible to use the result of lock() directly.
    AnalyticsService::LogSoftCurrencyIn(instanceId, difference, _content.lock()->IsEvent());
}

void CindervaleAnalyticsService::LogSoftCurrencyOut(const std::string& instanceId, double difference, bool) {
    if (!ContextKnown()) return;
    AnalyticsService::LogSoftCurrencyOut(instanceId, difference, _content.lock()->IsEvent());
}

void CindervaleAnalyticsService::SetUserProperty(const std::string&, const std::string&) {}

// ---- the session ----

AnalyticsSdkService::AnalyticsSdkService() = default;

AnalyticsSdkService::~AnalyticsSdkService() {
    // Only an instance that was initialised has a listener to remove. The messenger would
    // otherwise keep a delegate to a destroyed object.
    if (_listening)
        Messenger::RemoveListener<Engine::VantoraSdkState>(VantoraMessage(),
                                                           Engine::MakeDelegate(this, &AnalyticsSdkService::OnUserStateChange));
}

Engine::Task<void> AnalyticsSdkService::Initialize() {
    // The flag keeps repeated initialisation from adding a second listener, which would restart
    // the session twice for one state change.
    if (!_listening) {
        Messenger::AddListener<Engine::VantoraSdkState>(VantoraMessage(),
                                                        Engine::MakeDelegate(this, &AnalyticsSdkService::OnUserStateChange));
        _listening = true;
    }
    return Engine::Task<void>::CompletedTask();
}

void AnalyticsSdkService::Pause(bool paused) {
    // Only going into pause flushes; resuming needs nothing.
    if (paused) Engine::AnalyticsSdk::Active().Flush();
}

void AnalyticsSdkService::OnUserStateChange(Engine::VantoraSdkState state) {
    Engine::AnalyticsSdk& sdk = Engine::AnalyticsSdk::Active();
    // Stopped before the profile is examined, so signing out ends the session and a change of
    // player never continues the previous one. A notice for the same player also restarts the
    // session.
    sdk.StopSession();
    if (!state.currentProfile || state.currentProfile->gamerProfileId.empty()) return;
    // Analytics names the player by the profile's logging id, never by the login credential.
    const std::string playerId = state.currentProfile->loggingId.empty()
                                     ? Engine::VantoraSdk::LoggingIdFor(state.currentProfile->gamerProfileId)
                                     : state.currentProfile->loggingId;
    // Asked for this player before the session starts, and it decides only the consent records:
    // the session is started either way.
    const bool consentRequired = sdk.IsPiplConsentRequired(playerId);
    sdk.StartSession(Engine::AnalyticsConfig{}, playerId);
    // Where consent is required, neither consent is recorded here, because the player has not been
    // asked at this point. Otherwise both are recorded as granted, after StartSession so that they
    // follow the start of this player's session.
    if (!consentRequired) {
        sdk.RecordConsent("data_use", true);
        sdk.RecordConsent("data_export", true);
    }
}

} // namespace Brasswick::Core
