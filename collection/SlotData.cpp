/*
 * Implements a slot's saved record and builds the slot entity from its static data. CreateEntity
 * asks the saved data manager for the record and passes it to a Slot, which reads the dragon's id
 * from it.
 */
#include "collection/SlotData.h"

#include "idle/Exceptions.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork::Cindervale {

void SlotSavedData::Deactivate() {
    _upgradeableId.clear();
    Delete();
}

void SlotSavedData::SetUpgradeableId(const std::string& upgradeableId) {
    _upgradeableId = upgradeableId;
    Save();
}

// Unlike Deactivate, this keeps a stored record, with an empty id.
void SlotSavedData::Reset() {
    _upgradeableId.clear();
    Save();
}

std::shared_ptr<ISavedData> SlotData::CreateSavedData(const std::string& savedId,
                                                      const IDependencyContainer& container) {
    return std::make_shared<SlotSavedData>(savedId, container);
}

std::shared_ptr<ISavedData> SlotData::CreateSavedData(const std::string&, std::shared_ptr<ISerializer>) {
    throw NotImplementedException("[SlotData][CreateSavedData] A slot's saved record is made through the container.");
}

Engine::Task<std::shared_ptr<IEntityController>> SlotData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<ISlotData> self = SharedAs<ISlotData>();
    // Stays null when no saved data manager is bound; the Slot then reports an empty id and counts
    // as inactive.
    std::shared_ptr<ISlotSavedData> saved;
    if (container && container->IsBound<ISavedDataManager>())
        saved = container->Resolve<ISavedDataManager>()->GetSavedData<ISlotSavedData>(_id, self);
    return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(std::make_shared<Slot>(_id, self, saved));
}

TICWORK_STATIC_DATA_ARRAY(SlotData, "_slotData");
TICWORK_STATIC_DATA_ASSET(SlotDataAsset);

} // namespace Ticwork::Cindervale
