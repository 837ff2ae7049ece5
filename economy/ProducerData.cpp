/*
 * Turns authored producer records into live generator and collector entities and tells the
 * validator which ids those records name. An entity record's CreateEntity looks up its data and
 * balance records, gets the saved data, awaits the characters and hands everything to the new
 * entity in a parameters object. Generators additionally load a unit target sequence and have the
 * categories of their modifier records resolved before the entity is built. The balance records
 * also define how they are copied: a copy gets a new id and its own modifier records. The
 * registrations at the end tie the record types to their array keys.
 */
#include "economy/ProducerData.h"

#include "economy/CollectorEntity.h"
#include "economy/GeneratorEntity.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/ProducerSavedData.h"
#include "engine/core/Guid.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TimerService.h"
#include "idle/TimerUtil.h"

namespace Ticwork {

namespace {

// Clones the records instead of sharing the pointers, so initializing a copy's records does not
// touch the source. Null entries stay in place and keep the positions: [A, null, B] becomes [A',
// null, B']. A category that is already resolved is shared by both, since it is held through a
// shared pointer.
ModifierDataArray::Authored CopyRecords(const ModifierDataArray::Authored& records) {
    ModifierDataArray::Authored copies;
    copies.reserve(records.size());
    for (const std::shared_ptr<ModifierData>& record : records)
        copies.push_back(record ? std::make_shared<ModifierData>(*record) : nullptr);
    return copies;
}

void DeclareRequirementReferences(const std::string& field, const UpgradeableCurrencyRequirements& requirements,
                                  GuidReferences& references) {
    const GuidReferenceAttribute upgradeable({Engine::Types::Of<IUpgradeableCurrencyData>()});
    // The index is part of the field path so that a report can point to the exact entry. The first
    // buy requirement, for example, is declared as
    // _upgradeableCurrencyBuyRequirements[0]._upgradeableCurrencyId.
    for (size_t i = 0; i < requirements.size(); ++i)
        references.Add(field + "[" + std::to_string(i) + "]._upgradeableCurrencyId",
                       requirements[i].upgradeableCurrencyId(), upgradeable);
}

} // namespace

// ---- data records ----

void BaseCollectorData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_associatedCharacterIds", _associatedCharacterIds,
                   GuidReferenceAttribute({Engine::Types::Of<ICharacterData>()}));
    // These ids must name upgradeable currencies; the balance records below accept the wider
    // ICurrencyData for their own currency ids.
    references.Add("_associatedCurrencyIds", _associatedCurrencyIds,
                   GuidReferenceAttribute({Engine::Types::Of<IUpgradeableCurrencyData>()}));
}

// ---- balance records ----

BaseCollectorBalanceData::BaseCollectorBalanceData() : _id(Engine::Guid::NewText()) {}

// Takes the id exactly as given and creates none, unlike the default constructor. A caller that
// wants a fresh id has to put it into the values first.
BaseCollectorBalanceData::BaseCollectorBalanceData(BaseCollectorBalanceValues values)
    : _id(std::move(values.id)),
      _costToBuy(values.costToBuy),
      _buyCurrencyId(std::move(values.buyCurrencyId)),
      _upgradeableCurrencyBuyRequirements(std::move(values.upgradeableCurrencyBuyRequirements)),
      _basePayout(values.basePayout),
      _baseDurationInSeconds(values.baseDurationInSeconds),
      _payoutCurrencyId(std::move(values.payoutCurrencyId)) {}

// A copy is a new record: it receives a new id, while the authored values are taken over. Copying
// must therefore not be used where the identity of the record has to survive. A field added to the
// class has to be added to this list too, or copies will silently hold its default.
BaseCollectorBalanceData::BaseCollectorBalanceData(const BaseCollectorBalanceData& other)
    : IStaticData(),
      IBaseCollectorBalanceData(),
      _id(Engine::Guid::NewText()),
      _costToBuy(other._costToBuy),
      _buyCurrencyId(other._buyCurrencyId),
      _upgradeableCurrencyBuyRequirements(other._upgradeableCurrencyBuyRequirements),
      _basePayout(other._basePayout),
      _baseDurationInSeconds(other._baseDurationInSeconds),
      _payoutCurrencyId(other._payoutCurrencyId) {}

int64_t BaseCollectorBalanceData::baseDuration() const {
    // The duration is authored in seconds but exposed in milliseconds, so the two must not be
    // mixed in calculations.
    return TimerUtil::SecondsToMilliseconds(_baseDurationInSeconds);
}

void BaseCollectorBalanceData::DeclareGuidReferences(GuidReferences& references) const {
    const GuidReferenceAttribute currency({Engine::Types::Of<ICurrencyData>()});
    references.Add("_buyCurrencyId", _buyCurrencyId, currency);
    DeclareRequirementReferences("_upgradeableCurrencyBuyRequirements", _upgradeableCurrencyBuyRequirements,
                                 references);
    references.Add("_payoutCurrencyId", _payoutCurrencyId, currency);
}

namespace {

// Prepares the base values of a default generator balance record. The id has to be made here
// because the constructor that takes values does not create one, and the duration is set to 0
// explicitly so that it does not depend on the default of the values struct.
BaseCollectorBalanceValues NewGeneratorBalanceValues() {
    BaseCollectorBalanceValues values;
    values.id = Engine::Guid::NewText();
    values.baseDurationInSeconds = 0;
    return values;
}

} // namespace

GeneratorBalanceData::GeneratorBalanceData() : BaseCollectorBalanceData(NewGeneratorBalanceValues()) {}

GeneratorBalanceData::GeneratorBalanceData(BaseCollectorBalanceValues base, GeneratorBalanceValues generator)
    : BaseCollectorBalanceData(std::move(base)),
      _modifierDatas(std::move(generator.modifierDatas)),
      _costToAutomate(generator.costToAutomate),
      _automateCurrencyId(std::move(generator.automateCurrencyId)),
      _upgradeableCurrencyAutomationRequirements(std::move(generator.upgradeableCurrencyAutomationRequirements)),
      _baseGeneratorUnitCost(generator.baseGeneratorUnitCost),
      _generatorUnitCurrencyId(std::move(generator.generatorUnitCurrencyId)),
      _rampingCoefficient(generator.rampingCoefficient) {}

// The base copy constructor supplies the new id and the modifier records are cloned.
// _modifierDataView is left out on purpose of this list: it points to the records of the source,
// and the copy has to build its own from its clones when modifierDatas is called.
GeneratorBalanceData::GeneratorBalanceData(const GeneratorBalanceData& other)
    : IStaticData(),
      IBaseCollectorBalanceData(),
      IModifierDataCollection(),
      IGeneratorBalanceData(),
      BaseCollectorBalanceData(other),
      _modifierDatas(CopyRecords(other._modifierDatas)),
      _costToAutomate(other._costToAutomate),
      _automateCurrencyId(other._automateCurrencyId),
      _upgradeableCurrencyAutomationRequirements(other._upgradeableCurrencyAutomationRequirements),
      _baseGeneratorUnitCost(other._baseGeneratorUnitCost),
      _generatorUnitCurrencyId(other._generatorUnitCurrencyId),
      _rampingCoefficient(other._rampingCoefficient) {
    // Copied under a test so that an absent former array stays absent in the copy instead of
    // turning into an empty one.
    if (other._generatorUnitTargetModifierDatas)
        _generatorUnitTargetModifierDatas = CopyRecords(*other._generatorUnitTargetModifierDatas);
}

// The two arrays are alternatives and are not merged. With the current key [B] and the former key
// [A] the result is [B]; with the current key [null] the view is empty, so the result is [A]. Both
// cases fill the same _modifierDataView, so the returned reference lives as long as this record
// and its contents may change with a later call.
const ModifierDataList& GeneratorBalanceData::modifierDatas() const {
    // Records authored under the former key count while the current key holds none.
    if (ModifierDataArray::View(_modifierDatas, _modifierDataView).empty() && _generatorUnitTargetModifierDatas)
        return ModifierDataArray::View(*_generatorUnitTargetModifierDatas, _modifierDataView);
    // The call to View in the condition above has already filled this member, so that call must
    // stay even if the condition is rearranged. The result is empty when neither key holds a
    // usable record.
    return _modifierDataView;
}

void GeneratorBalanceData::DeclareGuidReferences(GuidReferences& references) const {
    BaseCollectorBalanceData::DeclareGuidReferences(references);
    const GuidReferenceAttribute currency({Engine::Types::Of<ICurrencyData>()});
    // Both modifier arrays are declared, this one and the former one below, even when
    // modifierDatas would use just one of them. Bad ids in the unused array are thus still visible
    // to the validator.
    DeclareModifierDataReferences("_modifierDatas", _modifierDatas, references);
    references.Add("_automateCurrencyId", _automateCurrencyId, currency);
    DeclareRequirementReferences("_upgradeableCurrencyAutomationRequirements",
                                 _upgradeableCurrencyAutomationRequirements, references);
    references.Add("_generatorUnitCurrencyId", _generatorUnitCurrencyId, currency);
    if (_generatorUnitTargetModifierDatas)
        DeclareModifierDataReferences(FORMER_MODIFIER_DATAS_KEY, *_generatorUnitTargetModifierDatas, references);
}

int64_t CollectorBalanceData::initialDuration() const {
    // Authored in seconds and returned in milliseconds, like baseDuration.
    return TimerUtil::SecondsToMilliseconds(_initialDurationInSeconds);
}

// ---- entity records ----

BaseCollectorEntityData::BaseCollectorEntityData() : _id(Engine::Guid::NewText()) {}

// A null data record gives an empty list, just as a record without ids does, so the CreateEntity
// methods can pass on their lookup result unchecked. Both pointers are taken by value: the
// coroutine keeps its own copies, which hold the loader and the id list alive while the load is
// pending.
Engine::Task<CharacterList> BaseCollectorEntityData::LoadCharacters(std::shared_ptr<ILoaderService> loader,
                                                                    std::shared_ptr<IBaseCollectorData> data) {
    // Without ids there is nothing to ask the store for (and no warning about
    // a content that has no characters at all).
    if (!data || data->associatedCharacterIds().empty())
        co_return CharacterList();
    co_return co_await loader->LoadAllEntities<ICharacter, ICharacterData>(data->associatedCharacterIds());
}

std::shared_ptr<ISavedData> GeneratorEntityData::CreateSavedData(const std::string& savedId,
                                                                 const IDependencyContainer& container) {
    return std::make_shared<GeneratorEntitySavedData>(savedId, container);
}

// Gives the modifier records their categories. It belongs before the construction of the entity,
// because ModifierData stores just the category id until it is initialized.
void GeneratorEntityData::InitializeModifierData(IStaticDataManager& staticDataManager,
                                                 const ModifierDataList& modifierDatas) {
    InitializeModifierDatas(modifierDatas, staticDataManager);
}

// Builds the generator in stages: static records first, then the target sequence, the saved data,
// the characters and the modifier categories, and the entity last. The two awaits are points where
// other work may run before this continues, so the entity is not available when the call returns
// its task.
Engine::Task<std::shared_ptr<IEntityController>> GeneratorEntityData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    auto loader = container->Resolve<ILoaderService>();
    auto staticDataManager = container->Resolve<IStaticDataManager>();

    auto generatorData = staticDataManager->GetData<IGeneratorData>(_generatorDataId);
    auto balanceData = staticDataManager->GetData<IGeneratorBalanceData>(_generatorBalanceId);

    auto sequence = co_await loader->LoadEntity<IGeneratorUnitTargetSequence, IGeneratorUnitTargetSequenceData>(
        _generatorUnitTargetSequenceId);

    // The record passes itself on as a shared pointer, to the saved data lookup and to the entity
    // parameters. It must therefore be owned by a shared pointer itself.
    std::shared_ptr<IGeneratorEntityData> self = SharedAs<IGeneratorEntityData>();
    auto savedData =
        container->Resolve<ISavedDataManager>()->GetSavedData<IGeneratorEntitySavedData>(id(), self);

    CharacterList characters = co_await LoadCharacters(loader, generatorData);

    // A null balance record skips just this step and is still handed on below. Going through
    // modifierDatas means that records from the former key get their categories as well, and that
    // null entries are already gone.
    if (balanceData)
        InitializeModifierData(*staticDataManager, balanceData->modifierDatas());

    GeneratorEntityParameters parameters;
    // The entity carries the id of its record, the same id under which its saved data was
    // requested above.
    parameters.instanceId = id();
    parameters.SetGeneratorData(generatorData);
    parameters.SetGeneratorBalanceData(balanceData);
    parameters.baseCollectorEntityData = self;
    parameters.baseCollectorEntitySavedData = savedData;
    // The list is moved because the local is not needed again; read nothing from characters after
    // this line. The same holds for the sequence.
    parameters.characters = std::move(characters);
    parameters.generatorUnitTargetSequence = std::move(sequence);
    parameters.economy = container->Resolve<IEconomy>();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.currencyManager = container->Resolve<ICurrencyManager>();
    parameters.timerService = container->Resolve<ITimerService>();

    // The pointer is declared with the interface type so that it matches the result type of the
    // task.
    std::shared_ptr<IEntityController> generator = std::make_shared<GeneratorEntity>(std::move(parameters));
    co_return generator;
}

// The types declared here mirror those that CreateEntity requests for the same ids. Change both
// together, or the validator will check for something other than what is loaded.
void GeneratorEntityData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_generatorDataId", _generatorDataId, GuidReferenceAttribute({Engine::Types::Of<IGeneratorData>()}));
    references.Add("_generatorBalanceId", _generatorBalanceId,
                   GuidReferenceAttribute({Engine::Types::Of<IGeneratorBalanceData>()}));
    references.Add("_generatorUnitTargetSequenceId", _generatorUnitTargetSequenceId,
                   GuidReferenceAttribute({Engine::Types::Of<IGeneratorUnitTargetSequenceData>()}));
}

std::shared_ptr<ISavedData> CollectorEntityData::CreateSavedData(const std::string& savedId,
                                                                 const IDependencyContainer& container) {
    return std::make_shared<CollectorEntitySavedData>(savedId, container);
}

// Follows the same path as the generator version but has no target sequence and no modifier
// records to initialize. Its single await is the loading of the characters, so the saved data is
// fetched before the first suspension.
Engine::Task<std::shared_ptr<IEntityController>> CollectorEntityData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    auto loader = container->Resolve<ILoaderService>();
    auto staticDataManager = container->Resolve<IStaticDataManager>();

    auto collectorData = staticDataManager->GetData<ICollectorData>(_collectorDataId);
    auto balanceData = staticDataManager->GetData<ICollectorBalanceData>(_collectorBalanceId);

    std::shared_ptr<ICollectorEntityData> self = SharedAs<ICollectorEntityData>();
    auto savedData =
        container->Resolve<ISavedDataManager>()->GetSavedData<ICollectorEntitySavedData>(id(), self);

    // A null collectorData is accepted here and gives an empty character list.
    CharacterList characters = co_await LoadCharacters(loader, collectorData);

    // Collector and generator parameters are filled separately, so a service added to one of them
    // has to be added to the other by hand if both entities need it.
    CollectorEntityParameters parameters;
    parameters.instanceId = id();
    parameters.SetCollectorData(collectorData);
    parameters.SetCollectorBalanceData(balanceData);
    parameters.baseCollectorEntityData = self;
    parameters.baseCollectorEntitySavedData = savedData;
    parameters.characters = std::move(characters);
    parameters.economy = container->Resolve<IEconomy>();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.currencyManager = container->Resolve<ICurrencyManager>();
    parameters.timerService = container->Resolve<ITimerService>();

    std::shared_ptr<IEntityController> collector = std::make_shared<CollectorEntity>(std::move(parameters));
    co_return collector;
}

// As with generators, these types have to agree with the lookups in CreateEntity.
void CollectorEntityData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_collectorDataId", _collectorDataId, GuidReferenceAttribute({Engine::Types::Of<ICollectorData>()}));
    references.Add("_collectorBalanceId", _collectorBalanceId,
                   GuidReferenceAttribute({Engine::Types::Of<ICollectorBalanceData>()}));
}

// The quoted names are the keys of the record arrays and have to match the authored data.
// Generators and collectors use separate arrays for their entity, data and balance records.
TICWORK_STATIC_DATA_ARRAY(IGeneratorEntityData, "_generatorEntityData");
TICWORK_STATIC_DATA_ARRAY(IGeneratorData, "_generatorData");
TICWORK_STATIC_DATA_ARRAY(ICollectorEntityData, "_collectorEntityData");
TICWORK_STATIC_DATA_ARRAY(ICollectorData, "_collectorData");
TICWORK_STATIC_DATA_ARRAY(IGeneratorBalanceData, "_generatorBalanceData");
TICWORK_STATIC_DATA_ARRAY(ICollectorBalanceData, "_collectorBalanceData");
// Six asset types follow, one for each of the record arrays above; a new record kind would need a
// line in both groups.
TICWORK_STATIC_DATA_ASSET(GeneratorDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectorDataAsset);
TICWORK_STATIC_DATA_ASSET(GeneratorBalanceDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectorBalanceDataAsset);
TICWORK_STATIC_DATA_ASSET(GeneratorEntityDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectorEntityDataAsset);

} // namespace Ticwork
