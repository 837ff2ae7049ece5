#pragma once
// The cloud functions the in-process backend runs: a table of named handlers.
// A handler takes the call's argument object and gives either a result (any
// JSON value) or a script error, as the backend's script host would. A name
// with no handler answers an empty result: no function result, no error.
// Features that compute their rewards on the backend add their handlers here.
#include "backend/api/CloudCodeModels.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brasswick::Core::Halvix {

struct SimulatedCloudOutcome {
    Client::Models::AnyValue result;
    // Set: the script failed and `result` is not sent.
    std::shared_ptr<Client::Models::ScriptExecutionError> error;

    static SimulatedCloudOutcome Result(Client::Models::AnyValue value) { return {std::move(value), nullptr}; }
    static SimulatedCloudOutcome Failure(std::string error, std::string message);
};

class SimulatedCloudFunctions {
public:
    using Handler = std::function<SimulatedCloudOutcome(const Client::Models::AnyValue& arguments)>;

    // Adds or replaces the handler of `name`; an empty handler removes it.
    void Set(const std::string& name, Handler handler);
    void Remove(const std::string& name) { _handlers.erase(name); }
    bool Has(const std::string& name) const { return _handlers.count(name) != 0; }
    std::vector<std::string> Names() const;

    // Runs the named function into `result`: FunctionName always, then
    // FunctionResult or Error. A handler that throws fails as a script error
    // carrying the exception's text. Unknown names leave the rest empty.
    void Run(const Client::Models::ExecuteCloudCodeRequest& request, Client::Models::ExecuteCloudCodeResult& result) const;

private:
    std::map<std::string, Handler> _handlers;
};

} // namespace Brasswick::Core::Halvix
