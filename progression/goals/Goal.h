#pragma once
// The base of every goal kind. T is the kind's record class (a GoalData).
//
// Life cycle, as the stage drives it:
//   Activate()   a goal without a saved target (0 or less) dispatches
//                CreateGoalPlayerEvent, which fixes the saved target to
//                targetProgression(); a target that is then exactly 0 is
//                already satisfied (warned). The kind then picks its target
//                entities and subscribes one handler per target, with the
//                target as the bus instance.
//   progress     the kind's handlers call ProgressGoal (adds) or
//                SetProgressGoal (replaces); values not above 0 are never
//                sent. Once the goal can be claimed it unsubscribes from every
//                target at once, inside the dispatch that completed it.
//   Deactivate() drops the subscriptions and the target set and resets the
//                saved record (the stage does it when the slot moves on).
//   Cleanup()    drops the subscriptions and leaves the entity cache.
//
// Goals never throw: problems are logged through TicworkLog and the goal
// goes on with what it has. Main thread only.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "progression/IGoal.h"
#include "progression/goals/GoalEvents.h"
#include "progression/goals/GoalExceptions.h"

namespace Ticwork {

template <class T>
class Goal : public virtual IGoal, public std::enable_shared_from_this<Goal<T>> {
public:
    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override { return _goalData ? _goalData->id() : std::string(); }
    std::shared_ptr<IGoalData> goalData() const override { return _goalData; }
    std::shared_ptr<IGoalSavedData> goalSavedData() const override { return _goalSavedData; }
    double currentProgression() const override { return _goalSavedData ? _goalSavedData->progression() : 0; }
    double targetProgression() const override { return _goalData ? _goalData->amount() : 0; }
    float normalizedProgress() const override { return _goalSavedData ? _goalSavedData->normalizedProgress() : 0; }
    bool canClaim() const override { return _goalSavedData && _goalSavedData->canClaim(); }

    void Activate() override {
        if (!_goalSavedData) {
            TicworkLog::LogException(
                InvalidGoalDataException(Self(), "The goal has no saved record and cannot be activated."));
            return;
        }
        if (!(_goalSavedData->targetProgression() > 0)) {
            if (auto create = Command<CreateGoalPlayerEvent>()) {
                create->Initialize(Self());
                _eventManager->Dispatch(create, EventInstance(this));
            }
        }
        if (_goalSavedData->targetProgression() == 0)
            TicworkLog::LogWarning("Requirements for newly activated goal <b>" + _instanceId +
                                   "</b> already satisfied");
    }

    void Deactivate() override {
        CleanupSubscriptions();
        _targets.reset();
        if (_goalSavedData)
            _goalSavedData->Reset();
    }

    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override {
        CleanupSubscriptions();
        if (entityCache)
            if (std::shared_ptr<IGoal> self = Self())
                entityCache->RemoveEntity(self);
    }

    // The record's text conversion; kinds whose text needs more than the
    // record override it.
    std::string ToString() const override { return _goalData ? _goalData->ToString() : std::string(); }

    const std::shared_ptr<T>& typedGoalData() const { return _goalData; }
    // The entities listened to; absent before the first activation and after a deactivation.
    const std::optional<std::vector<std::shared_ptr<IEntityController>>>& targets() const { return _targets; }

protected:
    // Stores the five inputs; a record amount not above 0 is logged with
    // `goalClass`, the kind being built, as the subject (the goal is built all
    // the same and is claimable as soon as it is created).
    Goal(Engine::TypeId goalClass, std::string instanceId, std::shared_ptr<T> goalData,
         std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
         std::shared_ptr<IEntityCache> entityCache)
        : _instanceId(std::move(instanceId)),
          _goalData(std::move(goalData)),
          _goalSavedData(std::move(goalSavedData)),
          _eventManager(std::move(eventManager)),
          _entityCache(entityCache) {
        if (!_goalData || !(_goalData->amount() > 0))
            TicworkLog::LogException(InvalidGoalDataException::ForSubjectBeingBuilt(
                goalClass.Name(), _goalData ? _goalData->id() : _instanceId,
                "the amount from the goal data must be greater or equal 0"));
    }

    // Subscribe or unsubscribe the kind's handler for events dispatched with `target` as instance.
    virtual void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) = 0;
    virtual void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) = 0;

    // Unsubscribes every target and empties the set (it stays present).
    virtual void CleanupSubscriptions() {
        if (!_targets)
            return;
        const std::vector<std::shared_ptr<IEntityController>> targets = std::move(*_targets);
        _targets->clear();
        for (const std::shared_ptr<IEntityController>& target : targets)
            UnsubscribeEventListener(target);
    }

    // Replaces the saved progression; a value not above 0 sends nothing.
    virtual void SetProgressGoal(double progression) { Send<SetGoalProgressPlayerEvent>(progression); }
    // Adds to the saved progression; a value not above 0 sends nothing.
    virtual void ProgressGoal(double progression) { Send<ProgressGoalPlayerEvent>(progression); }

    // A new, empty target set (the kinds' activations start with it).
    void MakeTargets() { _targets.emplace(); }
    // Adds the target to the set and subscribes it; false when it was there already.
    bool AddTarget(const std::shared_ptr<IEntityController>& target) {
        if (!target)
            return false;
        if (!_targets)
            _targets.emplace();
        if (std::find(_targets->begin(), _targets->end(), target) != _targets->end())
            return false;
        _targets->push_back(target);
        SubscribeEventListener(target);
        return true;
    }
    bool HasTargets() const { return _targets && !_targets->empty(); }

    // This goal as shared by its owner; null while it has none.
    std::shared_ptr<IGoal> Self() const {
        std::shared_ptr<const Goal<T>> self = this->weak_from_this().lock();
        return std::const_pointer_cast<Goal<T>>(self);
    }

    // Logs an InvalidGoalDataException about this goal.
    void LogInvalid(const std::string& message) const {
        TicworkLog::LogException(InvalidGoalDataException(Self(), message));
    }

    const std::string _instanceId;
    const std::shared_ptr<T> _goalData;
    const std::shared_ptr<IGoalSavedData> _goalSavedData;
    const std::shared_ptr<IEventManager> _eventManager;
    // Weak: the entity cache holds the goal.
    const std::weak_ptr<IEntityCache> _entityCache;
    std::optional<std::vector<std::shared_ptr<IEntityController>>> _targets;

private:
    template <class E>
    std::shared_ptr<E> Command() const {
        if (!_eventManager) {
            TicworkLog::LogException(
                InvalidOperationException("[Goal] Goal <b>" + _instanceId + "</b> has no event bus; " +
                                          std::string(Engine::Types::Of<E>().Name()) + " is not sent."));
            return nullptr;
        }
        std::shared_ptr<E> event = _eventManager->template Get<E>();
        if (!event)
            TicworkLog::LogException(InvalidOperationException(
                "[Goal] The bus has no pool of <b>" + std::string(Engine::Types::Of<E>().Name()) + "</b>; goal <b>" +
                _instanceId + "</b> does not change."));
        return event;
    }

    template <class E>
    void Send(double progression) {
        if (!(progression > 0))
            return;
        std::shared_ptr<E> event = Command<E>();
        if (!event)
            return;
        event->Initialize(Self(), progression);
        _eventManager->Dispatch(event, EventInstance(this));
        // A completed goal stops listening, even while the event that completed
        // it is still being dispatched to others.
        if (canClaim())
            CleanupSubscriptions();
    }
};

} // namespace Ticwork
