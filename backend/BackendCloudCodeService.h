#pragma once
// Runs named cloud functions through the backend client and reads their JSON
// results into typed records. Failures never throw: the outcome carries the
// script's error, or the "Error in Deserialize" record when the result does
// not fit the record; only an exception raised inside the request (misuse,
// see CindervaleBackendClientService) reaches the caller.
#include "backend/BackendClientService.h"
#include "backend/CloudCodeResponse.h"
#include "backend/api/WireJson.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"

#include <memory>
#include <string>

namespace Brasswick::Services {

class BackendCloudCodeService {
public:
    using AnyValue = Core::Halvix::Client::Models::AnyValue;

    virtual ~BackendCloudCodeService() = 0;

    static void DeclareInjectedFields(Core::InjectedFields<BackendCloudCodeService>& fields) {
        INJECT_FIELD(fields, BackendCloudCodeService, _backendClientService);
    }

    // Runs the function and reads its result as T.
    template <class T>
    Engine::Task<std::shared_ptr<CloudCodeResponse<T>>> Execute(std::string functionName, AnyValue parameters);
    // Runs a function whose result is not read.
    Engine::Task<std::shared_ptr<CloudCodeEmptyResponse>> Execute(std::string functionName, AnyValue parameters);

    // Composition without a container.
    void SetBackendClientService(const std::shared_ptr<Core::Backend::BackendClientService>& service) {
        _backendClientService = service;
    }

    // "Error in Deserialize <function> method.\nError: <why> - response Data: <result record type>."
    static std::shared_ptr<Core::Halvix::Client::Models::ScriptExecutionError> DeserializeError(
        const std::string& functionName, const std::string& why);

protected:
    BackendCloudCodeService() = default;

    // Weak: the game's backend client holds this service in turn.
    std::weak_ptr<Core::Backend::BackendClientService> _backendClientService;

private:
    Engine::Task<std::shared_ptr<Core::Halvix::Client::Models::ExecuteCloudCodeResult>> Run(std::string functionName,
                                                                                           AnyValue parameters);
    static bool Ran(const std::shared_ptr<Core::Halvix::Client::Models::ExecuteCloudCodeResult>& result) {
        return result && !result->Error && !result->BackendError;
    }
};
ENGINE_CLASS(BackendCloudCodeService);

template <class T>
Engine::Task<std::shared_ptr<CloudCodeResponse<T>>> BackendCloudCodeService::Execute(std::string functionName,
                                                                                    AnyValue parameters) {
    auto response = std::make_shared<CloudCodeResponse<T>>();
    std::shared_ptr<Core::Halvix::Client::Models::ExecuteCloudCodeResult> result =
        co_await Run(functionName, std::move(parameters));
    if (!Ran(result)) {
        response->Success = false;
        response->Error = result ? result->Error : nullptr;
        co_return response;
    }
    response->Success = true;
    std::string why;
    auto parsed = std::make_shared<T>();
    if (result->FunctionResult.is_null()) {
        why = "the function returned no result";
    } else {
        auto read = Core::Halvix::Common::WireJson::FromText(*parsed, Engine::Json::Dump(result->FunctionResult));
        if (!read) why = read.error;
    }
    if (why.empty()) {
        response->Response = std::move(parsed);
    } else {
        response->Success = false;
        response->Error = DeserializeError(functionName, why);
    }
    co_return response;
}

} // namespace Brasswick::Services
