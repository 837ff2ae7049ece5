#pragma once
// Failures of tag lookups; the tag service logs them and answers neutrally.
#include <exception>
#include <memory>
#include <string>

#include "idle/Exceptions.h"
#include "idle/TagData.h"

namespace Ticwork {

class TagException : public Exception {
public:
    explicit TagException(const std::string& message) : Exception(message) {}
    TagException(std::shared_ptr<ITagData> tag, const std::string& message) : Exception(message), _tag(std::move(tag)) {}
    TagException(const std::string& message, std::exception_ptr innerException)
        : Exception(message), _innerException(std::move(innerException)) {}

    // Set by the (tag, message) constructor only.
    const std::shared_ptr<ITagData>& tag() const { return _tag; }
    const std::exception_ptr& innerException() const { return _innerException; }

private:
    std::shared_ptr<ITagData> _tag;
    std::exception_ptr _innerException;
};

class TagNotFoundException : public TagException {
public:
    explicit TagNotFoundException(const std::string& message) : TagException(message) {}
};

} // namespace Ticwork
