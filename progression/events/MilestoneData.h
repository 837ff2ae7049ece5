#pragma once
// The milestone record, its saved record and its data asset. An event
// content's entities database holds the records under "_milestoneData":
//
//     "_milestoneData": [{"type": "MilestoneDataAsset", "_data": {"_id": "m1",
//       "_currencyId": "gold", "_targetAmount": 100}}]
//
// A milestone's saved record is per content (its id carries the content's
// save-key prefix) with the key "_progress": the amount of the currency
// counted so far.
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"
#include "progression/events/IEventContent.h"

namespace Ticwork {

class GuidReferences;
class ICurrencyManager;
class IEventManager;

class MilestoneData : public virtual IMilestoneData {
public:
    // For authored data (read into a fresh record).
    MilestoneData() = default;
    MilestoneData(std::string id, std::string currencyId, double targetAmount)
        : _id(std::move(id)), _currencyId(std::move(currencyId)), _targetAmount(targetAmount) {}

    const std::string& id() const override { return _id; }
    const std::string& currencyId() const override { return _currencyId; }
    double targetAmount() const override { return _targetAmount; }
    bool isContentSpecific() const override { return true; }
    // A new MilestoneSavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // A Milestone with its saved record and the event and currency managers
    // of the container; a completed task.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::string _currencyId;
    double _targetAmount = 0;

    ENGINE_JSON_BASE(MilestoneData, _id, _currencyId, _targetAmount)
};
ENGINE_CLASS(MilestoneData, IMilestoneData);

class MilestoneDataAsset final : public StaticDataAsset<MilestoneData, IMilestoneData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(MilestoneDataAsset);

class MilestoneSavedData : public BaseSavedData, public virtual IMilestoneSavedData {
public:
    // For the serializer, which reads into empty instances.
    MilestoneSavedData() = default;
    MilestoneSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    double progress() const override { return _progress; }
    void Progress(double amount) override;
    // Nothing counted, saved.
    void Reset() override;

private:
    double _progress = 0;

    ENGINE_JSON_FIELDS(MilestoneSavedData, BaseSavedData, _progress)
    TICWORK_SAVED_DATA(MilestoneSavedData)
};
ENGINE_CLASS(MilestoneSavedData, BaseSavedData, IMilestoneSavedData);

struct MilestoneParameters {
    std::string instanceId;
    std::shared_ptr<IMilestoneData> milestoneData;
    std::shared_ptr<IMilestoneSavedData> milestoneSavedData;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ICurrencyManager> currencyManager;
};

} // namespace Ticwork
