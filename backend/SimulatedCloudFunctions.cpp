/*
 * Keeps handlers in a map by name and runs the one a request names, writing its outcome into the
 * result. A handler may report failure by returning SimulatedCloudOutcome::Failure or by throwing;
 * Run turns both into the result's Error.
 */
#include "backend/SimulatedCloudFunctions.h"

#include <exception>

namespace Brasswick::Core::Halvix {

using namespace Client::Models;

SimulatedCloudOutcome SimulatedCloudOutcome::Failure(std::string error, std::string message) {
    auto script = std::make_shared<ScriptExecutionError>();
    script->Error = std::move(error);
    script->Message = std::move(message);
    return {AnyValue(), std::move(script)};
}

void SimulatedCloudFunctions::Set(const std::string& name, Handler handler) {
    // An empty std::function would throw bad_function_call when run, so it is never stored.
    if (!handler) {
        _handlers.erase(name);
        return;
    }
    _handlers[name] = std::move(handler);
}

std::vector<std::string> SimulatedCloudFunctions::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, handler] : _handlers) names.push_back(name);
    return names;
}

void SimulatedCloudFunctions::Run(const ExecuteCloudCodeRequest& request, ExecuteCloudCodeResult& result) const {
    const std::string name = request.FunctionName.value_or(std::string());
    result.FunctionName = name;
    auto found = _handlers.find(name);
    if (found == _handlers.end()) return;
    SimulatedCloudOutcome outcome;
    try {
        outcome = found->second(request.FunctionParameter);
    } catch (const std::exception& e) {
        outcome = SimulatedCloudOutcome::Failure("JavascriptException", e.what());
    } catch (...) {
        outcome = SimulatedCloudOutcome::Failure("JavascriptException", "The function " + name + " failed");
    }
    // An error wins: the handler's result is dropped even when both are set.
    if (outcome.error) {
        result.Error = std::move(outcome.error);
        return;
    }
    result.FunctionResult = std::move(outcome.result);
}

} // namespace Brasswick::Core::Halvix
