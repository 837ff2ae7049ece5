#pragma once
// Contracts of a timed live event's settings: the static record (which event
// content the event plays in, where its rewards are claimed, how long it runs
// and which reward each milestone earns), its saved record (start, end, the
// completion time of every milestone, whether the rewards were claimed) and
// the entity that runs the event on the framework clock.
//
// All times are milliseconds since 1970 on the framework timer service's
// clock. A milestone that was never completed has the completion time
// MilestoneCompletionInfo::NOT_COMPLETED (the largest int64).
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

// Which reward one milestone of the event earns.
class MilestoneRewardPair {
public:
    MilestoneRewardPair() = default;
    MilestoneRewardPair(std::string milestoneId, std::string rewardId)
        : _milestoneId(std::move(milestoneId)), _rewardId(std::move(rewardId)) {}

    const std::string& milestoneId() const { return _milestoneId; }
    const std::string& rewardId() const { return _rewardId; }

    bool operator==(const MilestoneRewardPair&) const = default;

private:
    std::string _milestoneId;
    std::string _rewardId;
    ENGINE_JSON_BASE(MilestoneRewardPair, _milestoneId, _rewardId)
};

// When one milestone was completed. Stored inside the event's saved record
// with the keys "milestoneId" and "completionTime".
struct MilestoneCompletionInfo {
    static constexpr int64_t NOT_COMPLETED = std::numeric_limits<int64_t>::max();

    MilestoneCompletionInfo() = default;
    explicit MilestoneCompletionInfo(std::string id) : milestoneId(std::move(id)) {}

    // Not completed again; the milestone id stays.
    void Reset() { completionTime = NOT_COMPLETED; }

    bool operator==(const MilestoneCompletionInfo&) const = default;

    std::string milestoneId;
    int64_t completionTime = NOT_COMPLETED;

    ENGINE_JSON_BASE(MilestoneCompletionInfo, milestoneId, completionTime)
};

class IEventSettingsData : public virtual IEntityData, public virtual ISavedDataProvider {
public:
    // The event content the event plays in.
    virtual const std::string& eventContentId() const = 0;
    // The content in which the rewards may be claimed.
    virtual const std::string& claimInContentId() const = 0;
    virtual const std::vector<MilestoneRewardPair>& milestoneRewards() const = 0;
    virtual int64_t eventDurationInMilliseconds() const = 0;
    // The reward id of the first pair of the milestone; throws
    // DataNotFoundException when no pair names it.
    virtual std::string GetMappedRewardId(const std::string& milestoneId) const = 0;
};
ENGINE_INTERFACE(IEventSettingsData, IEntityData, IStaticData, ISavedDataProvider);

// The data asset of an event settings record.
using IEventSettingsDataAsset = IGuidReferenceableAsset<IEventSettingsData>;

class IEventSettingsSavedData : public virtual ISavedData {
public:
    // One record per milestone, in the order they were first saved.
    virtual const std::vector<MilestoneCompletionInfo>& milestoneCompletionInfo() const = 0;
    virtual bool areRewardsClaimed() const = 0;
    // 0 while the event has not started.
    virtual int64_t timeStartedInMilliseconds() const = 0;
    // 0 while the event has not ended.
    virtual int64_t timeCompletedInMilliseconds() const = 0;
    virtual bool isComplete() const = 0;
    // Sets the completion time of the first record of the milestone (a later
    // call replaces it) and saves; an unknown id changes nothing.
    virtual void CompleteMilestone(const std::string& milestoneId, int64_t timestampInMilliseconds) = 0;
    virtual void StartEvent(int64_t timestampInMilliseconds) = 0;
    virtual void EndEvent(int64_t timestampInMilliseconds) = 0;
    virtual void SetRewardsClaimed() = 0;
};
ENGINE_INTERFACE(IEventSettingsSavedData, ISavedData);

class IEventSettings : public IEntityController {
public:
    virtual std::shared_ptr<IEventSettingsData> eventSettingsData() const = 0;
    virtual std::shared_ptr<IEventSettingsSavedData> eventSettingsSavedData() const = 0;
    // Started and not yet ended.
    virtual bool isActive() const = 0;
    virtual bool CanCompleteMilestone(const std::string& milestoneId) const = 0;
    // Records the milestone as completed now.
    virtual void CompleteMilestone(const std::string& milestoneId) = 0;
    // Records the milestone as completed at the given time (a projection).
    virtual void SetMilestoneCompletionTime(const std::string& milestoneId, int64_t timestampInMilliseconds) = 0;
    // A copy of the first completion record of the milestone; none without one.
    virtual std::optional<MilestoneCompletionInfo> GetMilestoneCompletionInfo(const std::string& milestoneId) const = 0;
    virtual void StartEvent(int64_t timestampInMilliseconds) = 0;
    virtual void EndEvent(int64_t timestampInMilliseconds) = 0;
    virtual bool CanClaimRewards(const std::string& contentId) = 0;
    virtual void ClaimRewards(const std::string& contentId) = 0;
    // The reward ids earned: one per milestone completed at or before the end.
    virtual std::vector<std::string> GetRewardIds() = 0;
};
ENGINE_INTERFACE(IEventSettings, IEntityController);

} // namespace Ticwork
