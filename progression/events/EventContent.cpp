/*
 * Runs an event's milestones one at a time, keeping at most one active and listening to the
 * progress of that one alone. The start of a stage activates the milestone at the saved index; a
 * progress event that reaches the target completes it, dispatches a completion event and then
 * reads the saved index again to pick the next. Ending the stage, clearing the content or cleaning
 * up deactivates the current milestone.
 */
#include "progression/events/EventContent.h"

#include <algorithm>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "progression/events/MilestoneExceptions.h"

namespace Ticwork {

// The cast lets Content take only the base part of the parameters; the rest is read from the same
// object afterwards. A record of another type becomes null in the dynamic casts, which is why the
// saved data is checked before each use.
EventContent::EventContent(EventContentParameters parameters)
    : Content(static_cast<ContentParameters&&>(parameters)),
      _eventContentData(std::dynamic_pointer_cast<EventContentData>(parameters.eventContentData)),
      _eventContentSavedData(std::dynamic_pointer_cast<EventContentSavedData>(parameters.eventContentSavedData)),
      _milestones(std::move(parameters.milestones)),
      _eventSettings(std::move(parameters.eventSettings)) {}

EventContent::~EventContent() {
    // The bus holds the handlers by address: they must not outlive the entity.
    if (_eventManager) {
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(ContentClearedHandler());
        _eventManager->Unsubscribe<StageInitializedEvent>(StageBeganHandler());
        if (_activeMilestone)
            _eventManager->Unsubscribe<MilestoneProgressEvent>(MilestoneProgressHandler(), _activeMilestone);
    }
}

// Each call builds a new delegate for the same object and method, so subscribing and unsubscribing
// through these helpers name the same handler.
EventHandler<ClearContentPlayerEvent> EventContent::ContentClearedHandler() {
    return Engine::MakeDelegate(this, &EventContent::OnContentCleared);
}

EventHandler<StageInitializedEvent> EventContent::StageBeganHandler() {
    return Engine::MakeDelegate(this, &EventContent::OnStageBegan);
}

EventHandler<MilestoneProgressEvent> EventContent::MilestoneProgressHandler() {
    return Engine::MakeDelegate(this, &EventContent::OnMilestoneProgress);
}

std::string EventContent::MilestoneId(const std::shared_ptr<IMilestone>& milestone) const {
    return milestone ? milestone->instanceId() : std::string();
}

void EventContent::Initialize() {
    Content::Initialize();
    if (_eventManager) {
        // Removing the handler first keeps a repeated Initialize from subscribing it twice.
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(ContentClearedHandler());
        _eventManager->Subscribe<ClearContentPlayerEvent>(ContentClearedHandler());
    }
}

void EventContent::BeginStage(std::shared_ptr<IStage> stage) {
    if (_eventManager) {
        // Subscribed before the base call, so that a stage event dispatched while the stage begins
        // is not missed.
        _eventManager->Unsubscribe<StageInitializedEvent>(StageBeganHandler());
        _eventManager->Subscribe<StageInitializedEvent>(StageBeganHandler());
    }
    Content::BeginStage(std::move(stage));
}

void EventContent::EndStage() {
    if (_eventManager)
        _eventManager->Unsubscribe<StageInitializedEvent>(StageBeganHandler());
    CleanupActiveMilestone();
    Content::EndStage();
}

void EventContent::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // Kept alive until the end: the cache may hold the last reference.
    std::shared_ptr<Content> self = shared_from_this();
    Content::Cleanup(entityCache);
    CleanupActiveMilestone();
}

void EventContent::OnStageBegan(StageInitializedEvent& event) {
    (void)event;
    UpdateActiveMilestone(0);
}

void EventContent::OnContentCleared(ClearContentPlayerEvent& event) {
    (void)event;
    // The handler takes itself off the bus, so it reacts to one clearing until Initialize
    // subscribes it again.
    if (_eventManager)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(ContentClearedHandler());
    CleanupActiveMilestone();
}

// Brings the active milestone in line with the saved index, or with index 0 when there is no saved
// data. An index outside the list, such as 3 with three milestones, leaves none active.
void EventContent::UpdateActiveMilestone(double initialProgress) {
    const int32_t index = _eventContentSavedData ? _eventContentSavedData->milestoneIndex() : 0;
    if (index < 0 || static_cast<size_t>(index) >= _milestones.size()) {
        CleanupActiveMilestone();
        return;
    }
    std::shared_ptr<IMilestone> milestone = _milestones[static_cast<size_t>(index)];
    // The milestone is already running: it is not activated again, and initialProgress is dropped.
    if (milestone && milestone == _activeMilestone)
        return;
    CleanupActiveMilestone();
    if (!milestone) {
        TicworkLog::LogException(MilestoneException("The event content <b>" + staticDataId() +
                                                     "</b> has no milestone entity at index " +
                                                     std::to_string(index) + "."));
        return;
    }
    // The field and the subscription are set before Activate, so a progress event dispatched from
    // within it already finds its milestone.
    _activeMilestone = milestone;
    if (_eventManager)
        _eventManager->Subscribe<MilestoneProgressEvent>(MilestoneProgressHandler(), milestone);
    milestone->Activate(initialProgress);
}

void EventContent::OnMilestoneProgress(MilestoneProgressEvent& event) {
    // The negated comparison also turns away a NaN progress, which a plain "less than" test would
    // let through.
    if (!_activeMilestone || event.milestone() != _activeMilestone ||
        !(event.currentProgression() >= event.targetProgression()))
        return;
    const std::string id = MilestoneId(_activeMilestone);
    if (_eventSettings && _eventSettings->CanCompleteMilestone(id)) {
        CompleteActiveMilestone();
        return;
    }
    // The milestone stays active here, so a later progress event at or above the target tries
    // again.
    TicworkLog::LogException(MilestoneException(_activeMilestone, "Could not complete Milestone " + id));
}

void EventContent::CompleteActiveMilestone() {
    if (!_activeMilestone)
        return;
    // Kept: the chain below replaces the active milestone.
    std::shared_ptr<IMilestone> completed = _activeMilestone;
    std::shared_ptr<IMilestoneSavedData> saved = completed->milestoneSavedData();
    // Progress beyond the target is the surplus: 130 counted against a target of 100 gives 30.
    double extra = (saved ? saved->progress() : 0) - completed->targetProgression();

    // The active milestone sits at the saved index; a milestone listed twice
    // is not taken for its first place.
    int32_t index = _eventContentSavedData ? _eventContentSavedData->milestoneIndex() : -1;
    // With the list A, B, A and a saved index of 2, the index stays 2, where a search would give
    // 0. The search serves only a saved index that doesn't point at the completed milestone; -1
    // means it is not in the list.
    if (index < 0 || static_cast<size_t>(index) >= _milestones.size() ||
        _milestones[static_cast<size_t>(index)] != completed) {
        auto found = std::find(_milestones.begin(), _milestones.end(), completed);
        index = found == _milestones.end() ? -1 : static_cast<int32_t>(found - _milestones.begin());
    }

    std::shared_ptr<MilestoneCompletedPlayerEvent> completion =
        _eventManager ? _eventManager->Get<MilestoneCompletedPlayerEvent>() : nullptr;
    // Checked before anything has changed, so giving up here leaves the milestone and its
    // subscription as they were.
    if (!completion) {
        TicworkLog::LogException(InvalidOperationException(
            "[EventContent][CompleteActiveMilestone] No pooled MilestoneCompletedPlayerEvent for the event content "
            "<b>" + staticDataId() + "</b>; the milestone <b>" + MilestoneId(completed) + "</b> stays active."));
        return;
    }
    completion->Initialize(std::dynamic_pointer_cast<IEventContent>(shared_from_this()), _eventSettings, completed,
                           index, extra);
    // Must come before UpdateActiveMilestone, which reads the saved index afresh: if the index has
    // not moved by then, the same milestone simply stays active.
    _eventManager->Dispatch(completion);

    const size_t next = index < 0 ? _milestones.size() : static_cast<size_t>(index) + 1;
    if (next < _milestones.size()) {
        const std::shared_ptr<IMilestone>& following = _milestones[next];
        std::shared_ptr<IMilestoneData> completedData = completed->milestoneData();
        std::shared_ptr<IMilestoneData> followingData = following ? following->milestoneData() : nullptr;
        // The surplus carries over only between milestones counting the same currency: the 30
        // above becomes 0 when the currencies differ or either record is missing.
        if (!completedData || !followingData || followingData->currencyId() != completedData->currencyId())
            extra = 0;
    }
    UpdateActiveMilestone(extra);
}

void EventContent::CleanupActiveMilestone() {
    if (!_activeMilestone)
        return;
    // The field is emptied before Deactivate runs, so a nested call returns at once and a late
    // progress event is ignored. The local copy keeps the milestone alive and supplies the
    // instance it was subscribed under.
    std::shared_ptr<IMilestone> milestone = std::move(_activeMilestone);
    _activeMilestone.reset();
    if (_eventManager)
        _eventManager->Unsubscribe<MilestoneProgressEvent>(MilestoneProgressHandler(), milestone);
    milestone->Deactivate();
}

} // namespace Ticwork
