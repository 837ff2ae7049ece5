#pragma once
// Failures of rewards. The reward code builds these to hand to
// TicworkLog::LogException; a grant never lets one escape.
#include <exception>
#include <memory>
#include <string>

#include "idle/Exceptions.h"

namespace Ticwork {

class IReward;

class RewardException : public Exception {
public:
    explicit RewardException(const std::string& message) : Exception(message) {}
    RewardException(std::shared_ptr<IReward> reward, const std::string& message)
        : Exception(message), reward(std::move(reward)) {}
    RewardException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // Null unless the exception wraps another one.
    const std::exception_ptr& innerException() const { return _innerException; }

    // The reward concerned; may be null.
    std::shared_ptr<IReward> reward;

private:
    std::exception_ptr _innerException;
};

class RewardNotFoundException : public RewardException {
public:
    explicit RewardNotFoundException(const std::string& message) : RewardException(message) {}
};

class InvalidRewardClaimException : public RewardException {
public:
    explicit InvalidRewardClaimException(const std::string& message) : RewardException(message) {}
};

} // namespace Ticwork
