#pragma once
// Failures of goals. Goal code builds these to hand to
// TicworkLog::LogException and never throws them: the operation goes on with
// the values it has.
//
// A message about a goal or a goal record reads "[Class][id: recordId]: text",
// Class being the short name of the subject's concrete class.
#include <memory>
#include <string>
#include <string_view>

#include "idle/Exceptions.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"

namespace Ticwork {

class GoalException : public Exception {
public:
    explicit GoalException(const std::string& message) : Exception(message) {}
    GoalException(std::shared_ptr<IGoal> goal, const std::string& message);
    GoalException(std::shared_ptr<IGoalData> goalData, const std::string& message);

    // "[className][id: id]: message".
    static std::string Format(std::string_view className, std::string_view id, std::string_view message);
    // The short name of the goal's or record's concrete class; empty for none.
    static std::string ClassNameOf(const IGoal* goal);
    static std::string ClassNameOf(const IGoalData* goalData);

    // The subject, when the exception names one; either may be null (a goal
    // or record that is still being built has no shared owner yet).
    std::shared_ptr<IGoal> goal;
    std::shared_ptr<IGoalData> goalData;

protected:
    // A message already in the subject form, for a subject without an owner yet.
    struct Preformatted {};
    GoalException(Preformatted, const std::string& message) : Exception(message) {}
};

class GoalNotFoundException : public GoalException {
public:
    explicit GoalNotFoundException(const std::string& message) : GoalException(message) {}
};

class InvalidGoalDataException : public GoalException {
public:
    InvalidGoalDataException(std::shared_ptr<IGoal> goal, const std::string& message)
        : GoalException(std::move(goal), message) {}
    InvalidGoalDataException(std::shared_ptr<IGoalData> goalData, const std::string& message)
        : GoalException(std::move(goalData), message) {}

    // For a goal or record whose constructor reports on itself: the subject
    // named by its class and record id, no subject stored.
    static InvalidGoalDataException ForSubjectBeingBuilt(std::string_view className, std::string_view id,
                                                         std::string_view message) {
        return InvalidGoalDataException(Preformatted{}, Format(className, id, message));
    }

private:
    InvalidGoalDataException(Preformatted tag, const std::string& message) : GoalException(tag, message) {}
};

} // namespace Ticwork
