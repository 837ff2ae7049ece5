#pragma once
// The error record every failed backend call carries in its result.
#include "backend/api/ErrorCode.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brasswick::Core::Halvix::Common {

class BackendError {
public:
    // The full URL of the failed request.
    std::optional<std::string> ApiEndpoint;
    // The answer's "code", or 400.
    int32_t HttpCode = 0;
    // The answer's "status", "BadRequest" or "NetworkError".
    std::optional<std::string> HttpStatus;
    ErrorCode Code = ErrorCode::Success;
    std::optional<std::string> Message;
    // Each key with its texts; iterated in key order.
    std::optional<std::map<std::string, std::vector<std::string>>> ErrorDetails;

    // "<endpoint> BackendError(<code>, <message>, <http code> <status>)", with
    // " - Details: k: a, b | " before the closing bracket when there are details.
    std::string ToString() const;
    // "<endpoint>: <message>", then one line "key: text" per detail text.
    std::string GenerateErrorReport() const;

    ENGINE_JSON_BASE(BackendError, ApiEndpoint, HttpCode, HttpStatus, Code, Message, ErrorDetails)
};
ENGINE_CLASS(BackendError);

} // namespace Brasswick::Core::Halvix::Common
