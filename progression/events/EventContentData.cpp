/*
 * Builds an event content from its record and keeps the player's place in the milestone chain.
 * CreateEntity loads the child entities, fetches the saved record and the event settings and hands
 * them over in one parameter struct. The saved record's index then tells which milestone is
 * active; CompleteMilestone moves it on and Reset sets it back.
 */
#include "progression/events/EventContentData.h"

#include <limits>

#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "progression/events/EventContent.h"

namespace Ticwork {

std::shared_ptr<ISavedData> EventContentData::CreateSavedData(const std::string& savedId,
                                                              const IDependencyContainer& container) {
    return std::make_shared<EventContentSavedData>(savedId, container);
}

Engine::Task<std::shared_ptr<IEntityController>> EventContentData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Kept alive while the children load, should the store let go.
    std::shared_ptr<IEventContentData> self = SharedAs<IEventContentData>();
    std::shared_ptr<ILoaderService> loader = container->Resolve<ILoaderService>();
    EventContentParameters parameters;
    // The loads run one after the other: the milestones are not requested until the collectors are
    // there.
    parameters.collectorEntities =
        co_await loader->LoadAllEntities<ICollectorEntity, ICollectorEntityData>(collectorEntityIds());
    parameters.milestones = co_await loader->LoadAllEntities<IMilestone, IMilestoneData>(_milestoneDataIds);
    parameters.instanceId = id();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.entityCache = container->Resolve<IEntityCache>();
    parameters.contentData = self;
    parameters.eventContentData = self;
    // The same saved object fills the base and the event parameter, so both classes work on one
    // record.
    std::shared_ptr<IEventContentSavedData> saved =
        container->Resolve<ISavedDataManager>()->GetSavedData<IEventContentSavedData>(id(), self);
    parameters.contentSavedData = saved;
    parameters.eventContentSavedData = saved;
    // An event content without settings still plays; its milestones then
    // cannot complete (each attempt is logged).
    if (!container->IsBound<IEventContentService>()) {
        TicworkLog::LogException(DataNotFoundException("Could not find EventSettings for " + id()));
    } else {
        // GetEventSettings throws for an id without settings. Caught here, the content is still
        // built, with eventSettings left null.
        try {
            parameters.eventSettings = container->Resolve<IEventContentService>()->GetEventSettings(id());
        } catch (const std::exception& exception) {
            TicworkLog::LogException(exception);
        }
    }
    co_return std::make_shared<EventContent>(std::move(parameters));
}

void EventContentData::DeclareGuidReferences(GuidReferences& references) const {
    ContentData::DeclareGuidReferences(references);
    references.Add("_milestoneDataIds", _milestoneDataIds,
                   GuidReferenceAttribute({Engine::Types::Of<IMilestoneData>()}));
}

void EventContentSavedData::CompleteMilestone() {
    // Stops at the largest 32-bit value, since signed overflow is undefined. The milestone count
    // is not checked here: with two milestones the index goes 0, 1, 2, and 2 means none is left.
    if (_milestoneIndex < std::numeric_limits<int32_t>::max())
        ++_milestoneIndex;
    Save();
}

void EventContentSavedData::Reset() {
    // Must come before the base reset, whose save would otherwise write the old index.
    _milestoneIndex = 0;
    ContentSavedData::Reset();
}

TICWORK_STATIC_DATA_ASSET(EventContentDataAsset);

} // namespace Ticwork
