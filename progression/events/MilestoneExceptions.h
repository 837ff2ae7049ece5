#pragma once
// Failures around the milestones of a live event. The event code builds these
// to hand to TicworkLog::LogException; they are never thrown.
#include <exception>
#include <memory>
#include <string>

#include "idle/Exceptions.h"

namespace Ticwork {

// A target amount of one currency inside an event content.
class IMilestone;

class MilestoneException : public Exception {
public:
    explicit MilestoneException(const std::string& message) : Exception(message) {}
    MilestoneException(std::shared_ptr<IMilestone> milestone, const std::string& message)
        : Exception(message), milestone(std::move(milestone)) {}
    MilestoneException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // Null unless the exception wraps another one.
    const std::exception_ptr& innerException() const { return _innerException; }

    // The milestone concerned; may be null.
    std::shared_ptr<IMilestone> milestone;

private:
    std::exception_ptr _innerException;
};

// A milestone id the event's data does not list.
class MilestoneNotFoundException : public MilestoneException {
public:
    explicit MilestoneNotFoundException(const std::string& message) : MilestoneException(message) {}
};

} // namespace Ticwork
