#pragma once
// Failures of producers (generators and collectors) and of their unit
// targets. The producer code builds these and hands them to TicworkLog
// instead of throwing them, then carries on with a neutral answer.
#include <exception>
#include <memory>
#include <string>

#include "idle/Exceptions.h"

namespace Ticwork {

class IGeneratorEntity;

class GeneratorException : public Exception {
public:
    explicit GeneratorException(const std::string& message) : Exception(message) {}
    GeneratorException(std::shared_ptr<IGeneratorEntity> generatorEntity, const std::string& message)
        : Exception(message), generatorEntity(std::move(generatorEntity)) {}
    GeneratorException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // The generator concerned; null when the message names it only.
    std::shared_ptr<IGeneratorEntity> generatorEntity;

    const std::exception_ptr& innerException() const { return _innerException; }

private:
    std::exception_ptr _innerException;
};

// A stage was asked for a generator it does not hold.
class GeneratorNotFoundException : public GeneratorException {
public:
    explicit GeneratorNotFoundException(const std::string& message) : GeneratorException(message) {}
};

// A unit count or a unit-target index that no price or target exists for.
class InvalidGeneratorUnitException : public GeneratorException {
public:
    explicit InvalidGeneratorUnitException(const std::string& message) : GeneratorException(message) {}
};

// Kept for invalid durations; the duration formula clamps and warns instead.
class InvalidGeneratorSpeedException : public Exception {
public:
    explicit InvalidGeneratorSpeedException(const std::string& message) : Exception(message) {}
};

} // namespace Ticwork
