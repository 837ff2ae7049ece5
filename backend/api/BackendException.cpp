#include "backend/api/BackendException.h"

#include <utility>

namespace Brasswick::Core::Halvix::Common {

BackendException::BackendException(std::optional<std::string> apiEndpoint, ExceptionCode code,
                                   const std::string& message)
    : Exception(message), ApiEndpoint(std::move(apiEndpoint)), Code(code) {}

BackendException::BackendException(ExceptionCode code, const std::string& message)
    : Exception(message), Code(code) {}

const char* BackendException::DefaultMessage(ExceptionCode code) {
    switch (code) {
    case ExceptionCode::NotTitleIdSetup:
        return "Please setup the title id before trying to log in.";
    case ExceptionCode::DeveloperKeyNotSet:
        return "Please set the Backend Settings secret key before tying to reach any other end point.";
    case ExceptionCode::NotLoggedIn:
        return "Please call the method login before trying to reach any other end point.";
    }
    return "";
}

const char* BackendException::CodeName(ExceptionCode code) {
    switch (code) {
    case ExceptionCode::NotTitleIdSetup:
        return "NotTitleIdSetup";
    case ExceptionCode::DeveloperKeyNotSet:
        return "DeveloperKeyNotSet";
    case ExceptionCode::NotLoggedIn:
        return "NotLoggedIn";
    }
    return "";
}

} // namespace Brasswick::Core::Halvix::Common
