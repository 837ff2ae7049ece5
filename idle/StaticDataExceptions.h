#pragma once
// Failures of static data: a record or mapping that is bad or missing. The
// framework mostly hands these to TicworkLog::LogException instead of
// throwing them; a failed entity load carries one.
#include <exception>
#include <string>

#include "idle/Exceptions.h"

namespace Ticwork {

class DataException : public Exception {
public:
    explicit DataException(const std::string& message) : Exception(message) {}
    DataException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // Null unless the exception wraps another one.
    const std::exception_ptr& innerException() const { return _innerException; }

private:
    std::exception_ptr _innerException;
};

// A required record or mapping is missing.
class DataNotFoundException : public DataException {
public:
    explicit DataNotFoundException(const std::string& message) : DataException(message) {}
};

} // namespace Ticwork
