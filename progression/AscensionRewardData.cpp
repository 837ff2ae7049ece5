#include "progression/AscensionRewardData.h"

#include "idle/Exceptions.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

AscensionRewardData::EntityBuilder& AscensionRewardData::Builder() {
    static EntityBuilder builder;
    return builder;
}

void AscensionRewardData::SetEntityBuilder(EntityBuilder builder) {
    Builder() = std::move(builder);
}

Engine::Task<std::shared_ptr<IEntityController>> AscensionRewardData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    const EntityBuilder& builder = Builder();
    std::shared_ptr<AscensionRewardData> self = SharedAs<AscensionRewardData>();
    if (!builder || !self)
        return Engine::Task<std::shared_ptr<IEntityController>>::FromException(
            std::make_exception_ptr(NotImplementedException(
                "No entity is built for the ascension reward <b>" + _id +
                "</b>: the rewards subsystem has not installed its builder, or the record is not shared.")));
    return builder(std::move(self), std::move(container));
}

void AscensionRewardData::DeclareGuidReferences(GuidReferences& references) const {
    const GuidReferenceAttribute rewards({Engine::Types::Of<IRewardData>()});
    for (size_t i = 0; i < _ascensionRewardGroups.size(); ++i)
        references.Add("_ascensionRewardGroups[" + std::to_string(i) + "]._rewardIds",
                       _ascensionRewardGroups[i].rewardIds(), rewards);
}

TICWORK_STATIC_DATA_ARRAY(AscensionRewardData, "_ascensionRewardData");
TICWORK_STATIC_DATA_ASSET(AscensionRewardDataAsset);

} // namespace Ticwork
