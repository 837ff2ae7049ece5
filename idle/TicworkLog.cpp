/*
 * Forwards each logging call to the one logger held in a static pointer, which Current fills with
 * a discarding logger when empty, so the forwarding methods need no null check.
 */
#include "idle/TicworkLog.h"

#include "engine/core/Log.h"

namespace Ticwork {

void ExceptionLogger::LogException(const std::exception& exception) {
    Engine::Log::Exception(exception);
}

void TicworkLog::RegisterLogger(std::shared_ptr<IPriorityLogger> logger) {
    _logger = std::move(logger);
}

void TicworkLog::Cleanup() {
    _logger.reset();
}

std::shared_ptr<IPriorityLogger> TicworkLog::Current() {
    if (!_logger)
        _logger = std::make_shared<NullLogger>();
    return _logger;
}

// Each call holds its logger, so a logger replaced from inside a call outlives the call.
void TicworkLog::Log(std::string_view message) {
    Current()->Log(message);
}

void TicworkLog::LogWarning(std::string_view message) {
    Current()->LogWarning(message);
}

void TicworkLog::LogError(std::string_view message) {
    Current()->LogError(message);
}

void TicworkLog::LogException(const std::exception& exception) {
    Current()->LogException(exception);
}

// The priority reaches just the logger in place now: a value set before RegisterLogger is not
// passed on to the new logger.
void TicworkLog::SetMinPriority(int32_t priority) {
    Current()->SetMinPriority(priority);
}

} // namespace Ticwork
