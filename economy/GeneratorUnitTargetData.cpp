/*
 * Supplies the behaviour behind the authored unit target records and their sequences. A sequence
 * record resolves its target ids through the static data manager and builds the runtime sequence
 * from the records found. Both record kinds also declare which ids point to other records, and the
 * registrations at the end tie them to their database arrays.
 */
#include "economy/GeneratorUnitTargetData.h"

#include "economy/GeneratorUnitTargetSequence.h"
#include "engine/core/Guid.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "progression/IRewardData.h"

namespace Ticwork {

GeneratorUnitTargetData::GeneratorUnitTargetData() : _id(Engine::Guid::NewText()) {}

// Members are listed by hand because the id must not be copied; a field added later has to be
// added here too, or copies lose its value.
GeneratorUnitTargetData::GeneratorUnitTargetData(const GeneratorUnitTargetData& other)
    : IStaticData(),
      IGeneratorUnitTargetData(),
      _id(Engine::Guid::NewText()),
      _generatorUnitAmount(other._generatorUnitAmount),
      _rewardId(other._rewardId) {}

void GeneratorUnitTargetData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_rewardId", _rewardId, GuidReferenceAttribute({Engine::Types::Of<IRewardData>()}));
}

Engine::Task<std::shared_ptr<IEntityController>> GeneratorUnitTargetSequenceData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    auto staticDataManager = container->Resolve<IStaticDataManager>();
    GeneratorUnitTargetSequenceParameters parameters;
    parameters.instanceId = _id;
    parameters.generatorUnitTargetSequenceData = SharedAs<IGeneratorUnitTargetSequenceData>();
    // With an empty id list no lookup is made and the parameter keeps its default.
    if (!_generatorUnitTargetIds.empty())
        parameters.unitTargetsData =
            staticDataManager->GetDataForIds<IGeneratorUnitTargetData>(_generatorUnitTargetIds);
    co_return std::make_shared<GeneratorUnitTargetSequence>(std::move(parameters));
}

void GeneratorUnitTargetSequenceData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_generatorUnitTargetIds", _generatorUnitTargetIds,
                   GuidReferenceAttribute({Engine::Types::Of<IGeneratorUnitTargetData>()}));
}

// The array names must match the keys used in the authored database.
TICWORK_STATIC_DATA_ARRAY(IGeneratorUnitTargetSequenceData, "_generatorUnitTargetSequenceData");
TICWORK_STATIC_DATA_ARRAY(IGeneratorUnitTargetData, "_generatorUnitTargetData");
TICWORK_STATIC_DATA_ASSET(GeneratorUnitTargetDataAsset);
TICWORK_STATIC_DATA_ASSET(GeneratorUnitTargetSequenceDataAsset);

} // namespace Ticwork
