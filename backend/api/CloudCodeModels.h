/*
 * Describes one cloud function call: the function's name and free-form parameter go out, and its
 * return value, log and resource figures come back in a single result. The log entries and the
 * script error are nested records of that result.
 */
#pragma once
// Running a cloud function.
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class ExecuteCloudCodeRequest : public RequestCommon {
public:
    Text FunctionName;
    AnyValue FunctionParameter;
    // Three states: absent, false and true. A bare test of the optional asks only whether it is
    // present.
    std::optional<bool> GeneratePlayStreamEvent;
    // Both overwritten from the settings before sending.
    std::optional<CloudCodeRevisionOption> RevisionSelection;
    std::optional<int32_t> SpecificRevision;
    ENGINE_JSON_FIELDS(ExecuteCloudCodeRequest, RequestCommon, FunctionName, FunctionParameter,
                       GeneratePlayStreamEvent, RevisionSelection, SpecificRevision)
};
ENGINE_CLASS(ExecuteCloudCodeRequest, RequestCommon);

class LogStatement {
public:
    AnyValue Data;
    // "debug", "info" or "error".
    Text Level;
    Text Message;
    ENGINE_JSON_BASE(LogStatement, Data, Level, Message)
};
ENGINE_CLASS(LogStatement);

class ScriptExecutionError {
public:
    Text Error;
    Text Message;
    Text StackTrace;
    ENGINE_JSON_BASE(ScriptExecutionError, Error, Message, StackTrace)
};
ENGINE_CLASS(ScriptExecutionError);

class ExecuteCloudCodeResult : public ResultCommon {
public:
    int32_t APIRequestsIssued = 0;
    // Separate from the inherited BackendError, which reports a failed call. An answer with code
    // 200 and status "OK" can still carry a script error here, so check both.
    std::shared_ptr<ScriptExecutionError> Error;
    double ExecutionTimeSeconds = 0;
    Text FunctionName;
    AnyValue FunctionResult;
    // Compare with true: an optional holding false still passes a plain if.
    std::optional<bool> FunctionResultTooLarge;
    int32_t HttpRequestsIssued = 0;
    List<std::shared_ptr<LogStatement>> Logs;
    std::optional<bool> LogsTooLarge;
    uint32_t MemoryConsumedBytes = 0;
    double ProcessorTimeSeconds = 0;
    int32_t Revision = 0;
    ENGINE_JSON_FIELDS(ExecuteCloudCodeResult, ResultCommon, APIRequestsIssued, Error, ExecutionTimeSeconds,
                       FunctionName, FunctionResult, FunctionResultTooLarge, HttpRequestsIssued, Logs, LogsTooLarge,
                       MemoryConsumedBytes, ProcessorTimeSeconds, Revision)
};
ENGINE_CLASS(ExecuteCloudCodeResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
