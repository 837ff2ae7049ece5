#pragma once
// The showcase chest: a timed chest that stays locked (no timer, never
// claimable) until the game unlocks it when the player reaches its unlock
// stage. Unlocking is saved and lasts until the saved record is reset; the
// first unlock starts the initial wait from now.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "progression/rewards/TimerTrunk.h"

namespace Ticwork {

class ShowcaseTimerTrunkData : public TimerTrunkData {
public:
    ShowcaseTimerTrunkData() = default;
    explicit ShowcaseTimerTrunkData(const TimerTrunkData& source) : TimerTrunkData(source) {}
    ShowcaseTimerTrunkData(std::string id, std::string rewardId, float durationInSeconds,
                           float initialDurationInSeconds, std::string unlockStageId, bool isContentSpecific = true);

    // The stage whose reaching unlocks the chest.
    const std::string& unlockStageId() const { return _unlockStageId; }
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // A ShowcaseTimerTrunk with its ShowcaseTimerTrunkSavedData.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _unlockStageId;
    ENGINE_JSON_FIELDS(ShowcaseTimerTrunkData, TimerTrunkData, _unlockStageId)
};
ENGINE_CLASS(ShowcaseTimerTrunkData, TimerTrunkData);

class ShowcaseTimerTrunkDataAsset final : public StaticDataAsset<ShowcaseTimerTrunkData, ITimedRewardData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(ShowcaseTimerTrunkDataAsset);

class ShowcaseTimerTrunkSavedData : public TimerTrunkSavedData {
public:
    ShowcaseTimerTrunkSavedData() = default;
    ShowcaseTimerTrunkSavedData(std::string savedId, const IDependencyContainer& container)
        : TimerTrunkSavedData(std::move(savedId), container) {}

    bool unlocked() const { return _unlocked; }
    virtual void SetUnlocked(bool unlocked);
    // Locked again, then the chest's own reset (one save).
    void Reset() override;

private:
    bool _unlocked = false;
    ENGINE_JSON_FIELDS(ShowcaseTimerTrunkSavedData, TimerTrunkSavedData, _unlocked)
    TICWORK_SAVED_DATA(ShowcaseTimerTrunkSavedData)
};
ENGINE_CLASS(ShowcaseTimerTrunkSavedData, TimerTrunkSavedData);

struct ShowcaseTimerTrunkParameters {
    std::string instanceId;
    std::shared_ptr<ITimerService> timerService;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ShowcaseTimerTrunkData> timerTrunkData;
    std::shared_ptr<ShowcaseTimerTrunkSavedData> timerTrunkSavedData;
};

class ShowcaseTimerTrunk : public TimerTrunk {
public:
    explicit ShowcaseTimerTrunk(ShowcaseTimerTrunkParameters parameters);

    const std::shared_ptr<ShowcaseTimerTrunkData>& showcaseTimerTrunkData() const { return _showcaseTimerTrunkData; }
    const std::shared_ptr<ShowcaseTimerTrunkSavedData>& showcaseTimerTrunkSavedData() const {
        return _showcaseTimerTrunkSavedData;
    }
    bool isUnlocked() const;
    // Starts or resumes the wait only once unlocked.
    void Initialize() override;
    bool CanClaim() override;
    // The end of the current wait minus now, in milliseconds.
    virtual double CalculateDurationRemaining();
    // False when already unlocked; otherwise unlocks (saved), starts the
    // timer and answers true.
    virtual bool Unlock();

private:
    static TimerTrunkParameters BaseParameters(const ShowcaseTimerTrunkParameters& parameters);

    const std::shared_ptr<ShowcaseTimerTrunkData> _showcaseTimerTrunkData;
    const std::shared_ptr<ShowcaseTimerTrunkSavedData> _showcaseTimerTrunkSavedData;
};
ENGINE_CLASS(ShowcaseTimerTrunk, TimerTrunk);

} // namespace Ticwork
