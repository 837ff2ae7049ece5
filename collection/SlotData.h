#pragma once
// The dragon slots of a stage: green slots take dragons of attraction type
// Ascension, royal slots dragons of type Royal. Each slot is a static record
// authored in the entities database's "_slotData" array,
//
//     {"type": "SlotDataAsset", "_data": {"_id": "mg01_slot_green_1", "_index": 0, "_dragonType": "Ascension"}}
//
// with a saved record per content holding the character id of the dragon
// placed in it ("" for an empty slot):
//
//     {"_timeCreated": <ms>, "_timeModified": <ms>, "_upgradeableId": "mg01_character_green_01"}
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/SavedData.h"
#include "idle/StaticData.h"

namespace Ticwork {
class ISerializer;
}

namespace Ticwork::Cindervale {

class ISlotData : public virtual IEntityData, public ISavedDataProvider {
public:
    virtual int32_t index() const = 0;
    // "Ascension" (green) or "Royal", compared exactly.
    virtual const std::string& dragonType() const = 0;
};
ENGINE_INTERFACE(ISlotData, IEntityData, ISavedDataProvider);

class ISlotSavedData : public virtual ISavedData {
public:
    virtual const std::string& upgradeableIdInSlot() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void SetUpgradeableId(const std::string& upgradeableId) = 0;
};
ENGINE_INTERFACE(ISlotSavedData, ISavedData);

class SlotSavedData : public BaseSavedData, public virtual ISlotSavedData {
public:
    // For the serializer, which reads into empty instances.
    SlotSavedData() = default;
    SlotSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    const std::string& upgradeableIdInSlot() const override { return _upgradeableId; }
    // Nothing.
    void Activate() override {}
    // The id "", then the stored record is deleted.
    void Deactivate() override;
    // The id, then Save().
    void SetUpgradeableId(const std::string& upgradeableId) override;
    // The id "", then Save().
    void Reset() override;

private:
    std::string _upgradeableId;
    ENGINE_JSON_FIELDS(SlotSavedData, BaseSavedData, _upgradeableId)
    TICWORK_SAVED_DATA(SlotSavedData)
};
ENGINE_CLASS(SlotSavedData, BaseSavedData, ISlotSavedData);

class ISlot : public virtual IEntityController {
public:
    virtual std::shared_ptr<ISlotData> slotData() const = 0;
    virtual std::shared_ptr<ISlotSavedData> slotSavedData() const = 0;
    // A dragon is saved in the slot.
    virtual bool isActive() const = 0;
    // The saved character id.
    virtual std::string upgradeableId() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};
ENGINE_INTERFACE(ISlot, IEntityController);

class Slot : public virtual ISlot {
public:
    Slot(std::string instanceId, std::shared_ptr<ISlotData> slotData, std::shared_ptr<ISlotSavedData> slotSavedData)
        : _instanceId(std::move(instanceId)), _slotData(std::move(slotData)), _slotSavedData(std::move(slotSavedData)) {}

    std::string staticDataId() const override { return _slotData ? _slotData->id() : _instanceId; }
    std::string instanceId() const override { return _instanceId; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<ISlotData> slotData() const override { return _slotData; }
    std::shared_ptr<ISlotSavedData> slotSavedData() const override { return _slotSavedData; }
    bool isActive() const override { return !upgradeableId().empty(); }
    std::string upgradeableId() const override {
        return _slotSavedData ? _slotSavedData->upgradeableIdInSlot() : std::string();
    }
    void Activate() override {}
    void Deactivate() override {}

private:
    std::string _instanceId;
    std::shared_ptr<ISlotData> _slotData;
    std::shared_ptr<ISlotSavedData> _slotSavedData;
};
ENGINE_CLASS(Slot, ISlot);

class SlotData : public virtual ISlotData {
public:
    SlotData() = default;
    SlotData(std::string id, int32_t index, std::string dragonType)
        : _id(std::move(id)), _index(index), _dragonType(std::move(dragonType)) {}

    const std::string& id() const override { return _id; }
    // Slot records are kept per content.
    bool isContentSpecific() const override { return true; }
    int32_t index() const override { return _index; }
    const std::string& dragonType() const override { return _dragonType; }

    // A new SlotSavedData.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // Not supported: throws NotImplementedException.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId, std::shared_ptr<ISerializer> serializer);
    // A Slot with its saved record (loaded or created). Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    int32_t _index = 0;
    std::string _dragonType;
    ENGINE_JSON_BASE(SlotData, _id, _index, _dragonType)
};
ENGINE_CLASS(SlotData, ISlotData);

class SlotDataAsset final : public StaticDataAsset<SlotData, SlotData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(SlotDataAsset);

} // namespace Ticwork::Cindervale
