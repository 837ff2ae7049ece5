#pragma once
// Misuse of an endpoint set (a login without a title id, a call before login,
// an admin call without the secret key). The endpoint sets never throw it
// themselves: they hand it to their exception event and answer no result.
#include "kernel/Exceptions.h"

#include <optional>
#include <string>

namespace Brasswick::Core::Halvix::Common {

enum class ExceptionCode {
    NotTitleIdSetup = 0,
    DeveloperKeyNotSet = 1,
    NotLoggedIn = 2,
};

class BackendException : public Brasswick::Core::Exception {
public:
    BackendException(std::optional<std::string> apiEndpoint, ExceptionCode code, const std::string& message);
    // No endpoint (the title-id check).
    BackendException(ExceptionCode code, const std::string& message);

    // The endpoint as the caller named it, before any path prefix.
    std::optional<std::string> ApiEndpoint;
    ExceptionCode Code;

    // The message each code is raised with.
    static const char* DefaultMessage(ExceptionCode code);
    // The member's name: "NotTitleIdSetup", "DeveloperKeyNotSet", "NotLoggedIn".
    static const char* CodeName(ExceptionCode code);
};

} // namespace Brasswick::Core::Halvix::Common
