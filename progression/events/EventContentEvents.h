#pragma once
// The bus events of an event content's milestones.
//
// - MilestoneProgressEvent: the active milestone's count changed (also sent
//   when a milestone is activated); dispatched with the milestone as instance.
// - MilestoneCompletedPlayerEvent: the active milestone reached its target;
//   applying it moves the content's saved index on and records the
//   completion time in the event settings. Sent without an instance.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "progression/events/IEventContent.h"

namespace Ticwork {

class MilestoneProgressEvent : public IEvent {
public:
    MilestoneProgressEvent() : _typesToDispatchAs(EventTypes<MilestoneProgressEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Initialize(std::shared_ptr<IMilestone> milestone, double currentProgression, double targetProgression,
                    double difference) {
        _milestone = std::move(milestone);
        _currentProgression = currentProgression;
        _targetProgression = targetProgression;
        _difference = difference;
    }
    void OnReturnToPool() override {
        _milestone.reset();
        _currentProgression = 0;
        _targetProgression = 0;
        _difference = 0;
    }

    const std::shared_ptr<IMilestone>& milestone() const { return _milestone; }
    double currentProgression() const { return _currentProgression; }
    double targetProgression() const { return _targetProgression; }
    double difference() const { return _difference; }
    // min(current / the milestone's target amount, 1) in single precision;
    // 0 without a milestone record.
    float progressionPercentage() const;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IMilestone> _milestone;
    double _currentProgression = 0;
    double _targetProgression = 0;
    double _difference = 0;
};
ENGINE_CLASS(MilestoneProgressEvent, IEvent);

class MilestoneCompletedPlayerEvent : public IPlayerStateEvent {
public:
    MilestoneCompletedPlayerEvent() : _typesToDispatchAs(EventTypes<MilestoneCompletedPlayerEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Initialize(std::shared_ptr<IEventContent> eventContent, std::shared_ptr<IEventSettings> eventSettings,
                    std::shared_ptr<IMilestone> milestone, int32_t milestoneIndex, double extraProgress) {
        _eventContent = std::move(eventContent);
        _eventSettings = std::move(eventSettings);
        _milestone = std::move(milestone);
        _milestoneIndex = milestoneIndex;
        _extraProgress = extraProgress;
    }
    // The content's saved index moves on, then the event settings record the
    // milestone as completed now.
    void Apply() override;
    void OnReturnToPool() override {
        _eventContent.reset();
        _eventSettings.reset();
        _milestone.reset();
    }

    const std::shared_ptr<IEventContent>& eventContent() const { return _eventContent; }
    const std::shared_ptr<IEventSettings>& eventSettings() const { return _eventSettings; }
    const std::shared_ptr<IMilestone>& milestone() const { return _milestone; }
    int32_t milestoneIndex() const { return _milestoneIndex; }
    double extraProgress() const { return _extraProgress; }

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::shared_ptr<IEventContent> _eventContent;
    std::shared_ptr<IEventSettings> _eventSettings;
    std::shared_ptr<IMilestone> _milestone;
    int32_t _milestoneIndex = 0;
    double _extraProgress = 0;
};
ENGINE_CLASS(MilestoneCompletedPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork
