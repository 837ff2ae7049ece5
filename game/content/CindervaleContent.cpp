/*
 * Runs one loaded game content: its regular stages, a separate list of end-game stages, a timed
 * card store, a timer trunk, an ad boost and the reminders for the last two. CindervaleContentData
 * loads the optional parts and builds CindervaleContent, which keeps its progress in
 * CindervaleContentSavedData. Initialize resolves the services, then resumes the saved card-store
 * period or begins a new one. When a period ends, control goes from OnTimerEnded through Restart
 * and Start to SelectStoreCards, which saves the drawn ids and dispatches an event; stage advances
 * and some currency events also start a draw. The content must be owned by a shared pointer,
 * because the timer subscription and the coroutines take owning pointers to it.
 */
#include "game/content/CindervaleContent.h"

#include <algorithm>

#include "device/GameNotification.h"
#include "device/IGameAnalytics.h"
#include "economy/Boost.h"
#include "economy/CurrencyEvents.h"
#include "economy/ExchangeRate.h"
#include "economy/ExchangeRateData.h"
#include "economy/IBoost.h"
#include "economy/ICharacter.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "events/ILeaderBoardStageStat.h"
#include "game/content/CindervaleDatabaseService.h"
#include "collection/IStoreRefreshCharacterData.h"
#include "economy/IModifierManager.h"
#include "idle/ContentEvents.h"
#include "progression/events/IEventContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "idle/Exceptions.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/Messenger.h"
#include "kernel/RandomService.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/IReward.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "stage/AttractionData.h"
#include "ui/hud/ITimerTrunkBadge.h"

namespace Ticwork::Cindervale {

namespace {

constexpr const char* kTimerTrunkUnlocked = "TimerTrunkUnlocked";
using NotificationType = ::Cindervale::ScheduledNotificationParams::eType;
using ScheduleType = ::Cindervale::GameNotification::eScheduleTypes;

// Returns the first match, or -1 when the id is not in the list. The stage queries pass the -1 on,
// so a caller that uses the result as an offset has to check or clamp it first.
int32_t IndexOf(const std::vector<std::string>& ids, const std::string& id) {
    auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int32_t>(found - ids.begin());
}

// The list is static so that callers can bind a reference to it in place of a missing record's
// list without the reference dangling.
const std::vector<std::string>& NoIds() {
    static const std::vector<std::string> none;
    return none;
}

// A failed load is logged by the loader; the content goes on without it.
template <class TReturn, class TData>
Engine::Task<std::shared_ptr<TReturn>> TryLoad(const std::shared_ptr<ILoaderService>& loader, std::string id) {
    // The loader is taken by reference and must outlive the load; the callers here co_await the
    // task at once, which keeps their pointer alive. The id is taken by value, so the coroutine
    // owns its copy.
    if (!loader || id.empty())
        co_return nullptr;
    try {
        // Awaited inside the try, so that an exception thrown while the load is running is caught
        // below and becomes null. Handing the load's task on without awaiting it here would carry
        // the exception past the catch.
        co_return co_await loader->LoadEntity<TReturn, TData>(std::move(id));
    } catch (const std::exception&) {
        co_return nullptr;
    }
}

// The tuning asset while the game runs; null without a configuration service.
std::shared_ptr<const Brasswick::Core::GameplayConfig> Tuning() {
    Brasswick::Core::DiContainer* kernel = Brasswick::Core::DiContainer::Instance();
    // The binding is checked before GameplayConfig::Instance is called, so that call is reached
    // only with a kernel container that has a ConfigService. Callers must handle null: Start falls
    // back to default values, Notification gives up.
    if (!kernel || !kernel->IsBound(Engine::Types::Of<Brasswick::Core::ConfigService>()))
        return nullptr;
    return Brasswick::Core::GameplayConfig::Instance();
}

} // namespace

// ---- record -----------------------------------------------------------------

CindervaleContentData::CindervaleContentData(std::string id, std::vector<std::string> stageIds,
                                             std::vector<CurrencyAmount> startingCurrencyAmounts,
                                             std::string adWatchBoostId, std::string missingResourcesExchangeRateId,
                                             std::string timerTrunkId, std::vector<std::string> endGameStageIds,
                                             std::vector<std::string> collectorEntityIds)
    : ContentData(std::move(id), std::move(startingCurrencyAmounts), std::move(stageIds),
                  std::move(collectorEntityIds)),
      _missingResourcesExchangeRateId(std::move(missingResourcesExchangeRateId)),
      _timerTrunkId(std::move(timerTrunkId)),
      _adWatchBoostId(std::move(adWatchBoostId)),
      _endGameStageIds(std::move(endGameStageIds)) {}

std::shared_ptr<ISavedData> CindervaleContentData::CreateSavedData(const std::string& savedId,
                                                                   const IDependencyContainer& container) {
    return std::make_shared<CindervaleContentSavedData>(savedId, container, 0);
}

Engine::Task<CindervaleContentParameters> CindervaleContentData::CreateParameters(
    std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<IContentData> self = SharedAs<IContentData>();
    std::shared_ptr<ILoaderService> loader = container->Resolve<ILoaderService>();
    std::shared_ptr<IStaticDataManager> staticData = container->Resolve<IStaticDataManager>();
    std::shared_ptr<ISavedDataManager> savedData = container->Resolve<ISavedDataManager>();

    CindervaleContentParameters parameters;
    // The three loads run one after another, and each may yield null for an empty id or a failed
    // load. The content is still built then, so code that uses the boost, the trunk or the rate
    // has to check for null.
    parameters.adWatchBoost = co_await TryLoad<IBoost, IBoostData>(loader, _adWatchBoostId);
    // A reward that loads but is not a ShowcaseTimerTrunk also ends up as null here, and the
    // content then behaves as if it had no trunk.
    parameters.timerTrunk = std::dynamic_pointer_cast<ShowcaseTimerTrunk>(
        co_await TryLoad<ITimedReward, ITimedRewardData>(loader, _timerTrunkId));
    parameters.missingResourcesRate =
        co_await TryLoad<IExchangeRate, IExchangeRateData>(loader, _missingResourcesExchangeRateId);
    parameters.instanceId = id();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.entityCache = container->Resolve<IEntityCache>();
    parameters.contentData = self;
    parameters.contentSavedData = savedData ? savedData->GetSavedData<IContentSavedData>(id(), self) : nullptr;
    parameters.timerService = container->Resolve<ITimerService>();
    parameters.loaderService = loader;
    parameters.modifierManager = container->Resolve<IModifierManager>();
    parameters.staticDataManager = staticData;
    if (staticData)
        parameters.storeCardDatas = staticData->GetAllData<StoreCardData>();
    co_return parameters;
}

Engine::Task<std::shared_ptr<IEntityController>> CindervaleContentData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Kept alive while the parameters load, should the store let go.
    std::shared_ptr<IContentData> self = SharedAs<IContentData>();
    CindervaleContentParameters parameters = co_await CreateParameters(container);
    co_return std::make_shared<CindervaleContent>(std::move(parameters));
}

// ---- saved record -------------------------------------------------------------

void CindervaleContentSavedData::SetCurrentEndGameStageId(const std::string& stageId) {
    // An empty id means that no end-game stage is being played, since OnEndGameStage tests only
    // whether this string is empty.
    _currentEndGameStageId = stageId;
    Save();
}

void CindervaleContentSavedData::Restart(int64_t startTimeMs) {
    // Stores when the current period began, not when it ends. SubscribeTimer reads it back as the
    // start of its subscription, and a value of 1 or more makes Initialize resume the period.
    _cardStoreRefreshTimestamp = startTimeMs;
    Save();
}

void CindervaleContentSavedData::SetStoreCards(const std::vector<std::string>& cardIds) {
    // The new list is built completely and then replaces the old one, so no entry of the previous
    // draw survives, even if its id was drawn again. An empty selection is stored as an empty
    // list, which differs from the absent list that Reset leaves.
    std::vector<StoreCardSavedData> cards;
    cards.reserve(cardIds.size());
    for (const std::string& id : cardIds)
        cards.emplace_back(id, 0);
    _storeCardSavedDatas = std::move(cards);
    Save();
}

void CindervaleContentSavedData::PurchaseStoreCard(const std::string& cardId) {
    // Before the first draw there is no list and nothing happens. An id that is not in the list
    // changes nothing and does not save either; if an id occurs twice, only the first entry is
    // purchased.
    if (!_storeCardSavedDatas)
        return;
    for (StoreCardSavedData& card : *_storeCardSavedDatas) {
        if (card.id() == cardId) {
            card.Purchase();
            Save();
            return;
        }
    }
}

void CindervaleContentSavedData::Reset() {
    // A timestamp of 0 is below the 1 that Initialize asks for, so the next Initialize begins a
    // new period with a full draw. The fields of this class are cleared before the base Reset
    // runs, so it already sees them empty.
    _cardStoreRefreshTimestamp = 0;
    _storeCardSavedDatas.reset();
    _currentEndGameStageId.clear();
    ContentSavedData::Reset();
}

// ---- content ------------------------------------------------------------------

void CindervaleContent::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleContent>& fields) {
    // All five services are optional, so a content can run without them; each use in this class
    // tests the pointer first, and new uses must do the same.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_cindervaleLeaderBoardService", &CindervaleContent::_cindervaleLeaderBoardService, optional);
    fields.Inject("_randomService", &CindervaleContent::_randomService, optional);
    fields.Inject("_analyticsService", &CindervaleContent::_analyticsService, optional);
    fields.Inject("_timerTrunkBadge", &CindervaleContent::_timerTrunkBadge, optional);
    fields.Inject("_databaseService", &CindervaleContent::_databaseService, optional);
}

// The base is built first, from the parameters as a whole, before the initializers below move
// single fields out of them. The two casts give null when a record is of another type, which is
// why later methods check both pointers.
CindervaleContent::CindervaleContent(CindervaleContentParameters parameters)
    : Content(parameters),
      _cindervaleContentData(std::dynamic_pointer_cast<CindervaleContentData>(parameters.contentData)),
      _cindervaleSavedData(std::dynamic_pointer_cast<CindervaleContentSavedData>(parameters.contentSavedData)),
      _missingResourcesExchangeRate(std::move(parameters.missingResourcesRate)),
      _timerTrunk(std::move(parameters.timerTrunk)),
      _timerService(std::move(parameters.timerService)),
      _modifierManager(std::move(parameters.modifierManager)),
      _loaderService(std::move(parameters.loaderService)),
      _staticDataManager(std::move(parameters.staticDataManager)),
      _storeCardDatas(std::move(parameters.storeCardDatas)),
      _adWatchBoost(std::move(parameters.adWatchBoost)) {}

CindervaleContent::~CindervaleContent() {
    // The bus and the timer service hold the handlers by address.
    if (_eventManager)
        _eventManager->Unsubscribe<CurrencyChangedEvent>(CurrencyChangedHandler());
    if (_timerService)
        _timerService->Unsubscribe(this);
}

EventHandler<CurrencyChangedEvent> CindervaleContent::CurrencyChangedHandler() {
    // The delegate is built anew on each call from the same object and method, so that Subscribe
    // and Unsubscribe name the same handler without a stored copy.
    return Engine::MakeDelegate(this, &CindervaleContent::OnCurrencyChanged);
}

// ---- stage queries ----

bool CindervaleContent::OnEndGameStage() const {
    return _cindervaleSavedData && !_cindervaleSavedData->currentEndGameStageId().empty();
}

std::string CindervaleContent::currentStageId() const {
    // The end-game id takes precedence over the regular one. Code that needs the regular position
    // even during an end-game stage reads _contentSavedData directly, as nextStageId and
    // OnLastStage do.
    if (OnEndGameStage())
        return _cindervaleSavedData->currentEndGameStageId();
    return Content::currentStageId();
}

int32_t CindervaleContent::currentStageIndex() const {
    // During an end-game stage the index counts within endGameStageIds, not within StageIds, so it
    // must not be used to index the regular list. It is -1 when the id is not listed.
    if (OnEndGameStage())
        return IndexOf(_cindervaleContentData ? _cindervaleContentData->endGameStageIds() : NoIds(),
                       _cindervaleSavedData->currentEndGameStageId());
    return IndexOf(StageIds(), currentStageId());
}

int32_t CindervaleContent::lastStageIndex() const {
    const std::vector<std::string>& stageIds = StageIds();
    return stageIds.empty() ? -1 : IndexOf(stageIds, stageIds.back());
}

std::string CindervaleContent::eventSettingsId() const { return {}; }

int32_t CindervaleContent::absoluteStageIndex() const {
    if (OnEndGameStage())
        return currentStageIndex() + lastStageIndex();
    return IndexOf(StageIds(), currentStageId());
}

int32_t CindervaleContent::GetStageIndex(const std::string& stageId) const {
    // A true answer also proves that _cindervaleContentData is not null, so the dereference that
    // follows needs no check of its own.
    if (IsEndGameStageId(stageId))
        return IndexOf(_cindervaleContentData->endGameStageIds(), stageId) + lastStageIndex();
    return IndexOf(StageIds(), stageId);
}

std::string CindervaleContent::nextStageId() const {
    return GetNextStageId(_contentSavedData ? _contentSavedData->currentStageId() : std::string());
}

std::string CindervaleContent::GetNextStageId(std::string current) const {
    const std::vector<std::string>& stageIds = StageIds();
    // An empty id is replaced first by the loaded stage's id and then by the first stage. With
    // stages A, B, C and no stage loaded, an empty id becomes A and the answer is B.
    if (current.empty() && _currentStage)
        current = _currentStage->staticDataId();
    if (current.empty() && !stageIds.empty())
        current = stageIds.front();
    const int32_t index = IndexOf(stageIds, current);
    // There is no wrap-around on the regular list: with stages A, B, C, B gives C, while C or an
    // unknown id gives an empty string. Callers have to read the empty string as no next stage.
    if (index < 0 || index + 1 >= static_cast<int32_t>(stageIds.size()))
        return {};
    return stageIds[static_cast<size_t>(index) + 1];
}

std::string CindervaleContent::nextEndGameStageId() const {
    return GetNextEndGameStageId(_cindervaleSavedData ? _cindervaleSavedData->currentEndGameStageId() : std::string());
}

std::string CindervaleContent::GetNextEndGameStageId(const std::string& current) const {
    const std::vector<std::string>& ids = _cindervaleContentData ? _cindervaleContentData->endGameStageIds() : NoIds();
    if (ids.empty())
        return {};
    const int32_t index = IndexOf(ids, current);
    // Unlike the regular stages, the end-game stages repeat. With X and Y, X leads to Y and Y
    // leads back to X; an id that is not listed, such as the empty one before the first end-game
    // stage, also starts at X.
    if (index < 0 || index + 1 >= static_cast<int32_t>(ids.size()))
        return ids.front();
    return ids[static_cast<size_t>(index) + 1];
}

bool CindervaleContent::IsLastStage(const std::string& stageId) const {
    const std::vector<std::string>& stageIds = StageIds();
    // The emptiness test must come first, because back() on an empty vector is undefined
    // behaviour. A content without stages therefore has no last stage.
    return !stageIds.empty() && stageId == stageIds.back();
}

bool CindervaleContent::OnLastStage() const {
    return IsLastStage(_contentSavedData ? _contentSavedData->currentStageId() : std::string());
}

bool CindervaleContent::IsEndGameStageId(const std::string& stageId) const {
    return _cindervaleContentData && IndexOf(_cindervaleContentData->endGameStageIds(), stageId) >= 0;
}

std::vector<std::string> CindervaleContent::GetPreviousStageIds() const {
    const std::vector<std::string>& stageIds = StageIds();
    // The clamp turns an index of -1 into a count of 0 and never lets the count pass the size of
    // the list, so the range built below stays valid. On regular stage index 2, the first two ids
    // are returned.
    const int32_t count = std::min<int32_t>(std::max(currentStageIndex(), 0), static_cast<int32_t>(stageIds.size()));
    return std::vector<std::string>(stageIds.begin(), stageIds.begin() + count);
}

// ---- life cycle ----

void CindervaleContent::Initialize() {
    Content::Initialize();
    // The services are resolved before Start or Restart runs below, because Start uses the trunk
    // badge and the card draw uses the random service. Without a kernel container the step is
    // skipped.
    if (Brasswick::Core::DiContainer::Instance())
        Brasswick::Core::Utilities::ResolveDependencies(this, false);
    if (_eventManager) {
        // Unsubscribing first keeps a repeated Initialize from registering the same handler twice,
        // which would handle each currency event twice.
        _eventManager->Unsubscribe<CurrencyChangedEvent>(CurrencyChangedHandler());
        _eventManager->Subscribe<CurrencyChangedEvent>(CurrencyChangedHandler());
    }
    // Stays null when the ad boost failed to load or is another kind of boost;
    // GetAdBoostFinishNotification then never offers a reminder.
    _timedBoost = std::dynamic_pointer_cast<TimedBoost>(_adWatchBoost);
    if (_timedBoost)
        _timedBoost->Initialize();
    // A saved start of 1 or more resumes that period and keeps a complete set of cards. A start of
    // 0 or a missing record begins a new period and discards the old cards.
    if (_cindervaleSavedData && _cindervaleSavedData->cardStoreRefreshTimestamp() >= 1)
        Start(false);
    else
        Restart();
}

void CindervaleContent::BeginStage(std::shared_ptr<IStage> stage) {
    Content::BeginStage(stage);
    const std::string stageId = stage ? stage->instanceId() : std::string();
    if (_analyticsService) {
        _analyticsService->SetUserProperty("content_id", _instanceId);
        if (IsEvent()) {
            // An event world names its live event: the server's event and the settings played.
            const auto* eventContent = dynamic_cast<const IEventContent*>(this);
            std::shared_ptr<IEventSettings> settings = eventContent ? eventContent->eventSettings() : nullptr;
            auto cindervaleSettings = std::dynamic_pointer_cast<CindervaleEventSettings>(settings);
            // Missing settings are written as empty strings and not skipped, so the property is
            // set for every event stage that begins.
            _analyticsService->SetUserProperty("event_server_id",
                                               cindervaleSettings ? cindervaleSettings->ServerId() : std::string());
            _analyticsService->SetUserProperty("event_settings_id", settings ? settings->instanceId() : std::string());
        } else {
            _analyticsService->SetUserProperty("stage_id", stageId);
        }
    }
    const std::vector<std::string>& stageIds = StageIds();
    const int32_t position = IndexOf(stageIds, stageId);
    // The leaderboard value counts from 1. With five regular stages, the third one gives 2 + 1 =
    // 3, and a stage outside the list, such as an end-game stage, gives 5, the same as the last
    // regular stage.
    const int value = position >= 0 ? position + 1 : static_cast<int>(stageIds.size());
    if (!IsEvent() && _cindervaleLeaderBoardService)
        _cindervaleLeaderBoardService->SetStageStat(staticDataId(), value);
    if (_timerTrunk) {
        UnlockTimerTrunk();
        Brasswick::Core::Messenger::Broadcast(kTimerTrunkUnlocked);
    }
}

void CindervaleContent::UnlockTimerTrunk() {
    if (!_cindervaleSavedData || !_timerTrunk)
        return;
    const std::shared_ptr<ShowcaseTimerTrunkData>& data = _timerTrunk->showcaseTimerTrunkData();
    // An unlock stage that is not in the list, or missing trunk data, gives -1. Every stage index
    // is at least -1, so the trunk then unlocks on the first stage that begins. With an unlock
    // index of 3, regular stage index 2 leaves it locked and 3 unlocks it.
    const int32_t unlockIndex = IndexOf(StageIds(), data ? data->unlockStageId() : std::string());
    if (currentStageIndex() >= unlockIndex)
        _timerTrunk->Unlock();
}

void CindervaleContent::BeginAscension() {
    // The event object comes from the event manager and may be missing. In that case the ascension
    // is logged as failed and not announced; this method itself changes no saved state.
    std::shared_ptr<AscensionStartEvent> start = _eventManager ? _eventManager->Get<AscensionStartEvent>() : nullptr;
    if (!start) {
        TicworkLog::LogException(InvalidOperationException("[CindervaleContent][BeginAscension] No pooled "
                                                           "AscensionStartEvent for the content <b>" +
                                                           _instanceId + "</b>."));
        return;
    }
    start->SetContent(shared_from_this());
    _eventManager->Dispatch(start);
}

void CindervaleContent::EndAscension(double ascensionScore) { Content::EndAscension(ascensionScore); }

void CindervaleContent::AdvanceStage() {
    // The base step has to come first, because the draw looks up its card record by
    // currentStageId().
    Content::AdvanceStage();
    // Not awaited: the draw continues after its loads.
    SelectStoreCards(true, {});
    if (_analyticsService)
        _analyticsService->LogLevelComplete(currentStageId());
}

void CindervaleContent::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    Content::Cleanup(entityCache);
    if (_timerTrunk)
        _timerTrunk->Cleanup(entityCache);
    // Ending the timer keeps a finished period from starting a new draw on a cleaned-up content.
    // Once the card records are cleared as well, a new SelectStoreCards finds none for its stage
    // and returns without touching the saved cards.
    UnsubscribeTimer();
    _storeCardDatas.clear();
}

void CindervaleContent::Shutdown() {
    // Only the currency subscription ends here. The timer subscription lasts until Cleanup,
    // Restart or the destructor removes it.
    if (_eventManager)
        _eventManager->Unsubscribe<CurrencyChangedEvent>(CurrencyChangedHandler());
}

// ---- card-store period ----

void CindervaleContent::Start(bool reset) {
    if (_timerTrunk) {
        // The trunk is initialized before the badge checks it, so that the badge does not look at
        // a trunk that is not yet set up.
        _timerTrunk->Initialize();
        if (_timerTrunkBadge)
            _timerTrunkBadge->CheckTimerTrunk();
    }
    std::shared_ptr<const Brasswick::Core::GameplayConfig> config = Tuning();
    // Without a tuning asset the duration comes from a default-constructed GameplayConfig, so the
    // period still has the default length of that type.
    _targetDurationInSeconds = config ? config->CardStoreRefreshdurationSeconds
                                      : Brasswick::Core::GameplayConfig().CardStoreRefreshdurationSeconds;
    SubscribeTimer();
    SelectStoreCards(reset, {});
}

void CindervaleContent::SubscribeTimer() {
    if (!_timerService)
        return;
    // Whole seconds; a period under a second would restart every frame.
    int64_t seconds = static_cast<int64_t>(_targetDurationInSeconds);
    if (seconds < 1) {
        TicworkLog::LogException(DataException("[CindervaleContent][SubscribeTimer] The card-store refresh duration " +
                                               std::to_string(_targetDurationInSeconds) +
                                               " s is below one second; one second is used."));
        seconds = 1;
    }
    // The saved start is passed on instead of the present time, so a period resumed by Initialize
    // goes on from where it began and does not start over with each launch.
    const int64_t start = _cindervaleSavedData ? _cindervaleSavedData->cardStoreRefreshTimestamp() : 0;
    // The duration is given in milliseconds and fractions of a second are dropped: 90.7 seconds
    // becomes 90 and then 90000.
    _timerSubscription = std::make_shared<TimerSubscription>(seconds * 1000, start, true);
    // Locking the weak pointer gives null when no shared pointer owns the content, for instance
    // during construction, where shared_from_this would throw. The cast is needed because the base
    // class supplies the pointer.
    std::shared_ptr<CindervaleContent> self = std::dynamic_pointer_cast<CindervaleContent>(weak_from_this().lock());
    if (!self) {
        TicworkLog::LogException(InvalidOperationException(
            "[CindervaleContent][SubscribeTimer] The content is not held by a shared pointer; the card store does "
            "not refresh."));
        return;
    }
    _timerService->Subscribe(self);
}

void CindervaleContent::UnsubscribeTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

void CindervaleContent::UpdateProgression(float progression) { _progressPercentage = progression; }

void CindervaleContent::OnTimerEnded(int64_t) {
    // A progress of 1 makes timeRemaining() return 0 until the next UpdateProgression.
    _progressPercentage = 1;
    Restart();
}

void CindervaleContent::Restart() {
    // The order matters: the old subscription ends, the new start time is saved, and only then
    // does Start subscribe again, because SubscribeTimer reads the saved time. Subscribing earlier
    // would use the start of the period that has just ended. On a first Initialize nothing is
    // subscribed yet when this runs.
    UnsubscribeTimer();
    if (_cindervaleSavedData && _timerService)
        _cindervaleSavedData->Restart(_timerService->timestamp());
    Start(true);
}

float CindervaleContent::timeRemaining() const {
    // Progress is a fraction from 0 to 1 and the result is in seconds. With a duration of 3600 and
    // a progress of 0.25, this gives 3600 - 900 = 2700.
    return _targetDurationInSeconds - _targetDurationInSeconds * _progressPercentage;
}

std::optional<std::vector<StoreCardSavedData>> CindervaleContent::storeCardSavedDatas() const {
    return _cindervaleSavedData ? _cindervaleSavedData->storeCardSavedDatas() : std::nullopt;
}

void CindervaleContent::PurchaseStoreCard(const std::string& cardId) {
    if (_cindervaleSavedData)
        _cindervaleSavedData->PurchaseStoreCard(cardId);
}

std::vector<std::shared_ptr<IGeneratorEntity>> CindervaleContent::GetAutomateGeneratorEntities() const {
    std::vector<std::shared_ptr<IGeneratorEntity>> automated;
    if (!_currentStage)
        return automated;
    for (const std::shared_ptr<IGeneratorEntity>& generator : _currentStage->generatorEntities())
        if (generator && generator->IsAutomated())
            automated.push_back(generator);
    return automated;
}

// ---- card draws ----

std::string CindervaleContent::DrawCandidate(std::vector<std::string>& candidates) {
    // The list must not be empty; the loop in SelectStoreCards guarantees that. The size is passed
    // as the upper bound, so both random sources have to exclude it, or the index would run past
    // the end.
    size_t index = 0;
    if (_randomService) {
        index = static_cast<size_t>(_randomService->Range(0, static_cast<int>(candidates.size())));
    } else {
        // The generator is static so that later draws continue its sequence instead of beginning
        // with a new generator each time.
        static Engine::Random fallback;
        index = static_cast<size_t>(fallback.Next(0, static_cast<int>(candidates.size())));
    }
    // Copied before the erase, which destroys or overwrites this element. Removing the id shortens
    // the list on every draw, so the loop in SelectStoreCards ends even if no candidate qualifies.
    std::string id = candidates[index];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    return id;
}

Engine::Task<void> CindervaleContent::SelectStoreCards(bool reset, std::vector<std::string> preSelectedCardIds) {
    // Kept alive across the loads.
    std::shared_ptr<Content> self = shared_from_this();
    const std::string stageId = currentStageId();
    // The iterator found here is used only before the first co_await. Cleanup may clear
    // _storeCardDatas while a load is pending, so the code after the loads must not go back to it.
    auto card = std::find_if(_storeCardDatas.begin(), _storeCardDatas.end(),
                             [&](const std::shared_ptr<StoreCardData>& data) { return data && data->stageId() == stageId; });
    // A stage without a card record, or a content without a loader, leaves the saved cards as they
    // are and dispatches no event.
    if (card == _storeCardDatas.end() || !_loaderService)
        co_return;
    const std::optional<std::vector<StoreCardSavedData>> saved = storeCardSavedDatas();
    const size_t savedCount = saved ? saved->size() : 0;
    // Without a reset, a complete set is kept, so resuming a period does not change the cards on
    // offer. A smaller set is filled up below.
    if (!reset && savedCount == static_cast<size_t>(cardStoreAmount))
        co_return;

    // Empty ids are never offered.
    std::vector<std::string> candidates;
    for (const std::string& id : (*card)->upgradeableCurrencyIds())
        if (!id.empty())
            candidates.push_back(id);
    std::vector<std::string> selection;
    // Taking an id also removes it from the candidates, so the random draw cannot pick it a second
    // time.
    auto take = [&](const std::string& id) {
        candidates.erase(std::remove(candidates.begin(), candidates.end(), id), candidates.end());
        selection.push_back(id);
    };
    // A refill keeps the saved cards. If cardStoreAmount were 3, with a saved and a, b, c, d as
    // candidates, a is taken first and up to two of b, c, d are drawn; with a reset, all four
    // would be candidates again.
    if (!reset && saved)
        for (const StoreCardSavedData& entry : *saved)
            take(entry.id());
    // Preselected cards go in ahead of the random draw and skip its checks on availability, level
    // and rarity, so the caller has to choose suitable ids.
    for (const std::string& id : preSelectedCardIds)
        take(id);

    std::shared_ptr<ILoaderService> loader = _loaderService;
    std::shared_ptr<IStaticDataManager> staticData = _staticDataManager;
    // The loop stops when enough cards are chosen or the candidates run out. The store can
    // therefore hold fewer cards than cardStoreAmount, or none.
    while (selection.size() < static_cast<size_t>(cardStoreAmount) && !candidates.empty()) {
        const std::string id = DrawCandidate(candidates);
        std::shared_ptr<IUpgradeableCurrency> currency =
            co_await TryLoad<IUpgradeableCurrency, IUpgradeableCurrencyData>(loader, id);
        // Only currencies the player already has at level 1 or higher can be drawn. A rejected id
        // has already left the candidates and is not tried again.
        if (!currency || !currency->available() || !currency->obtained() || currency->level() == 0)
            continue;
        const std::string rarity = currency->currencyData() ? currency->currencyData()->rarityId() : std::string();
        std::vector<std::shared_ptr<StoreCardRarityProgressionData>> progressions =
            staticData ? staticData->GetData<StoreCardRarityProgressionData>(
                             [&](const std::shared_ptr<StoreCardRarityProgressionData>& data) {
                                 return data && data->rarityId() == rarity;
                             })
                       : std::vector<std::shared_ptr<StoreCardRarityProgressionData>>{};
        if (progressions.empty())
            continue;
        // The progression is loaded only to prove that the card's rarity has a usable one; the
        // object itself is not kept. If the load fails, the card is left out.
        std::shared_ptr<StoreCardRarityProgression> progression =
            co_await TryLoad<StoreCardRarityProgression, StoreCardRarityProgressionData>(loader,
                                                                                         progressions.front()->id());
        if (progression)
            selection.push_back(id);
    }
    // Saved once, after all the loads, so the previous cards stay in the record while a draw is
    // running. The event follows the save, so that listeners which read the saved cards find the
    // new ones.
    if (_cindervaleSavedData)
        _cindervaleSavedData->SetStoreCards(selection);
    if (auto selected = _eventManager ? _eventManager->Get<CindervaleContentCardSelectedEvent>() : nullptr) {
        selected->SetContent(self);
        _eventManager->Dispatch(selected);
    }
}

void CindervaleContent::OnCurrencyChanged(CurrencyChangedEvent& event) {
    if (!_databaseService)
        return;
    std::shared_ptr<ICurrency> currency = event.currency();
    // Only an event whose old and new values are both 0 gets through, so ordinary gains and
    // spending end here without any load.
    if (!currency || event.oldValue() != 0 || event.newValue() != 0)
        return;
    // The handler receives the event by reference, while the asynchronous part goes on after the
    // handler has returned. The copy keeps the values valid for it, whatever the bus does with its
    // own object.
    auto copy = std::make_shared<CurrencyChangedEvent>();
    copy->Initialize(currency, event.oldValue(), event.newValue(), event.difference());
    // Not awaited: the bus handler returns at once.
    OnCurrencyChangedAsync(std::move(copy));
}

Engine::Task<void> CindervaleContent::OnCurrencyChangedAsync(std::shared_ptr<CurrencyChangedEvent> event) {
    std::shared_ptr<Content> self = shared_from_this();
    // Not null here, because OnCurrencyChanged passes on only events that have a currency.
    std::shared_ptr<ICurrency> changed = event->currency();
    const std::string currencyId = changed->staticDataId();
    std::shared_ptr<::Cindervale::AttractionData> attraction =
        _databaseService ? _databaseService->AttractionDataFromCurrency(currencyId) : nullptr;
    if (!attraction)
        co_return;
    std::shared_ptr<IUpgradeableCurrency> currency =
        co_await TryLoad<IUpgradeableCurrency, IUpgradeableCurrencyData>(_loaderService, currencyId);
    // Only a currency that is obtained but still at level 0 goes on, the very state that the
    // random draw in SelectStoreCards rejects.
    if (!currency || !currency->available() || !currency->obtained() || currency->level() > 0)
        co_return;
    std::vector<std::string> preselection;
    // Each of the attraction's dragons may add one card: its first associated currency, provided
    // that its character asks for a store refresh. Dragons without such a character or without
    // currencies are passed over.
    for (const std::string& dragonId : attraction->AssociatedDragons) {
        auto character = std::dynamic_pointer_cast<::Cindervale::IStoreRefreshCharacterData>(
            _staticDataManager ? _staticDataManager->GetData<ICharacterData>(dragonId) : nullptr);
        if (character && character->refreshStore() && !character->associatedUpgradeableCurrencyIds().empty())
            preselection.push_back(character->associatedUpgradeableCurrencyIds().front());
    }
    // The reset drops the saved cards, and the preselected ones come first in the new set. An
    // empty preselection still causes a complete new draw.
    co_await SelectStoreCards(true, std::move(preselection));
}

// ---- reminders ----

std::optional<::Cindervale::GameNotification> CindervaleContent::Notification(int type, int scheduleType,
                                                                                double value) const {
    ::Cindervale::GameNotification notification;
    notification.ScheduleType = static_cast<ScheduleType>(scheduleType);
    notification.DeliveryValue = value;
    // A missing configuration and a missing entry for this type end the same way: an error is
    // logged and no reminder is returned, so the caller has nothing to schedule.
    std::shared_ptr<const Brasswick::Core::GameplayConfig> config = Tuning();
    const ::Cindervale::ScheduledNotificationParams* params =
        config ? config->NotificationParamsFor(static_cast<NotificationType>(type)) : nullptr;
    if (!params) {
        Engine::Log::Error("[CindervaleContent] The tuning asset has no notification parameters for " +
                           ::Cindervale::ScheduledNotificationParams::Name(static_cast<NotificationType>(type)));
        return std::nullopt;
    }
    notification.Title = Brasswick::Core::Localization::ScriptLocalization::Get(params->TitleLocId, false);
    notification.Body = Brasswick::Core::Localization::ScriptLocalization::Get(params->DescriptionLocId, false);
    // For a schedule in hours the delay comes from the tuning entry and replaces the value passed
    // in. That is why GetTimerTrunkForgotNotification can pass 0.
    if (notification.ScheduleType == ScheduleType::in_hours)
        notification.DeliveryValue = params->DurationHours;
    return notification;
}

std::optional<::Cindervale::GameNotification> CindervaleContent::GetTimerTrunkNotification() const {
    // Applies only while an unlocked trunk is still counting down. GetTimerTrunkForgotNotification
    // requires the opposite answer from CanClaim, so for one state of the trunk at most one of the
    // two gives a reminder.
    if (!_timerTrunk || !_timerTrunk->isUnlocked() || _timerTrunk->CanClaim())
        return std::nullopt;
    const NotificationType type = IsEvent() ? NotificationType::EventTimerTrunkReady : NotificationType::TimerTrunkReady;
    return Notification(static_cast<int>(type), static_cast<int>(ScheduleType::in_millisecond),
                        _timerTrunk->CalculateDurationRemaining());
}

std::optional<::Cindervale::GameNotification> CindervaleContent::GetTimerTrunkForgotNotification() const {
    if (!_timerTrunk || !_timerTrunk->isUnlocked() || !_timerTrunk->CanClaim())
        return std::nullopt;
    return Notification(static_cast<int>(NotificationType::TimerTrunkForgot), static_cast<int>(ScheduleType::in_hours),
                        0);
}

std::optional<::Cindervale::GameNotification> CindervaleContent::GetAdBoostFinishNotification() const {
    // An inactive boost has no end to announce. For an active one, the time it has left becomes
    // the delivery value, scheduled in milliseconds.
    if (!_timedBoost || !_timedBoost->isActive())
        return std::nullopt;
    const NotificationType type = IsEvent() ? NotificationType::EventAdBoostFinish : NotificationType::AdBoostFinish;
    return Notification(static_cast<int>(type), static_cast<int>(ScheduleType::in_millisecond),
                        static_cast<double>(_timedBoost->timeRemaining()));
}

TICWORK_STATIC_DATA_ASSET(CindervaleContentDataAsset);

} // namespace Ticwork::Cindervale
