#pragma once
// The static and saved records of a timed live event.
//
// EventSettingsData is authored in the entities database's
// "_eventSettingsData" array (EventSettingsDataAsset); its id is also the
// settings entity's instance id and saved id (never per content).
//
// EventSettingsSavedData keeps one completion record per milestone of the
// data, in data order. Records a stored text brings win over the data; a
// milestone the data gained after the text was first written gets a fresh
// record when the text is loaded, so its completion is still recorded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"
#include "idle/StaticDataReferences.h"
#include "progression/events/IEventSettings.h"

namespace Ticwork {

class EventSettingsData : public virtual IEventSettingsData {
public:
    // For authored data (read into a fresh record).
    EventSettingsData() = default;
    EventSettingsData(std::string id, std::string eventContentId, std::string claimInContentId,
                      std::vector<MilestoneRewardPair> milestoneRewards, float eventDurationInSeconds);

    const std::string& id() const override { return _id; }
    const std::string& eventContentId() const override { return _eventContentId; }
    const std::string& claimInContentId() const override { return _claimInContentId; }
    const std::vector<MilestoneRewardPair>& milestoneRewards() const override { return _milestoneRewards; }
    // Seconds x 1000 in single precision, truncated toward zero.
    int64_t eventDurationInMilliseconds() const override;
    bool isContentSpecific() const override { return false; }
    // An EventSettingsSavedData with one completion record per milestone of
    // the pairs, in order.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Resolves the event manager, the timer service and the saved-data
    // manager and builds an EventSettings with this record's saved record.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    // Throws DataNotFoundException "Could not find mapped rewardId for
    // milestone: <id>" when no pair names the milestone.
    std::string GetMappedRewardId(const std::string& milestoneId) const override;

    float eventDurationInSeconds() const { return _eventDurationInSeconds; }
    // The milestone ids of the pairs, in order.
    std::vector<std::string> MilestoneIds() const;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::string _eventContentId;
    std::string _claimInContentId;
    std::vector<MilestoneRewardPair> _milestoneRewards;
    float _eventDurationInSeconds = 0;
    ENGINE_JSON_BASE(EventSettingsData, _id, _eventContentId, _claimInContentId, _milestoneRewards,
                     _eventDurationInSeconds)
};
ENGINE_CLASS(EventSettingsData, IEventSettingsData);

class EventSettingsDataAsset final : public StaticDataAsset<EventSettingsData, IEventSettingsData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(EventSettingsDataAsset);

class EventSettingsSavedData : public BaseSavedData, public virtual IEventSettingsSavedData {
public:
    // For the serializer, which reads into empty instances.
    EventSettingsSavedData() = default;
    // One completion record per id, in order. No id array logs the warning
    // "<b>EventRewardMapSavedData</b> milestoneIds data array is null" and
    // leaves the records empty.
    EventSettingsSavedData(std::optional<std::vector<std::string>> milestoneIds, std::string savedId,
                           const IDependencyContainer& container);

    const std::vector<MilestoneCompletionInfo>& milestoneCompletionInfo() const override {
        return _milestoneCompletionInfo;
    }
    bool areRewardsClaimed() const override { return _areRewardsClaimed; }
    int64_t timeStartedInMilliseconds() const override { return _timeStartedInMilliseconds; }
    int64_t timeCompletedInMilliseconds() const override { return _timeCompletedInMilliseconds; }
    bool isComplete() const override { return _timeCompletedInMilliseconds > 0; }
    void CompleteMilestone(const std::string& milestoneId, int64_t timestampInMilliseconds) override;
    void StartEvent(int64_t timestampInMilliseconds) override;
    void EndEvent(int64_t timestampInMilliseconds) override;
    void SetRewardsClaimed() override;
    // Every milestone not completed (ids kept), rewards not claimed, start and
    // end 0, then saves.
    void Reset() override;
    // Reads the stored text; then adds a fresh record for every milestone id
    // of the data that the stored records lack (marks nothing dirty).
    void Load() override;

private:
    // The ids the record was made for; not stored.
    std::vector<std::string> _milestoneIds;

    std::vector<MilestoneCompletionInfo> _milestoneCompletionInfo;
    bool _areRewardsClaimed = false;
    int64_t _timeStartedInMilliseconds = 0;
    int64_t _timeCompletedInMilliseconds = 0;
    ENGINE_JSON_FIELDS(EventSettingsSavedData, BaseSavedData, _milestoneCompletionInfo, _areRewardsClaimed,
                       _timeStartedInMilliseconds, _timeCompletedInMilliseconds)
    TICWORK_SAVED_DATA(EventSettingsSavedData)
};
ENGINE_CLASS(EventSettingsSavedData, BaseSavedData, IEventSettingsSavedData);

} // namespace Ticwork
