/*
 * Turns a static event record into a running entity that follows a server-given time window,
 * counts currency earned in the event's world and claims the rewards. CreateEntity gathers the
 * services and builds the entity; Initialize then pairs it with the server event and sets the
 * timer that leads to StartEvent and EndEvent. Loading the event's content starts the counting,
 * and a pause, a quit or the content's clearing passes the count to UpdateProgress. The saved
 * record holds what must survive a restart, while _progress is the running count. Injected
 * services may be absent, so they are tested before use.
 */
#include "game/content/CindervaleEventSettings.h"

#include "backend/BackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "backend/CloudFunctionModels.h"
#include "device/IGameAnalytics.h"
#include "economy/Boost.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IProjection.h"
#include "events/ICindervaleLiveEventService.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleEventContent.h"
#include "game/content/CurrencyAssetData.h"
#include "game/content/GameRecords.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "kernel/IAssetBundleService.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"
#include "idle/EngineEventListener.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "kernel/DiContainer.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"
#include "progression/events/EventSettingsEvents.h"

namespace Ticwork::Cindervale {

// ---- records ------------------------------------------------------------------

CindervaleEventSettingsData::CindervaleEventSettingsData(std::string id, std::string eventContentId,
                                                         std::string claimInContentId,
                                                         std::vector<MilestoneRewardPair> milestoneRewards,
                                                         float eventDurationInSeconds, std::string topPrizeMilestoneId,
                                                         std::string title, std::string description)
    : EventSettingsData(std::move(id), std::move(eventContentId), std::move(claimInContentId),
                        std::move(milestoneRewards), eventDurationInSeconds),
      _topPrizeMilestoneId(std::move(topPrizeMilestoneId)),
      _description(std::move(description)),
      _title(std::move(title)) {}

// The entity's constructor casts the saved record to this exact type. Creating another type here
// would leave its _saved null, and the start, the progress and the claim would then not be
// recorded.
std::shared_ptr<ISavedData> CindervaleEventSettingsData::CreateSavedData(const std::string& savedId,
                                                                         const IDependencyContainer& container) {
    return std::make_shared<CindervaleEventSettingsSavedData>(MilestoneIds(), savedId, container);
}

void CindervaleEventSettingsData::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CindervaleEventSettingsData>& fields) {
    // Optional, so a kernel without an archive service still creates the entity, just without its
    // currency presentation.
    fields.Inject("_assetBundleService", &CindervaleEventSettingsData::_assetBundleService,
                  Engine::InjectOptions{.optional = true});
}

namespace {
// The archive of the currency presentation assets.
constexpr const char* kCurrencyAssetsBundle = "currency_assets";
} // namespace

// Runs as a task because the asset load may suspend. The asset is loaded first, then the
// parameters are filled and the entity is built in one go, so no half-built entity exists during
// the wait.
Engine::Task<std::shared_ptr<IEntityController>> CindervaleEventSettingsData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Holds a strong reference across the wait below, since id() and the other members of this
    // record are read after it resumes.
    std::shared_ptr<IEventSettingsData> self = SharedAs<IEventSettingsData>();
    if (Brasswick::Core::DiContainer::Instance())
        Brasswick::Core::Utilities::ResolveDependencies(this, false);
    // Not kept by the record: the static data outlives the kernel's services, and a kept
    // archive service would hold them, and through them the framework, past the app's end.
    const std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService = std::move(_assetBundleService);
    _assetBundleService.reset();
    // Stays null when there is no archive service or no asset name; the entity is built all the
    // same.
    std::shared_ptr<CurrencyAssetData> currencyAsset;
    if (assetBundleService && !_currencyAssetName.empty())
        currencyAsset = co_await assetBundleService->GetAsset<CurrencyAssetData>(
            kCurrencyAssetsBundle, _currencyAssetName, true);
    // Resolve is used for what the base event needs, the event manager, timers and saved data.
    // ResolveOrNull marks the services the entity can run without, and each of those is tested
    // where it is used.
    CindervaleEventSettingsParameters parameters;
    parameters.instanceId = id();
    parameters.eventSettingsData = self;
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.timerService = container->Resolve<ITimerService>();
    parameters.eventSettingsSavedData =
        container->Resolve<ISavedDataManager>()->GetSavedData<IEventSettingsSavedData>(id(), self);
    parameters.engineEventListener = ResolveOrNull<IEngineEventListener>(container);
    parameters.rewardManager = ResolveOrNull<IRewardManager>(container);
    parameters.currencyManager = ResolveOrNull<ICurrencyManager>(container);
    parameters.loaderService = ResolveOrNull<ILoaderService>(container);
    parameters.projectionService = ResolveOrNull<IProjectionService>(container);
    parameters.staticDataManager = ResolveOrNull<IStaticDataManager>(container);
    parameters.currencyAssetData = std::move(currencyAsset);
    auto settings = std::make_shared<CindervaleEventSettings>(std::move(parameters));
    co_return settings;
}

void CindervaleEventSettingsSavedData::SetPayoutCurrencyPerMillisecond(double value) {
    _payoutCurrencyPerMillisecond = value;
    Save();
}

// Writes through at once, so a count passed here does not wait for a later save. The value
// replaces the old one and is not added to it.
void CindervaleEventSettingsSavedData::UpdateProgress(double value) {
    _progress = value;
    Save();
}

// The base part is reset first, then the two values of this class. Unlike the setters above, this
// body makes no Save call of its own.
void CindervaleEventSettingsSavedData::Reset() {
    EventSettingsSavedData::Reset();
    _payoutCurrencyPerMillisecond = 0;
    _progress = 0;
}

// ---- entity -------------------------------------------------------------------

void CindervaleEventSettings::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleEventSettings>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_liveEventService", &CindervaleEventSettings::_liveEventService, optional);
    fields.Inject("_uiService", &CindervaleEventSettings::_uiService, optional);
    fields.Inject("_cloudCodeService", &CindervaleEventSettings::_cloudCodeService, optional);
    fields.Inject("_analyticsService", &CindervaleEventSettings::_analyticsService, optional);
    fields.Inject("_backendClientService", &CindervaleEventSettings::_backendClientService, optional);
}

// The parameters go to the base before anything is moved out of them, and the moves take just the
// fields that the derived struct adds. The two casts give null for records of another type, which
// is why later methods test _data and _saved.
CindervaleEventSettings::CindervaleEventSettings(CindervaleEventSettingsParameters parameters)
    : EventSettings(parameters),
      _data(std::dynamic_pointer_cast<CindervaleEventSettingsData>(parameters.eventSettingsData)),
      _saved(std::dynamic_pointer_cast<CindervaleEventSettingsSavedData>(parameters.eventSettingsSavedData)),
      _engineEventListener(std::move(parameters.engineEventListener)),
      _rewardManager(std::move(parameters.rewardManager)),
      _currencyManager(std::move(parameters.currencyManager)),
      _loaderService(std::move(parameters.loaderService)),
      _projectionService(std::move(parameters.projectionService)),
      _staticDataManager(std::move(parameters.staticDataManager)),
      _currencyAssetData(std::move(parameters.currencyAssetData)) {
    if (Brasswick::Core::DiContainer::Instance())
        Brasswick::Core::Utilities::ResolveDependencies(this, false);
}

// The delegates and the timer refer to this object by address, so they have to be removed before
// it goes. The currency handler was subscribed with the currency as its key and needs the same key
// to be found again.
CindervaleEventSettings::~CindervaleEventSettings() {
    UnsubscribeContentHandlers();
    if (_targetCurrency && eventManager())
        eventManager()->Unsubscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnCurrencyChanged), _targetCurrency.get());
    if (timerService())
        timerService()->Unsubscribe(this);
}

// Reads the saved start, not the server clock: it stays true after the event has ended and is
// false for an active event whose start has not been recorded yet.
bool CindervaleEventSettings::HasStarted() const { return _saved && _saved->timeStartedInMilliseconds() > 0; }

bool CindervaleEventSettings::isActive() const { return _eventInfo && _eventInfo->IsInProgress(Now()); }

Engine::Task<void> CindervaleEventSettings::Initialize(std::shared_ptr<::Cindervale::CindervaleLiveEventInfo> eventInfo) {
    // Callers do not await this task, so it keeps the entity alive itself while the prize table
    // loads.
    std::shared_ptr<IEntityController> keep = weak_from_this().lock();
    _eventInfo = std::move(eventInfo);
    const std::string id = staticDataId();
    // Asking for the data first avoids a load for an event that has no prize table. For such an
    // event the method runs through without suspending.
    if (IsLeaderBoardEvent() && _staticDataManager && _loaderService && _staticDataManager->HasData<LeaderBoardRewardsData>(id)) {
        try {
            _leaderBoardRewards = co_await _loaderService->LoadEntity<LeaderBoardRewards, LeaderBoardRewardsData>(id);
        } catch (const std::exception&) {
            // The loader logged it; the event goes on without a prize table.
            _leaderBoardRewards.reset();
        }
    }
    // Timers come last: setting them can start the event at once, and listeners of the start then
    // find the rewards and the prize table in place.
    InitializeRewards();
    InitializeTimers();
}

// Pairing can happen more than once, but the rewards depend on the static record alone, so the
// flag lets the work run one time. Milestones without a currency reward get no map entry, so a
// lookup must allow for a missing key.
void CindervaleEventSettings::InitializeRewards() {
    if (_rewardsInitialized || !_data)
        return;
    _rewardsInitialized = true;
    _topPrizeRewardData = FindMilestoneCurrencyRewardData(_data->topPrizeMilestoneId());
    for (const MilestoneRewardPair& pair : _data->milestoneRewards())
        if (std::shared_ptr<CurrencyRewardData> reward = FindMilestoneCurrencyRewardData(pair.milestoneId()))
            _rewardDataMap[pair.milestoneId()] = std::move(reward);
}

// Requires _data, which InitializeRewards has checked. The first pair with the id wins: with pairs
// (m1, rA) and (m1, rB), m1 gives the reward rA both times. An unknown milestone, a missing reward
// and a reward of another type all give null.
std::shared_ptr<CurrencyRewardData> CindervaleEventSettings::FindMilestoneCurrencyRewardData(
    const std::string& milestoneId) const {
    const std::vector<MilestoneRewardPair>& pairs = _data->milestoneRewards();
    auto pair = std::find_if(pairs.begin(), pairs.end(),
                             [&](const MilestoneRewardPair& entry) { return entry.milestoneId() == milestoneId; });
    if (pair == pairs.end()) {
        Engine::Log::Info("Failed to find " + milestoneId);
        return nullptr;
    }
    std::shared_ptr<IReward> reward = _rewardManager ? _rewardManager->GetReward(pair->rewardId()) : nullptr;
    if (!reward)
        return nullptr;
    if (auto currencyReward = std::dynamic_pointer_cast<CurrencyReward>(reward))
        return currencyReward->currencyRewardData();
    Engine::Log::Info("Milestone [" + milestoneId + "] reward [" + reward->staticDataId() + "] is of type [" +
                      std::string(Engine::Types::OfObject(*reward).Name()) + "] only CurrencyRewards are supported.");
    return nullptr;
}

void CindervaleEventSettings::SubscribeServerTimer(int64_t duration, int64_t initialTimestamp) {
    std::shared_ptr<CindervaleEventSettings> self =
        std::dynamic_pointer_cast<CindervaleEventSettings>(weak_from_this().lock());
    if (!self || !timerService())
        return;
    // The timer service is handed the entity, not the subscription, so the new timer must be in
    // _subscription, where timerSubscription() exposes it, before Subscribe is called. Each call
    // replaces the timer before it.
    _subscription = std::make_shared<TimerSubscription>(duration, initialTimestamp, false);
    timerService()->Subscribe(self);
}

// Rebuilds the timer from the current clock, on pairing and on each return from a pause. With a
// server window of 10000 to 70000 ms, a call at 4000 waits 6000 for the start; a call at 40000
// sets 60000 counted from 10000, so 30000 remain. After the window no timer is set, and
// ClaimRewardsAsync records the end if that is still open.
void CindervaleEventSettings::InitializeTimers() {
    // Comes before the check for server data, so pairing with no event also drops a timer left
    // from an earlier pairing.
    if (timerService())
        timerService()->Unsubscribe(this);
    if (!HasServerData())
        return;
    if (TimeUntilStart() >= 0)
        SubscribeServerTimer(TimeUntilStart(), Now());
    if (isActive()) {
        // An event already recorded as started just gets its end timer back. Going through
        // StartEvent again would announce the start anew after each pause or restart.
        if (!_saved || _saved->timeStartedInMilliseconds() <= 0)
            StartEvent(StartTimestamp());
        else
            SubscribeServerTimer(Duration(), StartTimestamp());
    }
}

template <class T>
void CindervaleEventSettings::Announce(const char* operation) {
    // With no event object to take, nothing is sent. The id is set before the dispatch because
    // listeners use it to tell which event is meant.
    if (std::shared_ptr<T> event = TakeEvent<T>(operation)) {
        event->Initialize(staticDataId());
        eventManager()->Dispatch(event);
    }
}

void CindervaleEventSettings::StartEvent(int64_t) {
    if (!_saved)
        return;
    // The start is saved and the end timer set before the announcement, so listeners already see
    // HasStarted() as true.
    _saved->StartEvent(StartTimestamp());
    SubscribeServerTimer(Duration(), StartTimestamp());
    Announce<EventStartedEvent>("StartEvent");
}

// Reached from the end timer, or from the claim when the end was not recorded before. The
// completion time is saved ahead of the announcement, so listeners can read it.
void CindervaleEventSettings::EndEvent(int64_t timestampInMilliseconds) {
    if (Brasswick::UI::CindervaleUIService* ui = _uiService.Get()) ui->DismissActiveOverlays();
    if (_analyticsService)
        _analyticsService->LogEventEnded();
    if (_saved)
        _saved->EndEvent(timestampInMilliseconds);
    if (timerService())
        timerService()->Unsubscribe(this);
    Announce<EventEndedEvent>("EndEvent");
}

void CindervaleEventSettings::OnTimerEnded(int64_t) {
    if (timerService())
        timerService()->Unsubscribe(this);
    // The start timer and the end timer share this callback, and the saved start tells them apart:
    // none yet means the wait for the start is over.
    if (!_saved || _saved->timeStartedInMilliseconds() <= 0) {
        StartEvent(Now());
        return;
    }
    // The earlier of the two times is recorded. With a saved start of 10000 and a local duration
    // of 50000, a timer firing at 70000 records 60000; with a local duration of 80000 it records
    // 70000.
    const int64_t localEnd = _saved->timeStartedInMilliseconds() + (_data ? _data->eventDurationInMilliseconds() : 0);
    EndEvent(std::min(Now(), localEnd));
}

// The end is judged by the server event, not by the saved completion time, so a claim can be
// offered before EndEvent has run here. ClaimRewardsAsync makes up for that.
bool CindervaleEventSettings::CanClaimRewards(const std::string& contentId) {
    return HasServerData() && HasEnded() && HasJoined() && _data && contentId == _data->claimInContentId() &&
           !(_saved && _saved->areRewardsClaimed());
}

bool CindervaleEventSettings::IsMilestoneComplete(const std::string& milestoneId) const {
    if (!_saved)
        return false;
    for (const MilestoneCompletionInfo& info : _saved->milestoneCompletionInfo()) {
        // Entries without an id are skipped, so asking for an empty id gives false. The first
        // entry with the id decides.
        if (info.milestoneId.empty() || info.milestoneId != milestoneId)
            continue;
        // A negative time means not completed, and the time must lie strictly in the past: 5000
        // counts as complete at 5001 but not at 5000.
        return info.completionTime >= 0 && info.completionTime < Now();
    }
    return false;
}

bool CindervaleEventSettings::AnyMilestonesComplete() const {
    if (!_saved)
        return false;
    for (const MilestoneCompletionInfo& info : _saved->milestoneCompletionInfo())
        if (!info.milestoneId.empty() && IsMilestoneComplete(info.milestoneId))
            return true;
    return false;
}

// Both copies of the count are cleared, because InitializeProgress would otherwise bring a saved
// count above 0 back at the next load. The pairing and the timer are left as they are.
void CindervaleEventSettings::Reset() {
    _progress = 0;
    if (_saved)
        _saved->Reset();
}

// ---- the event's world ----

std::shared_ptr<CindervaleEventContent> CindervaleEventSettings::LoadedEventContent() const {
    // Gives null once the content is gone or when it is of another type. It does not compare ids,
    // so a caller that needs this event's own world must check that itself, as UpdateProgress
    // does.
    return std::dynamic_pointer_cast<CindervaleEventContent>(_content.lock());
}

void CindervaleEventSettings::SubscribeContentHandlers() {
    // Removing first keeps one subscription per handler when the content is initialized again
    // without a clear in between; a doubled handler would report twice.
    UnsubscribeContentHandlers();
    if (eventManager()) {
        eventManager()->Subscribe<ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnClearContent));
        eventManager()->Subscribe<PreClearContentEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnPreClearContent));
    }
    if (_engineEventListener) {
        _engineEventListener->AddOnPauseChanged(Engine::MakeDelegate(this, &CindervaleEventSettings::OnPause));
        _engineEventListener->AddOnPreOnApplicationTerminate(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnPreApplicationTerminate));
    }
}

// Mirrors SubscribeContentHandlers: a handler added there needs its removal here. Runs from the
// clear, Cleanup and the destructor too, so it must be harmless when nothing is subscribed.
void CindervaleEventSettings::UnsubscribeContentHandlers() {
    if (eventManager()) {
        eventManager()->Unsubscribe<ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnClearContent));
        eventManager()->Unsubscribe<PreClearContentEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnPreClearContent));
    }
    if (_engineEventListener) {
        _engineEventListener->RemoveOnPauseChanged(Engine::MakeDelegate(this, &CindervaleEventSettings::OnPause));
        _engineEventListener->RemoveOnPreOnApplicationTerminate(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnPreApplicationTerminate));
    }
}

void CindervaleEventSettings::OnContentInitialized(ContentInitializedEvent& event) {
    std::shared_ptr<IContent> content = event.content();
    // Set before the filter because InitializeProgress looks the content up through this pointer.
    // It is weak, so the entity does not keep a world loaded.
    _content = content;
    auto eventContent = std::dynamic_pointer_cast<CindervaleEventContent>(content);
    if (!eventContent || !_data || eventContent->instanceId() != _data->eventContentId())
        return;
    InitializeProgress();
    SubscribeContentHandlers();
    // The old currency is the key of the old subscription, so it has to be released before
    // _targetCurrency is replaced.
    if (_targetCurrency && eventManager())
        eventManager()->Unsubscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnCurrencyChanged), _targetCurrency.get());
    _targetCurrency = _currencyManager ? _currencyManager->GetCurrency(_data->gameCurrencyId()) : nullptr;
    if (_targetCurrency && eventManager())
        eventManager()->Subscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnCurrencyChanged), _targetCurrency.get());
}

void CindervaleEventSettings::InitializeProgress() {
    if (!LoadedEventContent())
        return;
    if (!HasServerData()) {
        _progress = 0;
        return;
    }
    // A saved count above 0 wins over the server's value: saved 120 and server 100 give 120, saved
    // 0 and server 100 give 100.
    _progress = _saved && _saved->progress() > 0 ? _saved->progress() : _eventInfo->Value();
}

void CindervaleEventSettings::OnCurrencyChanged(CurrencyChangedEvent& event) {
    // Counts what was earned, not the balance: changes of +50, -30 and +20 add 70. The sum stays
    // in memory until UpdateProgress saves it.
    if (event.difference() > 0)
        _progress += event.difference();
}

void CindervaleEventSettings::OnClearContent(ClearContentPlayerEvent&) {
    _content.reset();
    UnsubscribeContentHandlers();
    // Stops the count with the world, so later changes of this currency are not added. _progress
    // keeps its value until the next load sets it again.
    if (_targetCurrency && eventManager())
        eventManager()->Unsubscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CindervaleEventSettings::OnCurrencyChanged), _targetCurrency.get());
    _targetCurrency.reset();
}

void CindervaleEventSettings::OnPause(bool paused) {
    if (!paused) {
        // The wait for the start is measured from the current time, so it must be worked out
        // afresh after a pause.
        InitializeTimers();
        return;
    }
    SaveAndReportProgress();
}

void CindervaleEventSettings::OnPreApplicationTerminate() {
    // A quit raises no pause: the count since the last report is saved here, before the
    // quit flush that follows the pre-terminate handlers.
    SaveAndReportProgress();
}

void CindervaleEventSettings::SaveAndReportProgress() {
    SetPayoutCurrencyPerMillisecond();
    // Not awaited: the progress is saved before the report's first wait, and the report
    // continues on its own.
    UpdateProgress(true);
}

void CindervaleEventSettings::OnPreClearContent(PreClearContentEvent& event) {
    SetPayoutCurrencyPerMillisecond();
    std::shared_ptr<IContent> cleared = event.content();
    // Only the clearing of this event's own content is reported. The report need not be awaited:
    // it reads the world before its first wait and holds the content until it is done.
    if (cleared && _data && cleared->instanceId() == _data->eventContentId())
        UpdateProgress(true);
}

// Adds up the rates of the automated generators, for example 0.002 and 0.003 give 0.005 per
// millisecond, or 5 per second. Without a loaded event world the sum is 0.
double CindervaleEventSettings::PayoutPerMillisecond() const {
    std::shared_ptr<CindervaleEventContent> content = LoadedEventContent();
    double sum = 0;
    if (content)
        for (const std::shared_ptr<IGeneratorEntity>& generator : content->GetAutomateGeneratorEntities())
            sum += generator->payoutCurrencyPerMillisecond();
    return sum;
}

void CindervaleEventSettings::SetPayoutCurrencyPerMillisecond() {
    // Without a loaded world the sum would be 0, so the check keeps the last saved rate from being
    // overwritten.
    if (LoadedEventContent() && _saved)
        _saved->SetPayoutCurrencyPerMillisecond(PayoutPerMillisecond());
}

// Saves the count, gathers the figures from the world and then sends them. Everything is read
// before the single wait, so a world cleared meanwhile does not change the report. Outside the
// server window, or when the loaded world belongs to other settings, it neither saves nor sends.
Engine::Task<void> CindervaleEventSettings::UpdateProgress(bool predict) {
    std::shared_ptr<IEntityController> keep = weak_from_this().lock();
    std::shared_ptr<CindervaleEventContent> content = LoadedEventContent();
    std::shared_ptr<IEventSettings> settings = content ? content->eventSettings() : nullptr;
    if (!content || !settings || settings->instanceId() != instanceId() || ServerId().empty() || !isActive())
        co_return;
    if (_saved)
        _saved->UpdateProgress(_progress);
    const double payout = PayoutPerMillisecond();
    // Both stay 0 when no boost is active. The emptiness checks have to come before front() and
    // GetAmount(0), which need an element.
    int64_t adEnd = 0;
    double adValue = 0;
    if (const std::shared_ptr<TimedBoost>& boost = content->timedBoost(); boost && boost->isActive()) {
        if (boost->timedBoostSavedData())
            adEnd = boost->timedBoostSavedData()->timeCompleted();
        std::shared_ptr<IModifierDataCollection> modifiers = boost->modifierDataCollection();
        if (modifiers && !modifiers->modifierDatas().empty() && !modifiers->modifierDatas().front()->amounts().empty())
            adValue = modifiers->modifierDatas().front()->GetAmount(0);
    }
    // The projection goes into the report alone and is not saved: a count of 1000 with 250
    // projected sends 1250 as the final value and 1000 as the current one, and 1000 stays in the
    // record.
    double finalValue = _progress;
    if (predict && _projectionService && _targetCurrency)
        finalValue += _projectionService->GetProjectedEarnings(_targetCurrency, Now(), EndTimestamp(), true).currencyAmount();
    if (_liveEventService)
        co_await _liveEventService->UpdateProgress(ServerId(), finalValue, _progress, payout, adEnd, adValue);
}

Engine::Task<void> CindervaleEventSettings::ClaimRewardsAsync() {
    // Keeps the entity alive over the two waits below and is also what the live-event service
    // receives at the end.
    std::shared_ptr<CindervaleEventSettings> self =
        std::dynamic_pointer_cast<CindervaleEventSettings>(weak_from_this().lock());
    if (!_saved || !_data || _saved->areRewardsClaimed())
        co_return;
    // The end may have passed while the app was closed, so that no timer recorded it. Closing the
    // event here saves and announces the end before the claim goes on.
    if (_saved->timeCompletedInMilliseconds() == 0)
        EndEvent(Now());
    // Awaited before the calculation is requested, so pending user data is saved before the
    // backend works out the rewards.
    if (_backendClientService)
        co_await _backendClientService->SaveDirtyUserData();
    std::shared_ptr<Brasswick::Services::CloudCodeResponse<Brasswick::Services::Models::CalculateEventRewardsResponse>>
        result;
    if (_cloudCodeService)
        result = co_await _cloudCodeService->CalculateEventRewards(_data->eventContentId(), staticDataId(), ServerId());
    // No reply, an unsuccessful one and one without content are handled alike. An end recorded
    // above stays recorded.
    if (!result || !result->Success || !result->Response) {
        // Nothing granted and the event stays claimable: the live-event
        // service is not told.
        if (Brasswick::UI::CindervaleUIService* ui = _uiService.Get())
            ui->ShowOverlay("OverlayOk",
                            Brasswick::Core::Localization::ScriptLocalization::Get("TXT_EVENT_REWARDS_FAILED_TITLE"),
                            Brasswick::Core::Localization::ScriptLocalization::Get("TXT_EVENT_REWARDS_FAILED_BODY"));
        co_return;
    }
    // Saved before anything is granted: an interrupted claim is not claimed twice.
    _saved->SetRewardsClaimed();
    if (_analyticsService)
        _analyticsService->LogEventClaimReward();
    if (_currencyManager)
        _currencyManager->AddCurrencyAmount(kSoftCurrencyId, result->Response->softCurrencyValue);
    // Stored before the live-event service is called, because GetRewardIds() answers from this
    // list.
    _rewardIdsFromServer = result->Response->rewards;
    if (_liveEventService)
        _liveEventService->ClaimEventRewards(self, result->Response);
}

// The services dropped here are tested before each use, so a later UpdateProgress can still save
// the count but sends nothing. The destructor removes the timer and any currency handler still in
// place.
void CindervaleEventSettings::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    EventSettings::Cleanup(entityCache);
    UnsubscribeContentHandlers();
    // The live-event service keeps its paired settings: held back, it and the kernel services
    // here would keep one another (and the framework behind the settings) alive past the end.
    _liveEventService.reset();
    _cloudCodeService.reset();
    _analyticsService.reset();
    _backendClientService.reset();
}

TICWORK_STATIC_DATA_ASSET(CindervaleEventSettingsDataAsset);

} // namespace Ticwork::Cindervale
