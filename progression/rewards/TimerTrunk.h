#pragma once
// Timed chests. A chest waits on the framework clock and becomes claimable
// when its wait is over; claiming grants its reward id and starts the next
// wait, of the regular duration, from now. The first wait (before the first
// claim) has its own length. The start of the current wait is saved, so the
// wait goes on while the game is closed, and a chest whose wait ended
// meanwhile becomes available at its first Initialize after loading.
//
// Saved states: never started (start 0) -> waiting -> available -> claimed
// (grant, new wait from now) -> waiting. A chest whose wait has never been
// started is not claimable.
//
// Events of one claim, in order: OpenTimerTrunkPlayerEvent (with the grant's
// RewardGrantedEvents inside its Apply), TimerTrunkInitializePlayerEvent,
// TimerTrunkStartEvent; TimerTrunkAvailableEvent when the new wait ends.
// Each is dispatched with the chest as the instance.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/SavedData.h"
#include "idle/StaticDataReferences.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "progression/ITimedRewardData.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class TimerTrunkData : public virtual ITimedRewardData {
public:
    // For authored data (read into a fresh record).
    TimerTrunkData() = default;
    TimerTrunkData(std::string id, std::string rewardId, float durationInSeconds, float initialDurationInSeconds,
                   bool isContentSpecific = true);
    TimerTrunkData(const TimerTrunkData& source) = default;

    // Also the chest's instance id, from which its saved id is built.
    const std::string& id() const override { return _id; }
    const std::string& rewardId() const override { return _rewardId; }
    // The wait after every claim, in milliseconds (seconds x 1000 in single
    // precision, truncated toward zero).
    int64_t duration() const override;
    // The wait before the first claim, in milliseconds.
    virtual int64_t initialDuration() const;
    bool isContentSpecific() const override { return _isContentSpecific; }
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Resolves the saved-data manager, the event manager and the timer
    // service and builds a TimerTrunk with this record's saved record.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    float durationInSeconds() const { return _durationInSeconds; }
    float initialDurationInSeconds() const { return _initialDurationInSeconds; }

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::string _rewardId;
    float _durationInSeconds = 0;
    float _initialDurationInSeconds = 0;
    bool _isContentSpecific = true;
    ENGINE_JSON_BASE(TimerTrunkData, _id, _rewardId, _durationInSeconds, _initialDurationInSeconds, _isContentSpecific)
};
ENGINE_CLASS(TimerTrunkData, ITimedRewardData);

class TimerTrunkDataAsset final : public StaticDataAsset<TimerTrunkData, ITimedRewardData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(TimerTrunkDataAsset);

class TimerTrunkSavedData : public BaseSavedData, public virtual ITimedRewardSavedData {
public:
    // For the serializer, which reads into empty instances.
    TimerTrunkSavedData() = default;
    TimerTrunkSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    int64_t timeStarted() const override { return _timeStarted; }
    // True until the first claim.
    virtual bool neverClaimed() const { return _neverClaimed; }
    // Marks the chest claimed once, then saves.
    virtual void Claim();
    void Restart(int64_t startTimeMs) override;
    // Never started and never claimed, then saves.
    void Reset() override;

private:
    int64_t _timeStarted = 0;
    bool _neverClaimed = true;
    ENGINE_JSON_FIELDS(TimerTrunkSavedData, BaseSavedData, _timeStarted, _neverClaimed)
    TICWORK_SAVED_DATA(TimerTrunkSavedData)
};
ENGINE_CLASS(TimerTrunkSavedData, BaseSavedData, ITimedRewardSavedData);

struct TimerTrunkParameters {
    std::string instanceId;
    std::shared_ptr<ITimerService> timerService;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<TimerTrunkData> timedRewardData;
    std::shared_ptr<TimerTrunkSavedData> timedRewardSavedData;
};

class TimerTrunk : public ITimedReward, public std::enable_shared_from_this<TimerTrunk> {
public:
    // Creates, without subscribing it, a one-shot timer of the initial
    // duration from the saved start.
    explicit TimerTrunk(TimerTrunkParameters parameters);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    std::shared_ptr<ITimedRewardData> timedRewardData() const override { return _timerTrunkData; }
    std::shared_ptr<ITimedRewardSavedData> timedRewardSavedData() const override { return _timerTrunkSavedData; }
    const std::shared_ptr<TimerTrunkData>& timerTrunkData() const { return _timerTrunkData; }
    const std::shared_ptr<TimerTrunkSavedData>& timerTrunkSavedData() const { return _timerTrunkSavedData; }
    // 1 from the end of the wait on, else the elapsed fraction (never below 0).
    virtual float progressPercentage() const;
    // The length of the current wait; 0 until the first start.
    virtual int64_t targetDuration() const { return _targetDuration; }
    int64_t durationRemaining() const override;

    // Starts the first wait (initial duration) or the next one, or resumes
    // the saved one.
    void Initialize() override;
    void UpdateProgression(float progression) override;
    // Sends TimerTrunkAvailableEvent.
    void OnTimerEnded(int64_t count) override;
    bool CanClaim() override;
    void Claim() override;
    // Stops the timer and leaves the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    virtual void SubscribeTimer();
    virtual void UnsubscribeTimer();

protected:
    // Saves now as the start of a new wait (through TimerTrunkInitializePlayerEvent).
    virtual void InitializeTimeStamp();
    // Runs a wait of `duration` from the saved start.
    virtual void Start(int64_t duration);
    // Runs a wait of `duration` from now.
    virtual void Restart(int64_t duration);

    const std::shared_ptr<ITimerService>& timerService() const { return _timerService; }
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    void SetTimerSubscription(std::shared_ptr<ITimerSubscription> subscription) {
        _timerSubscription = std::move(subscription);
    }
    int64_t Now() const;
    // An idle event of the bus; null (logged, naming the operation) when the
    // bus or the event's pool is missing.
    template <class T>
    std::shared_ptr<T> TakeEvent(const char* operation) const;

private:

    const std::string _instanceId;
    const std::shared_ptr<ITimerService> _timerService;
    const std::shared_ptr<IEventManager> _eventManager;
    const std::shared_ptr<TimerTrunkData> _timerTrunkData;
    const std::shared_ptr<TimerTrunkSavedData> _timerTrunkSavedData;
    std::shared_ptr<ITimerSubscription> _timerSubscription;
    int64_t _targetDuration = 0;
};
ENGINE_CLASS(TimerTrunk, ITimedReward);

template <class T>
std::shared_ptr<T> TimerTrunk::TakeEvent(const char* operation) const {
    std::shared_ptr<T> event = _eventManager ? _eventManager->Get<T>() : nullptr;
    if (!event)
        TicworkLog::LogException(InvalidOperationException(std::string("[TimerTrunk][") + operation + "] No pooled " +
                                                           std::string(Engine::Types::Of<T>().Name()) +
                                                           " for the chest <b>" + _instanceId + "</b>."));
    return event;
}

class ISavedDataManager;

// What the chest records share when they build their entity.
namespace TimerTrunkDetail {

struct Services {
    std::shared_ptr<ISavedDataManager> savedDataManager;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ITimerService> timerService;
};

// False when the container lacks one of them.
bool ResolveServices(const std::shared_ptr<IDependencyContainer>& container, Services& services);
// A failed creation: DataException "[<className>][Create] <b><id></b>: <what>".
Engine::Task<std::shared_ptr<IEntityController>> Failed(const std::string& className, const std::string& id,
                                                        const std::string& what);

} // namespace TimerTrunkDetail

} // namespace Ticwork
