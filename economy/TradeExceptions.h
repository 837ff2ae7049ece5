#pragma once
// Failures of trades and of trade lookups; the trade and its service log
// them through the framework log and answer neutrally.
#include <exception>
#include <memory>
#include <string>

#include "idle/Exceptions.h"

namespace Ticwork {

class ITrade;

class TradeException : public Exception {
public:
    explicit TradeException(const std::string& message) : Exception(message) {}
    TradeException(std::shared_ptr<ITrade> trade, const std::string& message)
        : Exception(message), _trade(std::move(trade)) {}
    TradeException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // Set by the (trade, message) constructor only.
    const std::shared_ptr<ITrade>& trade() const { return _trade; }
    const std::exception_ptr& innerException() const { return _innerException; }

private:
    std::shared_ptr<ITrade> _trade;
    std::exception_ptr _innerException;
};

class TradeNotFoundException : public TradeException {
public:
    explicit TradeNotFoundException(const std::string& message) : TradeException(message) {}
};

} // namespace Ticwork
