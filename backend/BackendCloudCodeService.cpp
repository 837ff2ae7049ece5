/*
 * Both Execute forms send their call through Run, which reaches the backend through a weakly held
 * client, and then judge the result with Ran. The form here keeps only success or the script
 * error, while the template in the header also parses the JSON and calls DeserializeError on a
 * mismatch.
 */
#include "backend/BackendCloudCodeService.h"

namespace Brasswick::Services {

using namespace Core::Halvix::Client::Models;

BackendCloudCodeService::~BackendCloudCodeService() = default;

std::shared_ptr<ScriptExecutionError> BackendCloudCodeService::DeserializeError(const std::string& functionName,
                                                                               const std::string& why) {
    auto error = std::make_shared<ScriptExecutionError>();
    error->Error = "Error in Deserialize";
    error->Message = "Error in Deserialize " + functionName + " method.\nError: " + why +
                     " - response Data: " + std::string(Engine::Types::Of<ExecuteCloudCodeResult>().QualifiedName()) +
                     ".";
    return error;
}

Engine::Task<std::shared_ptr<ExecuteCloudCodeResult>> BackendCloudCodeService::Run(std::string functionName,
                                                                                 AnyValue parameters) {
    // The local shared pointer stays in the coroutine frame, so the client lives until the awaited
    // request finishes.
    std::shared_ptr<Core::Backend::BackendClientService> client = _backendClientService.lock();
    if (!client) co_return nullptr;
    co_return co_await client->ExecuteCloudCode(std::move(functionName), std::move(parameters));
}

Engine::Task<std::shared_ptr<CloudCodeEmptyResponse>> BackendCloudCodeService::Execute(std::string functionName,
                                                                                      AnyValue parameters) {
    auto response = std::make_shared<CloudCodeEmptyResponse>();
    std::shared_ptr<ExecuteCloudCodeResult> result = co_await Run(std::move(functionName), std::move(parameters));
    response->Success = Ran(result);
    // Error can stay null on a failure: when the client is gone, or when only BackendError is set.
    // Callers must test Success, not Error.
    if (!response->Success) response->Error = result ? result->Error : nullptr;
    co_return response;
}

} // namespace Brasswick::Services
