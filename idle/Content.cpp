/*
 * Runs one playable content: it tracks the stage in play and announces each change through pooled
 * bus events. An event is taken from the pool, filled with this content and dispatched; when none
 * can be had, the step goes on without it. The saved record is only read here and is written by
 * the commands sent, so the saved stage id moves once AdvanceStagePlayerEvent is applied. The
 * methods use shared_from_this, so a shared_ptr must already own the object.
 */
#include "idle/Content.h"

#include <algorithm>

#include "economy/IProducerEntities.h"
#include "idle/ContentEvents.h"
#include "idle/Exceptions.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// An event of the bus's pool; null (logged) when its type has no pool.
template <class T>
std::shared_ptr<T> TakeEvent(IEventManager* eventManager, const std::string& contentId) {
    // A null bus and a type without a pool both give a null event and the same log entry, so
    // callers test only the returned pointer.
    std::shared_ptr<T> event = eventManager ? eventManager->Get<T>() : nullptr;
    if (!event)
        TicworkLog::LogException(InvalidOperationException(
            "The content <b>" + contentId + "</b> could not send <b>" + std::string(Engine::Types::Of<T>().Name()) +
            "</b>: the bus has no pool for it."));
    return event;
}

const std::vector<std::string>& NoStageIds() {
    // Static because StageIds hands out a reference that has to outlive the call.
    static const std::vector<std::string> none;
    return none;
}

} // namespace

// Both record classes inherit their interface virtually, so only a dynamic cast can reach them.
// Another implementation becomes null here: staticDataId then falls back to the instance id and
// StageIds to the empty list.
Content::Content(ContentParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _contentData(std::dynamic_pointer_cast<ContentData>(parameters.contentData)),
      _contentSavedData(std::dynamic_pointer_cast<ContentSavedData>(parameters.contentSavedData)),
      _collectorEntities(std::move(parameters.collectorEntities)),
      _eventManager(std::move(parameters.eventManager)),
      _entityCache(parameters.entityCache) {}

std::string Content::staticDataId() const {
    return _contentData ? _contentData->id() : _instanceId;
}

const std::vector<std::string>& Content::StageIds() const {
    return _contentData ? _contentData->stageIds() : NoStageIds();
}

std::string Content::currentStageId() const {
    if (_currentStage)
        return _currentStage->staticDataId();
    if (_contentSavedData && !_contentSavedData->currentStageId().empty())
        return _contentSavedData->currentStageId();
    const std::vector<std::string>& stageIds = StageIds();
    if (!stageIds.empty())
        return stageIds.front();
    TicworkLog::LogException(DataException("This contentData <b>" + staticDataId() + "</b> contains no stageIds."));
    return {};
}

std::string Content::nextStageId() const {
    const std::vector<std::string>& stageIds = StageIds();
    // Leaving here also keeps currentStageId from logging an error about an empty list.
    if (stageIds.size() < 2)
        return {};
    const std::string current = currentStageId();
    // Stops one short of the end so that i + 1 stays in range. With day1, day2, day3, a current
    // day2 gives day3, while day3 or an unlisted id gives an empty string.
    for (size_t i = 0; i + 1 < stageIds.size(); ++i)
        if (stageIds[i] == current)
            return stageIds[i + 1];
    return {};
}

int32_t Content::currentStageIndex() const {
    const std::vector<std::string>& stageIds = StageIds();
    const std::string current = currentStageId();
    auto found = std::find(stageIds.begin(), stageIds.end(), current);
    return found == stageIds.end() ? -1 : static_cast<int32_t>(found - stageIds.begin());
}

void Content::Initialize() {
    // The flag is set by the command's Apply, not here: if the command cannot be taken from its
    // pool, the content still counts as new at the next Initialize.
    if (_contentSavedData && !_contentSavedData->hasStarted()) {
        if (auto newContent = TakeEvent<NewContentPlayerEvent>(_eventManager.get(), staticDataId())) {
            newContent->Initialize(shared_from_this());
            _eventManager->Dispatch(newContent, this);
        }
    }
    for (const std::shared_ptr<ICollectorEntity>& collector : _collectorEntities)
        if (collector)
            collector->Initialize();
    if (auto initialized = TakeEvent<ContentInitializedEvent>(_eventManager.get(), staticDataId())) {
        initialized->SetContent(shared_from_this());
        _eventManager->Dispatch(initialized);
    }
}

// Replaces the current stage without cleaning it up, so a stage in play has to go through EndStage
// first. A null stage still sends the event.
void Content::BeginStage(std::shared_ptr<IStage> stage) {
    _currentStage = std::move(stage);
    if (auto selected = TakeEvent<StageSelectedEvent>(_eventManager.get(), staticDataId())) {
        selected->SetContent(shared_from_this());
        _eventManager->Dispatch(selected, _currentStage);
    }
    if (_currentStage)
        _currentStage->Initialize();
}

void Content::EndStage() {
    if (!_currentStage)
        return;
    // Moved out of the member before Cleanup, so code running during the cleanup sees no current
    // stage and a nested EndStage returns at once.
    std::shared_ptr<IStage> stage = std::move(_currentStage);
    _currentStage.reset();
    stage->Cleanup(_entityCache.lock());
}

void Content::BeginAscension() {
    if (auto start = TakeEvent<AscensionStartEvent>(_eventManager.get(), staticDataId())) {
        start->SetContent(shared_from_this());
        _eventManager->Dispatch(start, this);
    }
    // Completes the ascension in the same call with a score of 0; the stage stays current until
    // EndStage.
    EndAscension(0);
}

void Content::EndAscension(double ascensionScore) {
    if (auto complete = TakeEvent<AscensionCompletePlayerEvent>(_eventManager.get(), staticDataId())) {
        complete->Initialize(shared_from_this(), ascensionScore);
        _eventManager->Dispatch(complete, _currentStage);
    }
}

void Content::AdvanceStage() {
    EndStage();
    if (auto advance = TakeEvent<AdvanceStagePlayerEvent>(_eventManager.get(), staticDataId())) {
        advance->Initialize(shared_from_this());
        _eventManager->Dispatch(advance);
    }
}

void Content::Ascend() {
    throw NotImplementedException("Content.Ascend is not implemented: end the ascension with EndAscension.");
}

void Content::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // Kept alive until the end: the cache may hold the last reference.
    std::shared_ptr<Content> self = shared_from_this();
    EndStage();
    for (const std::shared_ptr<ICollectorEntity>& collector : _collectorEntities) {
        if (!collector)
            continue;
        if (entityCache)
            entityCache->RemoveEntity(collector);
        collector->Cleanup();
    }
    _collectorEntities.clear();
    if (entityCache)
        entityCache->RemoveEntity(self);
}

} // namespace Ticwork
