/*
 * Runs a chest that can be opened each time a wait has passed. The saved record holds when the
 * wait began and whether the chest was ever claimed, and Initialize uses both to begin a wait or
 * resume one. Restart stamps a new start time and leads into Start, which announces the wait and
 * subscribes to the timer service. When the timer ends, the chest is only announced as available;
 * Claim sends the open event and begins the next wait. Remaining time and progress are computed
 * from the clock on request.
 */
#include "progression/rewards/TimerTrunk.h"

#include <algorithm>
#include <limits>

#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "idle/TimerUtil.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Ticwork {

namespace {

using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;

// Clamps where plain subtraction would overflow, which is undefined for signed integers. Overflow
// with a negative b means the true result is too large, otherwise too small: the int64 maximum
// minus -1 stays at the maximum.
int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return result;
}

} // namespace

TimerTrunkData::TimerTrunkData(std::string id, std::string rewardId, float durationInSeconds,
                               float initialDurationInSeconds, bool isContentSpecific)
    : _id(std::move(id)),
      _rewardId(std::move(rewardId)),
      _durationInSeconds(durationInSeconds),
      _initialDurationInSeconds(initialDurationInSeconds),
      _isContentSpecific(isContentSpecific) {}

// Records hold seconds as a float, while the timer code works in whole milliseconds, so 1.5 in the
// record becomes 1500 here.
int64_t TimerTrunkData::duration() const {
    return TimerUtil::SecondsToMilliseconds(_durationInSeconds);
}

int64_t TimerTrunkData::initialDuration() const {
    return TimerUtil::SecondsToMilliseconds(_initialDurationInSeconds);
}

std::shared_ptr<ISavedData> TimerTrunkData::CreateSavedData(const std::string& savedId,
                                                            const IDependencyContainer& container) {
    return std::make_shared<TimerTrunkSavedData>(savedId, container);
}

void TimerTrunkData::DeclareGuidReferences(GuidReferences& references) const {
    // The field name is given as text, so renaming the member means changing it here too.
    references.Add("_rewardId", _rewardId, GuidReferenceAttribute({Engine::Types::Of<IRewardData>()}));
}

bool TimerTrunkDetail::ResolveServices(const std::shared_ptr<IDependencyContainer>& container, Services& services) {
    if (!container || !container->IsBound<ISavedDataManager>() || !container->IsBound<IEventManager>() ||
        !container->IsBound<ITimerService>())
        return false;
    // Bindings are checked before resolving, and the results are checked again for null. On false,
    // some fields of services may already be filled, so callers must not use them.
    services.savedDataManager = container->Resolve<ISavedDataManager>();
    services.eventManager = container->Resolve<IEventManager>();
    services.timerService = container->Resolve<ITimerService>();
    return services.savedDataManager && services.eventManager && services.timerService;
}

// Returns the error inside the task, so a caller meets it when awaiting the task, not as a throw
// from CreateEntity.
EntityTask TimerTrunkDetail::Failed(const std::string& className, const std::string& id, const std::string& what) {
    return EntityTask::FromException(
        std::make_exception_ptr(DataException("[" + className + "][Create] <b>" + id + "</b>: " + what)));
}

EntityTask TimerTrunkData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    TimerTrunkDetail::Services services;
    if (!TimerTrunkDetail::ResolveServices(container, services))
        return TimerTrunkDetail::Failed("TimerTrunkData", _id,
                                          "the container lacks the saved-data manager, the event manager or the "
                                          "timer service.");
    std::shared_ptr<TimerTrunkData> self = SharedAs<TimerTrunkData>();
    if (!self)
        return TimerTrunkDetail::Failed("TimerTrunkData", _id, "the record is not shared.");
    auto saved = services.savedDataManager->GetSavedData<TimerTrunkSavedData, TimerTrunkData>(_id, self);
    if (!saved)
        return TimerTrunkDetail::Failed("TimerTrunkData", _id, "no saved record of the chest's kind.");
    TimerTrunkParameters parameters{_id, services.timerService, services.eventManager, std::move(self),
                                    std::move(saved)};
    // The chest must be owned by a shared pointer, because its events and its timer subscription
    // call shared_from_this.
    std::shared_ptr<IEntityController> trunk = std::make_shared<TimerTrunk>(std::move(parameters));
    return EntityTask::FromResult(std::move(trunk));
}

// Only marks that the first claim has happened, which makes later calls to Initialize choose the
// regular duration over the initial one. The start time is left to Restart.
void TimerTrunkSavedData::Claim() {
    _neverClaimed = false;
    Save();
}

void TimerTrunkSavedData::Restart(int64_t startTimeMs) {
    _timeStarted = startTimeMs;
    Save();
}

void TimerTrunkSavedData::Reset() {
    // Sets both fields directly so that one save covers them. A start of 0 means no wait has
    // begun, so the next Initialize starts a fresh initial wait.
    _timeStarted = 0;
    _neverClaimed = true;
    Save();
}

TimerTrunk::TimerTrunk(TimerTrunkParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _timerService(std::move(parameters.timerService)),
      _eventManager(std::move(parameters.eventManager)),
      _timerTrunkData(std::move(parameters.timedRewardData)),
      _timerTrunkSavedData(std::move(parameters.timedRewardSavedData)) {
    if (!_timerService || !_eventManager || !_timerTrunkData || !_timerTrunkSavedData)
        TicworkLog::LogException(ArgumentNullException("[TimerTrunk] The chest <b>" + _instanceId +
                                                       "</b> lacks its timer service, event manager, record or "
                                                       "saved record; it will not run."));
    const int64_t initial = _timerTrunkData ? _timerTrunkData->initialDuration() : 0;
    const int64_t start = _timerTrunkSavedData ? _timerTrunkSavedData->timeStarted() : 0;
    // Gives the time queries something to work with before Initialize. The timer service is not
    // subscribed yet, since shared_from_this cannot be used inside a constructor.
    _timerSubscription = std::make_shared<TimerSubscription>(initial, start, false);
}

std::string TimerTrunk::staticDataId() const {
    return _timerTrunkData ? _timerTrunkData->id() : std::string();
}

int64_t TimerTrunk::Now() const {
    return _timerService ? _timerService->timestamp() : 0;
}

float TimerTrunk::progressPercentage() const {
    if (!_timerSubscription)
        return 0.0f;
    const int64_t now = Now();
    const int64_t end = _timerSubscription->endTimestamp();
    // Tested before the duration, so a wait of zero length counts as complete once its end is
    // reached.
    if (now >= end)
        return 1.0f;
    const int64_t duration = _timerSubscription->duration();
    if (duration <= 0)
        return 0.0f;
    // With an end of 50000, a duration of 10000 and a clock at 47500, 2500 remain, a share of
    // 0.25, so progress is 0.75. If the clock stands before the start, the share exceeds 1 and the
    // clamp below gives 0.
    const float remaining = static_cast<float>(SaturatingSub(end, now)) / static_cast<float>(duration);
    return std::max(0.0f, 1.0f - remaining);
}

int64_t TimerTrunk::durationRemaining() const {
    if (!_timerSubscription)
        return 0;
    // Goes negative after the end, which CanClaim accepts as run out.
    return SaturatingSub(_timerSubscription->endTimestamp(), Now());
}

void TimerTrunk::Initialize() {
    if (!_timerTrunkData || !_timerTrunkSavedData || !_timerService)
        return;
    const int64_t duration =
        _timerTrunkSavedData->neverClaimed() ? _timerTrunkData->initialDuration() : _timerTrunkData->duration();
    // A saved start time means the wait was already running, so Start keeps it and time spent away
    // counts. Restart would stamp a new time and lose that progress.
    if (_timerTrunkSavedData->timeStarted() <= 0)
        Restart(duration);
    else
        Start(duration);
}

// The order matters: the old subscription goes first, and the new start time must be saved before
// Start, because SubscribeTimer reads it from the saved record.
void TimerTrunk::Restart(int64_t duration) {
    UnsubscribeTimer();
    InitializeTimeStamp();
    Start(duration);
}

void TimerTrunk::InitializeTimeStamp() {
    if (!_timerTrunkSavedData)
        return;
    if (std::shared_ptr<TimerTrunkInitializePlayerEvent> initialize =
            TakeEvent<TimerTrunkInitializePlayerEvent>("InitializeTimeStamp")) {
        initialize->Initialize(shared_from_this());
        _eventManager->Dispatch(initialize, this);
        return;
    }
    // Without the command the new wait must still start now, or an opened
    // chest would stay open.
    _timerTrunkSavedData->Restart(Now());
}

void TimerTrunk::Start(int64_t duration) {
    // Set before the event is sent, so handlers see the new target duration. The subscription
    // itself is replaced only afterwards, in SubscribeTimer.
    _targetDuration = duration;
    if (std::shared_ptr<TimerTrunkStartEvent> started = TakeEvent<TimerTrunkStartEvent>("Start")) {
        started->SetTimedReward(shared_from_this());
        _eventManager->Dispatch(started, this);
    }
    SubscribeTimer();
}

void TimerTrunk::SubscribeTimer() {
    if (!_timerService || !_timerTrunkSavedData)
        return;
    _timerSubscription = std::make_shared<TimerSubscription>(_targetDuration, _timerTrunkSavedData->timeStarted(), false);
    _timerService->Subscribe(shared_from_this());
}

void TimerTrunk::UnsubscribeTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

// Nothing needs storing on progress, as progressPercentage works it out from the clock.
void TimerTrunk::UpdateProgression(float progression) {
    (void)progression;
}

// Does not begin another wait, so the chest stays claimable until Claim is called.
void TimerTrunk::OnTimerEnded(int64_t count) {
    (void)count;
    if (std::shared_ptr<TimerTrunkAvailableEvent> available = TakeEvent<TimerTrunkAvailableEvent>("OnTimerEnded")) {
        available->SetTimedReward(shared_from_this());
        _eventManager->Dispatch(available, this);
    }
}

bool TimerTrunk::CanClaim() {
    // A wait that was never started has not run out.
    if (!_timerTrunkSavedData || _timerTrunkSavedData->timeStarted() <= 0)
        return false;
    return durationRemaining() <= 0;
}

void TimerTrunk::Claim() {
    if (!CanClaim())
        return;
    std::shared_ptr<OpenTimerTrunkPlayerEvent> open = TakeEvent<OpenTimerTrunkPlayerEvent>("Claim");
    // Leaves before Restart, so a claim without its event neither pays nor uses up the finished
    // wait.
    if (!open)
        return;
    open->Initialize(shared_from_this());
    _eventManager->Dispatch(open, this);
    // Passes the regular duration directly, whatever the never-claimed flag says, because the
    // initial wait applies only before the first claim. This follows the open event, so its
    // handlers still see the finished wait.
    Restart(_timerTrunkData->duration());
}

// Unsubscribes first, since Subscribe gave the timer service a shared pointer to this chest. The
// saved record is not touched, so a chest built later from the same record can resume the wait.
void TimerTrunk::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    UnsubscribeTimer();
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

TICWORK_STATIC_DATA_ASSET(TimerTrunkDataAsset);

} // namespace Ticwork
