/*
 * Turns a content record into a running Content and keeps the small saved record that goes with
 * it. CreateEntity loads the collectors, gathers the services and the saved record into
 * ContentParameters and hands them over. Each change to the saved record is followed at once by
 * Save, so no caller has to save it separately.
 */
#include "idle/ContentData.h"

#include "economy/ICurrency.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "idle/Content.h"
#include "idle/Exceptions.h"
#include "idle/IStageData.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

std::shared_ptr<ISavedData> ContentData::CreateSavedData(const std::string& savedId,
                                                         const IDependencyContainer& container) {
    return std::make_shared<ContentSavedData>(savedId, container);
}

Engine::Task<std::shared_ptr<IEntityController>> ContentData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Kept alive while the collectors load, should the store let go.
    std::shared_ptr<IContentData> self = SharedAs<IContentData>();
    std::shared_ptr<ILoaderService> loader = container->Resolve<ILoaderService>();
    ContentParameters parameters;
    // The only point where the coroutine suspends; the container is held by value, so it is still
    // there for the lookups that follow.
    parameters.collectorEntities =
        co_await loader->LoadAllEntities<ICollectorEntity, ICollectorEntityData>(_collectorEntityIds);
    // The record id doubles as the instance id, so a content with id main reports main for both.
    parameters.instanceId = _id;
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.entityCache = container->Resolve<IEntityCache>();
    parameters.contentData = self;
    parameters.contentSavedData =
        container->Resolve<ISavedDataManager>()->GetSavedData<IContentSavedData>(_id, self);
    co_return std::make_shared<Content>(std::move(parameters));
}

void ContentData::DeclareGuidReferences(GuidReferences& references) const {
    // The index goes into the field name so that a bad reference points at its entry, as in
    // _startingCurrencyAmounts[0]._currencyId for the first one.
    for (size_t i = 0; i < _startingCurrencyAmounts.size(); ++i)
        references.Add("_startingCurrencyAmounts[" + std::to_string(i) + "]._currencyId",
                       _startingCurrencyAmounts[i].currencyId(),
                       GuidReferenceAttribute({Engine::Types::Of<ICurrencyData>()}));
    references.Add("_stageIds", _stageIds, GuidReferenceAttribute({Engine::Types::Of<IStageData>()}));
    references.Add("_collectorEntityIds", _collectorEntityIds,
                   GuidReferenceAttribute({Engine::Types::Of<ICollectorEntityData>()}));
}

void ContentSavedData::SetHasStarted(bool hasStarted) {
    _hasStarted = hasStarted;
    Save();
}

void ContentSavedData::SetCurrentStageId(const std::string& currentStageId) {
    _currentStageId = currentStageId;
    Save();
}

int64_t ContentSavedData::lastActiveTimestamp() const {
    throw NotImplementedException("ContentSavedData keeps no last active timestamp: read its timeModified.");
}

void ContentSavedData::SetLastActiveTimestamp(int64_t) {
    throw NotImplementedException("ContentSavedData keeps no last active timestamp: saving it stamps timeModified.");
}

// Clears both fields before a single Save; going through the two setters would save a half-reset
// record in between. Afterwards the next Content.Initialize sends NewContentPlayerEvent again, and
// the stage falls back to the first one listed.
void ContentSavedData::Reset() {
    _hasStarted = false;
    _currentStageId.clear();
    Save();
}

TICWORK_STATIC_DATA_ARRAY(IContentData, StaticDataRegistry::ContentKey);
TICWORK_STATIC_DATA_ASSET(ContentDataAsset);

} // namespace Ticwork
