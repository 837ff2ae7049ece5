/*
 * Builds an event's game content from its data record and walks it through a list of milestones.
 * The data record's CreateEntity loads the milestones, finds the event settings and passes both to
 * the content together with the saved record, whose index says how far the track has come. Stage
 * initialisation puts the milestone at that index in place; its progress events lead to a
 * completion event, and handling that event puts the next one in place with the surplus. The
 * handlers are raw delegates on the event manager, so each subscription is paired with an
 * unsubscription. A small service at the end stores event settings by id and loads them.
 */
#include "game/content/CindervaleEventContent.h"

#include <algorithm>

#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "idle/LoaderService.h"
#include "idle/Main.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"
#include "kernel/Messenger.h"
#include "progression/events/MilestoneExceptions.h"

namespace Ticwork::Cindervale {

namespace {
constexpr const char* kActiveEventMilestoneSet = "ActiveEventMilestoneSet";
}

// ---- record ---------------------------------------------------------------------

CindervaleEventContentData::CindervaleEventContentData(
    std::string id, std::vector<std::string> stageIds, std::vector<CurrencyAmount> startingCurrencyAmounts,
    std::string adWatchBoostId, std::string missingResourcesExchangeRateId, std::string timerTrunkId,
    std::vector<std::string> endGameStageIds, std::vector<std::string> milestoneDataIds,
    std::vector<std::string> collectorEntityIds)
    : CindervaleContentData(std::move(id), std::move(stageIds), std::move(startingCurrencyAmounts),
                            std::move(adWatchBoostId), std::move(missingResourcesExchangeRateId),
                            std::move(timerTrunkId), std::move(endGameStageIds), std::move(collectorEntityIds)),
      _milestoneDataIds(std::move(milestoneDataIds)) {}

std::shared_ptr<ISavedData> CindervaleEventContentData::CreateSavedData(const std::string& savedId,
                                                                        const IDependencyContainer& container) {
    return std::make_shared<CindervaleEventContentSavedData>(savedId, container, 0);
}

// The container is taken by value, so the coroutine frame owns a reference to it across both
// suspensions. A missing main object or saved record of the expected kind does not fail the task;
// the matching parameter is just left null, and the content checks for that later.
Engine::Task<std::shared_ptr<IEntityController>> CindervaleEventContentData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    // Held in the coroutine frame so that this record outlives the awaits below, which read
    // _milestoneDataIds and call CreateParameters on it.
    std::shared_ptr<IContentData> self = SharedAs<IContentData>();
    std::shared_ptr<ILoaderService> loader = container->Resolve<ILoaderService>();
    CindervaleEventContentParameters parameters;
    EventContentParameters& event = parameters.eventContentParameters;
    event.milestones = co_await loader->LoadAllEntities<IMilestone, IMilestoneData>(_milestoneDataIds);
    event.eventContentData = SharedAs<IEventContentData>();
    // The cast gives null when the bound Main is of another class; eventSettings then stays empty
    // and OnMilestoneProgress refuses to complete anything.
    if (container->IsBound<Main>())
        if (auto* main = dynamic_cast<::Cindervale::CindervaleMain*>(container->Resolve<Main>().get()))
            event.eventSettings = main->EventSettings();
    parameters.contentParameters = co_await CreateParameters(container);
    event.eventContentSavedData =
        std::dynamic_pointer_cast<IEventContentSavedData>(parameters.contentParameters.contentSavedData);
    if (container->IsBound<IEngineEventListener>())
        parameters.engineEventListener = container->Resolve<IEngineEventListener>();
    co_return std::make_shared<CindervaleEventContent>(std::move(parameters));
}

// The index has no upper limit here. After the last milestone it equals the number of milestones,
// which is what AreMilestonesCompleted tests for.
void CindervaleEventContentSavedData::CompleteMilestone() {
    ++_milestoneIndex;
    Save();
}

void CindervaleEventContentSavedData::Reset() {
    _milestoneIndex = 0;
    CindervaleContentSavedData::Reset();
}

// ---- content ----------------------------------------------------------------------

CindervaleEventContent::CindervaleEventContent(CindervaleEventContentParameters parameters)
    : CindervaleContent(std::move(parameters.contentParameters)),
      _eventContentData(
          std::dynamic_pointer_cast<CindervaleEventContentData>(parameters.eventContentParameters.eventContentData)),
      _eventContentSavedData(std::dynamic_pointer_cast<CindervaleEventContentSavedData>(
          parameters.eventContentParameters.eventContentSavedData)),
      _eventSettings(std::move(parameters.eventContentParameters.eventSettings)),
      _milestones(std::move(parameters.eventContentParameters.milestones)) {}

// Each delegate is rebuilt from the same object and method, which is how the event manager finds
// the subscription to remove. The progress subscription was made for one milestone, so that
// milestone's pointer is needed as well.
CindervaleEventContent::~CindervaleEventContent() {
    // The bus holds the handlers by address.
    if (const std::shared_ptr<IEventManager>& events = eventManager()) {
        events->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &CindervaleEventContent::OnContentCleared));
        UnsubscribeStage();
        if (_activeMilestone)
            events->Unsubscribe<MilestoneProgressEvent>(
                Engine::MakeDelegate(this, &CindervaleEventContent::OnMilestoneProgress), _activeMilestone.get());
    }
}

// Null both without settings and when the settings are of another class, so callers must check the
// result.
std::shared_ptr<CindervaleEventSettings> CindervaleEventContent::cindervaleEventSettings() const {
    return std::dynamic_pointer_cast<CindervaleEventSettings>(_eventSettings);
}

std::string CindervaleEventContent::eventSettingsId() const {
    return _eventSettings ? _eventSettings->staticDataId() : std::string();
}

// With 3 milestones, index 2 means the last is still running and index 3 means all are done. An
// empty track counts as completed, but a missing saved record does not.
bool CindervaleEventContent::AreMilestonesCompleted() const {
    return _eventContentSavedData &&
           _eventContentSavedData->milestoneIndex() >= static_cast<int32_t>(_milestones.size());
}

// Unsubscribing before subscribing leaves a single subscription even when Initialize runs more
// than once.
void CindervaleEventContent::Initialize() {
    CindervaleContent::Initialize();
    if (const std::shared_ptr<IEventManager>& events = eventManager()) {
        auto handler = Engine::MakeDelegate(this, &CindervaleEventContent::OnContentCleared);
        events->Unsubscribe<ClearContentPlayerEvent>(handler);
        events->Subscribe<ClearContentPlayerEvent>(handler);
    }
}

// Works once per Initialize: the handler removes itself, then stops the active milestone.
void CindervaleEventContent::OnContentCleared(ClearContentPlayerEvent&) {
    if (const std::shared_ptr<IEventManager>& events = eventManager())
        events->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &CindervaleEventContent::OnContentCleared));
    CleanupActiveMilestone();
}

void CindervaleEventContent::UnsubscribeStage() {
    if (const std::shared_ptr<IEventManager>& events = eventManager()) {
        events->Unsubscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &CindervaleEventContent::OnStageBegan));
        events->Unsubscribe<MilestoneCompletedPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleEventContent::OnMilestoneCompleted));
    }
}

// The handlers are in place before the base class begins the stage, so a StageInitializedEvent
// sent during that call is not missed. Old subscriptions go first, so beginning twice without
// EndStage does not double them.
void CindervaleEventContent::BeginStage(std::shared_ptr<IStage> stage) {
    if (const std::shared_ptr<IEventManager>& events = eventManager()) {
        UnsubscribeStage();
        events->Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &CindervaleEventContent::OnStageBegan));
        events->Subscribe<MilestoneCompletedPlayerEvent>(
            Engine::MakeDelegate(this, &CindervaleEventContent::OnMilestoneCompleted));
    }
    CindervaleContent::BeginStage(std::move(stage));
}

void CindervaleEventContent::EndStage() {
    UnsubscribeStage();
    CleanupActiveMilestone();
    CindervaleContent::EndStage();
}

void CindervaleEventContent::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    CindervaleContent::Cleanup(entityCache);
    CleanupActiveMilestone();
}

void CindervaleEventContent::OnStageBegan(StageInitializedEvent&) { UpdateActiveMilestone(0); }

// Puts the milestone at the saved index in place, with initialProgress carried over from the one
// before. Does nothing for an empty track or without a saved record.
void CindervaleEventContent::UpdateActiveMilestone(double initialProgress) {
    if (_milestones.empty() || !_eventContentSavedData)
        return;
    const bool completed = AreMilestonesCompleted();
    // With 4 milestones, a saved index of 2 picks entry 2, an index of 4 means completed and picks
    // entry 3, and a negative index is raised to 0. The index therefore stays inside the list.
    const size_t index = completed ? _milestones.size() - 1
                                   : static_cast<size_t>(std::max(_eventContentSavedData->milestoneIndex(), 0));
    std::shared_ptr<IMilestone> milestone = _milestones[index];
    // Returns before the cleanup, so a null entry leaves the previous milestone active.
    if (!milestone)
        return;
    // Deactivated first: a completion nests inside the progress dispatch
    // of the milestone it replaces.
    CleanupActiveMilestone();
    _activeMilestone = milestone;
    // Subscribed before Activate, so that progress reported during activation, such as a surplus
    // that already reaches the target, is heard.
    if (const std::shared_ptr<IEventManager>& events = eventManager())
        events->Subscribe<MilestoneProgressEvent>(
            Engine::MakeDelegate(this, &CindervaleEventContent::OnMilestoneProgress), milestone.get());
    if (completed)
        return;
    milestone->Activate(initialProgress);
    // If Activate completed the milestone at once, a nested call has already put a later one in
    // place and broadcast for it. Listeners should read the active milestone rather than count
    // broadcasts.
    Brasswick::Core::Messenger::Broadcast(kActiveEventMilestoneSet);
}

void CindervaleEventContent::CleanupActiveMilestone() {
    if (!_activeMilestone)
        return;
    // The local pointer keeps the milestone alive while the field is already empty, so a nested
    // cleanup returns at once. Deactivate comes after the unsubscription, so progress it might
    // report is not handled here.
    std::shared_ptr<IMilestone> milestone = std::move(_activeMilestone);
    _activeMilestone.reset();
    if (const std::shared_ptr<IEventManager>& events = eventManager())
        events->Unsubscribe<MilestoneProgressEvent>(
            Engine::MakeDelegate(this, &CindervaleEventContent::OnMilestoneProgress), milestone.get());
    milestone->Deactivate();
}

std::string CindervaleEventContent::currencyAssetName() const {
    std::shared_ptr<CindervaleEventSettings> settings = cindervaleEventSettings();
    return settings && settings->cindervaleEventSettingsData() ? settings->cindervaleEventSettingsData()->currencyAssetName()
                                                               : std::string();
}

// Ignores progress of any milestone but the active one and progress below the target; reaching the
// target exactly is enough. Each early return after that leaves the milestone active, so a later
// progress event tries again.
void CindervaleEventContent::OnMilestoneProgress(MilestoneProgressEvent& event) {
    std::shared_ptr<IMilestone> milestone = event.milestone();
    if (!milestone || milestone != _activeMilestone || event.currentProgression() < event.targetProgression())
        return;
    const std::string milestoneId = milestone->staticDataId();
    if (!_eventSettings) {
        // An event world entered without its event: said once, the track stays where it is.
        if (!_loggedNoEventSettings) {
            _loggedNoEventSettings = true;
            TicworkLog::LogError("[CindervaleEventContent][OnMilestoneProgress] The event world " + instanceId() +
                                 " has no event settings; its milestones cannot be completed.");
        }
        return;
    }
    if (!_eventSettings->CanCompleteMilestone(milestoneId)) {
        MilestoneException failure("Could not complete Milestone " + milestoneId);
        failure.milestone = milestone;
        TicworkLog::LogException(failure);
        return;
    }
    const std::shared_ptr<IEventManager>& events = eventManager();
    std::shared_ptr<MilestoneCompletedPlayerEvent> completed =
        events ? events->Get<MilestoneCompletedPlayerEvent>() : nullptr;
    if (!completed) {
        TicworkLog::LogException(InvalidOperationException(
            "[CindervaleEventContent][OnMilestoneProgress] No pooled MilestoneCompletedPlayerEvent; the milestone <b>" +
            milestoneId + "</b> stays active."));
        return;
    }
    // shared_from_this requires that the content is owned by a shared_ptr.
    auto self = std::dynamic_pointer_cast<IEventContent>(shared_from_this());
    const auto position = std::find(_milestones.begin(), _milestones.end(), milestone) - _milestones.begin();
    // The last argument is the surplus: a progression of 130 against a target of 100 passes on 30.
    completed->Initialize(std::move(self), _eventSettings, milestone, static_cast<int32_t>(position),
                          event.currentProgression() - event.targetProgression());
    // The active milestone can change during this dispatch, through OnMilestoneCompleted, so
    // nothing after it should rely on _activeMilestone.
    events->Dispatch(completed);
}

// The saved index is not advanced here but read again by UpdateActiveMilestone. It must have moved
// on before this handler runs, or the same milestone is activated again with the surplus.
void CindervaleEventContent::OnMilestoneCompleted(MilestoneCompletedPlayerEvent& event) {
    UpdateActiveMilestone(event.extraProgress());
}

// ---- service -------------------------------------------------------------------

void CindervaleEventContentService::RegisterEventSettings(const std::shared_ptr<IEventSettings>& eventSettings) {
    if (!eventSettings)
        return;
    StoreEventSettings(eventSettings->staticDataId(), eventSettings);
}

std::shared_ptr<IEventSettings> CindervaleEventContentService::GetEventSettings(const std::string& id) const {
    for (const auto& entry : eventSettingsLookup())
        if (entry.first == id)
            return entry.second;
    TicworkLog::LogWarning("Could not find EventSettings for " + id);
    return nullptr;
}

void CindervaleEventContentService::OnSetContent(SetContentPlayerEvent& event) { _currentContentId = event.contentId(); }

void CindervaleEventContentService::OnClearContent(ClearContentPlayerEvent&) {}

// The ids are taken by value because the coroutine may outlive the caller's list. Without a loader
// service the result is an empty list, not a failure.
Engine::Task<std::vector<std::shared_ptr<IEventSettings>>> CindervaleEventContentService::LoadEntities(
    std::vector<std::string> dataIds) {
    if (!_loaderService)
        co_return std::vector<std::shared_ptr<IEventSettings>>{};
    co_return co_await _loaderService->LoadAllEntities<IEventSettings, IEventSettingsData>(std::move(dataIds));
}

TICWORK_STATIC_DATA_ASSET(CindervaleEventContentDataAsset);

} // namespace Ticwork::Cindervale
