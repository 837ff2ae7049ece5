#pragma once
// The record of an event content, its saved record and its data asset. An
// event content's entities database holds the record under "_contentData",
// like every content, with the milestones in play order:
//
//     "_contentData": {"type": "EventContentDataAsset", "_data": {"_id": "ev_halloween",
//       "_startingCurrencyAmounts": [], "_stageIds": ["ev_day1"], "_collectorEntityIds": [],
//       "_milestoneDataIds": ["m1", "m2"]}}
//
// The saved record (saved id = the content id) adds "_milestoneIndex", the
// active milestone's index, which equals the number of milestones once all
// are completed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/ContentData.h"
#include "progression/events/IEventContent.h"

namespace Ticwork {

class EventContentData : public ContentData, public virtual IEventContentData {
public:
    EventContentData() = default;
    EventContentData(std::string id, std::vector<std::string> stageIds,
                     std::vector<CurrencyAmount> startingCurrencyAmounts, std::vector<std::string> collectorEntityIds,
                     std::vector<std::string> milestoneDataIds)
        : ContentData(std::move(id), std::move(startingCurrencyAmounts), std::move(stageIds),
                      std::move(collectorEntityIds)),
          _milestoneDataIds(std::move(milestoneDataIds)) {}

    // A new EventContentSavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Loads the collectors, then the milestones, and builds the EventContent
    // with its saved record and the event settings the event content service
    // keeps for this id (none, logged, when it keeps none).
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;
    const std::vector<std::string>& milestoneDataIds() const override { return _milestoneDataIds; }

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::vector<std::string> _milestoneDataIds;

    ENGINE_JSON_FIELDS(EventContentData, ContentData, _milestoneDataIds)
};
ENGINE_CLASS(EventContentData, ContentData, IEventContentData);

// Read under the content key like every content's asset.
class EventContentDataAsset : public StaticDataAsset<EventContentData, IContentData>,
                              public IEventContentDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(EventContentDataAsset, IEventContentDataAsset);

class EventContentSavedData : public ContentSavedData, public virtual IEventContentSavedData {
public:
    // For the serializer, which reads into empty instances.
    EventContentSavedData() = default;
    EventContentSavedData(std::string savedId, const IDependencyContainer& container)
        : ContentSavedData(std::move(savedId), container) {}

    int32_t milestoneIndex() const override { return _milestoneIndex; }
    // Index + 1, saved.
    void CompleteMilestone() override;
    // Index 0, then the content's reset (which saves).
    void Reset() override;

private:
    int32_t _milestoneIndex = 0;

    ENGINE_JSON_FIELDS(EventContentSavedData, ContentSavedData, _milestoneIndex)
    TICWORK_SAVED_DATA(EventContentSavedData)
};
ENGINE_CLASS(EventContentSavedData, ContentSavedData, IEventContentSavedData);

} // namespace Ticwork
