#pragma once
// The entity of an event content: a content whose play walks an ordered
// chain of milestones. While a stage is played the milestone at the saved
// index is active and counts its currency; when it reaches its target and
// the event settings list it, MilestoneCompletedPlayerEvent moves the saved
// index on and records the completion time, the surplus carries over to the
// next milestone when that one counts the same currency (otherwise it is
// lost), and the next milestone becomes active, which may complete it at
// once: several completions can nest inside one progress dispatch. After the
// last milestone none is active.
//
// A stage begin (StageInitializedEvent) activates the milestone at the saved
// index; a stage end, the content's clearing and its clean-up deactivate it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Content.h"
#include "idle/StageEvents.h"
#include "progression/events/EventContentData.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/IEventContent.h"

namespace Ticwork {

struct EventContentParameters : ContentParameters {
    std::shared_ptr<IEventContentData> eventContentData;
    std::shared_ptr<IEventContentSavedData> eventContentSavedData;
    std::shared_ptr<IEventSettings> eventSettings;
    std::vector<std::shared_ptr<IMilestone>> milestones;
};

class EventContent : public Content, public virtual IEventContent {
public:
    // Keeps the record only when it is an EventContentData and the saved
    // record only when it is an EventContentSavedData.
    explicit EventContent(EventContentParameters parameters);
    ~EventContent() override;
    EventContent(const EventContent&) = delete;
    EventContent& operator=(const EventContent&) = delete;

    // The content's initialisation, then listens for the content's clearing.
    void Initialize() override;
    // Listens for the stage's initialisation, then begins it.
    void BeginStage(std::shared_ptr<IStage> stage) override;
    // Deactivates the milestone, then ends the stage.
    void EndStage() override;
    // The content's clean-up, then deactivates the milestone.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    std::shared_ptr<IEventContentData> eventContentData() const override { return _eventContentData; }
    std::shared_ptr<IEventContentSavedData> eventContentSavedData() const override { return _eventContentSavedData; }
    const std::vector<std::shared_ptr<IMilestone>>& milestones() const override { return _milestones; }
    std::shared_ptr<IEventSettings> eventSettings() const override { return _eventSettings; }
    std::shared_ptr<IMilestone> activeMilestone() const override { return _activeMilestone; }

protected:
    virtual void OnContentCleared(ClearContentPlayerEvent& event);
    virtual void OnStageBegan(StageInitializedEvent& event);
    virtual void OnMilestoneProgress(MilestoneProgressEvent& event);
    virtual void CompleteActiveMilestone();
    // Activates the milestone at the saved index with the initial progress,
    // unless it already is the active one; none past the last.
    virtual void UpdateActiveMilestone(double initialProgress);
    virtual void CleanupActiveMilestone();

    std::shared_ptr<EventContentData> _eventContentData;
    std::shared_ptr<EventContentSavedData> _eventContentSavedData;
    std::vector<std::shared_ptr<IMilestone>> _milestones;
    std::shared_ptr<IMilestone> _activeMilestone;
    std::shared_ptr<IEventSettings> _eventSettings;

private:
    EventHandler<ClearContentPlayerEvent> ContentClearedHandler();
    EventHandler<StageInitializedEvent> StageBeganHandler();
    EventHandler<MilestoneProgressEvent> MilestoneProgressHandler();
    std::string MilestoneId(const std::shared_ptr<IMilestone>& milestone) const;
};
ENGINE_CLASS(EventContent, Content, IEventContent);

} // namespace Ticwork
