/*
 * Turns authored boost records into live boosts and the saved records behind them. CreateEntity
 * resolves the categories of the modifier records, asks the saved-data manager for the record
 * saved under the boost's id, and builds the entity from both plus the services in the container.
 * The timed kind follows the same steps with its own saved-record and entity types. The
 * registrations at the end tie the asset classes to the database array.
 */
#include "economy/BoostData.h"

#include "economy/Boost.h"
#include "economy/BoostSavedData.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TimerService.h"

namespace Ticwork {

BoostData::BoostData(std::string id, std::vector<std::shared_ptr<ModifierData>> modifierDatas, bool isContentSpecific)
    : _id(std::move(id)), _modifierDatas(std::move(modifierDatas)), _isContentSpecific(isContentSpecific) {}

const ModifierDataList& BoostData::modifierDatas() const {
    return ModifierDataArray::View(_modifierDatas, _modifierDataView);
}

std::shared_ptr<ISavedData> BoostData::CreateSavedData(const std::string& savedId,
                                                       const IDependencyContainer& container) {
    return std::make_shared<BoostSavedData>(savedId, container);
}

std::shared_ptr<ISavedData> BoostData::CreateSavedData(const std::string& savedId,
                                                       std::shared_ptr<ISerializer> serializer) {
    (void)savedId;
    (void)serializer;
    throw NotImplementedException("Boost saved records are made through the saved-data manager.");
}

void BoostData::InitializeModifierData(IStaticDataManager& staticDataManager) {
    InitializeModifierDatas(modifierDatas(), staticDataManager);
}

Engine::Task<std::shared_ptr<IEntityController>> BoostData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Done before the entity exists, so a boost is not handed out with unresolved categories. The
    // container must supply the static-data and saved-data managers, as both are used at once.
    InitializeModifierData(*container->Resolve<IStaticDataManager>());
    std::shared_ptr<IBoostData> self = SharedAs<IBoostData>();
    auto savedData = container->Resolve<ISavedDataManager>()->GetSavedData<IBoostSavedData>(_id, self);
    co_return std::make_shared<Boost>(_id, self, savedData, container->Resolve<IEventManager>());
}

void BoostData::DeclareGuidReferences(GuidReferences& references) const {
    // The timed record inherits this unchanged: the fields it adds are plain numbers.
    DeclareModifierDataReferences("_modifierDatas", _modifierDatas, references);
}

std::shared_ptr<ISavedData> TimedBoostData::CreateSavedData(const std::string& savedId,
                                                            const IDependencyContainer& container) {
    // The type matters: TimedBoost casts its saved record to TimedBoostSavedData and stays
    // inactive when the cast fails.
    return std::make_shared<TimedBoostSavedData>(savedId, container);
}

Engine::Task<std::shared_ptr<IEntityController>> TimedBoostData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    InitializeModifierData(*container->Resolve<IStaticDataManager>());
    std::shared_ptr<IBoostData> self = SharedAs<IBoostData>();
    auto savedData = container->Resolve<ISavedDataManager>()->GetSavedData<IBoostSavedData>(id(), self);
    // The boost is returned without a timer. Its Initialize() has to run later, or a boost that
    // was still running when loaded ends without a toggle command.
    co_return std::make_shared<TimedBoost>(id(), self, savedData, container->Resolve<IEventManager>(),
                                           container->Resolve<ITimerService>());
}

// The array name and the asset class names match the key and the "type" values in the authored
// data, so renaming one means changing the data too.
TICWORK_STATIC_DATA_ARRAY(IBoostData, "_boostData");
TICWORK_STATIC_DATA_ASSET(BoostDataAsset);
TICWORK_STATIC_DATA_ASSET(TimedBoostDataAsset);

} // namespace Ticwork
