/*
 * Creates the reward entity from its record, reports the reward ids the record refers to, and
 * registers the record type and its asset.
 */
#include "progression/AscensionRewardData.h"

#include "idle/Exceptions.h"
#include "idle/StaticDataRegistration.h"
#include "progression/rewards/AscensionReward.h"

namespace Ticwork {

Engine::Task<std::shared_ptr<IEntityController>> AscensionRewardData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // The entity shares ownership of this record.
    return AscensionReward::Build(SharedAs<AscensionRewardData>(), std::move(container));
}

void AscensionRewardData::DeclareGuidReferences(GuidReferences& references) const {
    // One entry is added per group, under its index: the second group is reported as
    // "_ascensionRewardGroups[1]._rewardIds".
    const GuidReferenceAttribute rewards({Engine::Types::Of<IRewardData>()});
    for (size_t i = 0; i < _ascensionRewardGroups.size(); ++i)
        references.Add("_ascensionRewardGroups[" + std::to_string(i) + "]._rewardIds",
                       _ascensionRewardGroups[i].rewardIds(), rewards);
}

TICWORK_STATIC_DATA_ARRAY(AscensionRewardData, "_ascensionRewardData");
TICWORK_STATIC_DATA_ASSET(AscensionRewardDataAsset);

} // namespace Ticwork
