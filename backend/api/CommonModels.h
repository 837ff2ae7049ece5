#pragma once
// The bases of every request and result record, and the answer envelope.
#include "backend/api/BackendError.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Brasswick::Core::Halvix::Common {

// No fields of its own: a request's JSON holds exactly its record's fields.
class RequestCommon {
public:
    virtual ~RequestCommon() = default;
    ENGINE_JSON_BASE(RequestCommon)
};
ENGINE_CLASS(RequestCommon);

class ResultCommon {
public:
    virtual ~ResultCommon() = default;

    // None on success.
    std::shared_ptr<::Brasswick::Core::Halvix::Common::BackendError> BackendError;
    // Never filled by the client.
    std::shared_ptr<RequestCommon> Request;
    Engine::Json::Value CustomData;

    ENGINE_JSON_BASE(ResultCommon, BackendError, Request, CustomData)
};
ENGINE_CLASS(ResultCommon);

// {"code": 200, "status": "OK", "data": {...}}
template <class T>
struct HttpResponseObject {
    int32_t code = 0;
    std::optional<std::string> status;
    std::shared_ptr<T> data;
};

} // namespace Brasswick::Core::Halvix::Common
