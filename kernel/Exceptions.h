#pragma once
// Exception types of the in-house framework. They mirror the host platform's
// standard failures so callers can catch by kind; every one is a
// std::exception carrying only its message. The idle framework reuses these
// (idle/Exceptions.h) so one catch works across both layers.
#include <stdexcept>
#include <string>
#include <utility>

namespace Brasswick::Core {

// The plain failure: a message and nothing else.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message = "Operation is not valid due to the current state of the object.")
        : Exception(message) {}
};

class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.") : Exception(message) {}
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message = "Value does not fall within the expected range.")
        : Exception(message) {}
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& message = "Value cannot be null.") : ArgumentException(message) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message) {}
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(const std::string& message = "The given key was not present in the dictionary.")
        : Exception(message) {}
};

class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(const std::string& message = "The method or operation is not implemented.")
        : Exception(message) {}
};

// Designer data that could not be loaded. The message says where and why, for the log;
// `Item()` names what could not load in a few words a player can be shown ("nest
// mg01_generator01").
class DataLoadException : public Exception {
public:
    DataLoadException(std::string item, const std::string& message) : Exception(message), _item(std::move(item)) {}
    const std::string& Item() const { return _item; }

private:
    std::string _item;
};

} // namespace Brasswick::Core
