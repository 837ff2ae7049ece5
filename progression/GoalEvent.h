#pragma once
// The base of bus events about a goal: an entity event whose entity is read
// as a goal. It adds no dispatch types and no payload of its own.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "progression/IGoal.h"

namespace Ticwork {

class GoalEvent : public EntityEvent {
public:
    // The carried entity as a goal; none when it is not one.
    std::shared_ptr<IGoal> goal() const { return std::dynamic_pointer_cast<IGoal>(entity()); }
    void SetGoal(std::shared_ptr<IGoal> goal) { SetEntity(std::move(goal)); }

protected:
    GoalEvent() = default;
};
ENGINE_CLASS(GoalEvent, EntityEvent);

} // namespace Ticwork
