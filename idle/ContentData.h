#pragma once
// The content record, its saved record and its data asset. A content's
// entities database holds the record under "_contentData":
//
//     "_contentData": {"type": "ContentDataAsset", "_data": {"_id": "main",
//       "_startingCurrencyAmounts": [{"_currencyId": "coins", "_currencyAmount": 100}],
//       "_stageIds": ["day1", "day2"], "_collectorEntityIds": ["tree"]}}
//
// Its entity is a Content (idle/Content.h) with its collectors loaded; the
// stages are loaded one at a time by whoever plays the content.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IContent.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;
class IEntityCache;
class IEventManager;

class ContentData : public virtual IContentData {
public:
    ContentData() = default;
    ContentData(std::string id, std::vector<CurrencyAmount> startingCurrencyAmounts, std::vector<std::string> stageIds,
                std::vector<std::string> collectorEntityIds)
        : _id(std::move(id)),
          _startingCurrencyAmounts(std::move(startingCurrencyAmounts)),
          _stageIds(std::move(stageIds)),
          _collectorEntityIds(std::move(collectorEntityIds)) {}

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    const std::vector<CurrencyAmount>& startingCurrencyAmounts() const override { return _startingCurrencyAmounts; }
    const std::vector<std::string>& collectorEntityIds() const override { return _collectorEntityIds; }
    // Stage record ids in play order.
    const std::vector<std::string>& stageIds() const { return _stageIds; }

    // A new ContentSavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Loads the collectors, then builds the Content with its saved record.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::vector<CurrencyAmount> _startingCurrencyAmounts;
    std::vector<std::string> _stageIds;
    std::vector<std::string> _collectorEntityIds;

    ENGINE_JSON_BASE(ContentData, _id, _startingCurrencyAmounts, _stageIds, _collectorEntityIds)
};
ENGINE_CLASS(ContentData, IContentData);

class ContentDataAsset : public StaticDataAsset<ContentData, IContentData>, public IContentDataAsset {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(ContentDataAsset, IContentDataAsset);

// Saved keys "_hasStarted" and "_currentStageId" (empty: the first stage).
class ContentSavedData : public BaseSavedData, public virtual IContentSavedData {
public:
    // For the serializer, which reads into empty instances.
    ContentSavedData() = default;
    ContentSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    bool hasStarted() const override { return _hasStarted; }
    void SetHasStarted(bool hasStarted) override;
    const std::string& currentStageId() const override { return _currentStageId; }
    void SetCurrentStageId(const std::string& currentStageId) override;
    int64_t lastActiveTimestamp() const override;
    void SetLastActiveTimestamp(int64_t timestamp) override;
    // Not started, no current stage, saved.
    void Reset() override;

private:
    bool _hasStarted = false;
    std::string _currentStageId;

    ENGINE_JSON_FIELDS(ContentSavedData, BaseSavedData, _hasStarted, _currentStageId)
    TICWORK_SAVED_DATA(ContentSavedData)
};
ENGINE_CLASS(ContentSavedData, BaseSavedData, IContentSavedData);

struct ContentParameters {
    std::string instanceId;
    std::shared_ptr<IContentData> contentData;
    std::shared_ptr<IContentSavedData> contentSavedData;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<IEntityCache> entityCache;
    std::vector<std::shared_ptr<ICollectorEntity>> collectorEntities;
};

} // namespace Ticwork
