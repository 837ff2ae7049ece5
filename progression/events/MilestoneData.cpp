/*
 * Turns a milestone record into a running Milestone and keeps its counted amount. CreateEntity
 * gathers the saved record and managers from the container, and the saved record writes itself out
 * through Save after each change.
 */
#include "progression/events/MilestoneData.h"

#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "progression/events/Milestone.h"

namespace Ticwork {

std::shared_ptr<ISavedData> MilestoneData::CreateSavedData(const std::string& savedId,
                                                           const IDependencyContainer& container) {
    return std::make_shared<MilestoneSavedData>(savedId, container);
}

Engine::Task<std::shared_ptr<IEntityController>> MilestoneData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;
    // Failure comes back as a failed task, not as a throw from this call. Both managers are
    // checked up front because they are resolved without a further test below.
    if (!container || !container->IsBound<ISavedDataManager>() || !container->IsBound<IEventManager>())
        return EntityTask::FromException(std::make_exception_ptr(DataException(
            "[MilestoneData][Create] <b>" + _id + "</b>: the container lacks the saved-data or event manager.")));
    std::shared_ptr<IMilestoneData> self = SharedAs<IMilestoneData>();
    MilestoneParameters parameters;
    parameters.instanceId = _id;
    parameters.milestoneData = self;
    // Looked up under the record's own id, with the record itself passed along.
    parameters.milestoneSavedData =
        container->Resolve<ISavedDataManager>()->GetSavedData<IMilestoneSavedData, IMilestoneData>(_id, self);
    parameters.eventManager = container->Resolve<IEventManager>();
    // The currency manager is optional: without it the milestone is still created, but it finds no
    // currency and so never subscribes to gains.
    if (container->IsBound<ICurrencyManager>())
        parameters.currencyManager = container->Resolve<ICurrencyManager>();
    std::shared_ptr<IEntityController> milestone = std::make_shared<Milestone>(std::move(parameters));
    return EntityTask::FromResult(std::move(milestone));
}

void MilestoneData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_currencyId", _currencyId, GuidReferenceAttribute({Engine::Types::Of<ICurrencyData>()}));
}

void MilestoneSavedData::Progress(double amount) {
    // Adds to the total and does not replace it: 30 followed by 20 leaves 50.
    _progress += amount;
    Save();
}

void MilestoneSavedData::Reset() {
    _progress = 0;
    Save();
}

TICWORK_STATIC_DATA_ARRAY(IMilestoneData, "_milestoneData");
TICWORK_STATIC_DATA_ASSET(MilestoneDataAsset);

} // namespace Ticwork
