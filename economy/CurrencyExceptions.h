/*
 * Defines two separate exception families, one for currencies and one for upgrades. Both derive
 * directly from Exception, so a handler for one does not catch the other, and each family holds
 * its own optional inner exception. The derived types add no data and serve to tell failures apart
 * by type.
 */
#pragma once
// Failures of currencies and of their upgrades. The economy hands these to
// TicworkLog::LogException instead of throwing them.
#include <exception>
#include <memory>
#include <string>

#include "idle/Exceptions.h"

namespace Ticwork {

class ICurrency;

class CurrencyException : public Exception {
public:
    // The parameter hides the member of the same name, so std::move takes from the parameter.
    CurrencyException(std::shared_ptr<const ICurrency> currency, const std::string& message)
        : Exception(message), currency(std::move(currency)) {}
    explicit CurrencyException(const std::string& message) : Exception(message) {}
    CurrencyException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // The currency concerned; null when the message names it only.
    std::shared_ptr<const ICurrency> currency;

    const std::exception_ptr& innerException() const { return _innerException; }

private:
    // Null unless the constructor taking an exception_ptr was used, so test it before
    // std::rethrow_exception.
    std::exception_ptr _innerException;
};

class CurrencyNotFoundException : public CurrencyException {
public:
    explicit CurrencyNotFoundException(const std::string& message) : CurrencyException(message) {}
};

class UpgradeException : public Exception {
public:
    explicit UpgradeException(const std::string& message) : Exception(message) {}
    UpgradeException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    const std::exception_ptr& innerException() const { return _innerException; }

private:
    std::exception_ptr _innerException;
};

class InvalidUpgradeRequirementException : public UpgradeException {
public:
    explicit InvalidUpgradeRequirementException(const std::string& message) : UpgradeException(message) {}
};

} // namespace Ticwork
