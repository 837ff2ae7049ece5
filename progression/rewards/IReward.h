#pragma once
// Contracts of rewards: the live reward entities built from IRewardData
// records, the per-content registry that finds them by id, and the timed
// rewards (chests) that pay one reward when their wait is over.
//
// A reward turns a 32-bit seed into currency amounts. It builds its own
// generators from that seed, so the same seed and the same game state always
// give the same amounts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IService.h"
#include "idle/ITimerListener.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"
#include "progression/IRewardData.h"
#include "progression/ITimedRewardData.h"

namespace Ticwork {

class IReward : public IEntityController {
public:
    // Whether CalculateRewards can pay now (some kinds depend on the game state).
    virtual bool CanClaim() = 0;
    virtual std::shared_ptr<IRewardData> rewardData() const = 0;
    // The amounts for this seed, in the order they are paid. Kinds that
    // cannot pay throw RewardException; ask CanClaim first.
    virtual std::vector<CurrencyAmount> CalculateRewards(int32_t randomSeed) = 0;
};
ENGINE_INTERFACE(IReward, IEntityController);

class IRewardManager : public IService {
public:
    // The reward registered under a reward record id; null (logged) when none is.
    virtual std::shared_ptr<IReward> GetReward(const std::string& id) = 0;
};
ENGINE_INTERFACE(IRewardManager, IService);

// The data asset of a reward record, and the base of the concrete ones: each
// holds its record in `_data` and answers `id` from it.
using IRewardDataAsset = IGuidReferenceableAsset<IRewardData>;
template <class TRecord>
class RewardDataAsset : public StaticDataAsset<TRecord, IRewardData> {
public:
    using StaticDataAsset<TRecord, IRewardData>::StaticDataAsset;
};

// The saved part of a timed reward: when its current wait started.
class ITimedRewardSavedData : public virtual ISavedData {
public:
    // Milliseconds since 1970; 0 when no wait was ever started.
    virtual int64_t timeStarted() const = 0;
    // Starts a new wait at `startTimeMs` and saves.
    virtual void Restart(int64_t startTimeMs) = 0;
};
ENGINE_INTERFACE(ITimedRewardSavedData, ISavedData);

// A reward that becomes claimable when its timer runs out.
class ITimedReward : public IEntityController, public ITimerListener {
public:
    // Starts (or resumes) the current wait on the framework clock.
    virtual void Initialize() = 0;
    virtual std::shared_ptr<ITimedRewardData> timedRewardData() const = 0;
    virtual std::shared_ptr<ITimedRewardSavedData> timedRewardSavedData() const = 0;
    // Milliseconds until the wait is over; negative once it is.
    virtual int64_t durationRemaining() const = 0;
    virtual bool CanClaim() = 0;
    // Grants the reward and starts the next wait; ignored while not claimable.
    virtual void Claim() = 0;
};
ENGINE_INTERFACE(ITimedReward, IEntityController, ITimerListener);

using ITimedRewardDataAsset = IGuidReferenceableAsset<ITimedRewardData>;

} // namespace Ticwork
