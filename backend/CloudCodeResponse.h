#pragma once
// The outcome of a cloud function: whether it ran and its result could be
// read, the script error otherwise, and the typed result.
#include "backend/api/CloudCodeModels.h"
#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Brasswick::Services {

class CloudCodeEmptyResponse {
public:
    virtual ~CloudCodeEmptyResponse() = default;

    bool Success = false;
    // The script's error, the "Error in Deserialize" record when the result
    // could not be read, or none when the request itself failed.
    std::shared_ptr<Core::Halvix::Client::Models::ScriptExecutionError> Error;
};
ENGINE_CLASS(CloudCodeEmptyResponse);

template <class T>
class CloudCodeResponse : public CloudCodeEmptyResponse {
public:
    // Set only on success.
    std::shared_ptr<T> Response;
};

} // namespace Brasswick::Services
