/*
 * Builds the message text of goal failures from the subject's concrete class, found through the
 * type registry, its record id and the caller's text. Both subject constructors go through Format,
 * so their messages share one shape.
 */
#include "progression/goals/GoalExceptions.h"

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

std::string GoalException::Format(std::string_view className, std::string_view id, std::string_view message) {
    std::string text;
    // The fixed pieces add 10 characters, so 12 leaves room.
    text.reserve(className.size() + id.size() + message.size() + 12);
    text.append("[").append(className).append("][id: ").append(id).append("]: ").append(message);
    return text;
}

std::string GoalException::ClassNameOf(const IGoal* goal) {
    return goal ? std::string(Engine::Types::OfObject(*goal).Name()) : std::string();
}

std::string GoalException::ClassNameOf(const IGoalData* goalData) {
    return goalData ? std::string(Engine::Types::OfObject(*goalData).Name()) : std::string();
}

namespace {

std::string RecordIdOf(const IGoal* goal) {
    if (!goal)
        return {};
    // The record's own id is preferred; a goal without a record gives its staticDataId.
    std::shared_ptr<IGoalData> data = goal->goalData();
    return data ? data->id() : goal->staticDataId();
}

} // namespace

// The base is initialised first, so the message reads goal before the member initialiser moves it.
GoalException::GoalException(std::shared_ptr<IGoal> goal, const std::string& message)
    : Exception(Format(ClassNameOf(goal.get()), RecordIdOf(goal.get()), message)), goal(std::move(goal)) {}

GoalException::GoalException(std::shared_ptr<IGoalData> goalData, const std::string& message)
    : Exception(Format(ClassNameOf(goalData.get()), goalData ? goalData->id() : std::string(), message)),
      goalData(std::move(goalData)) {}

} // namespace Ticwork
