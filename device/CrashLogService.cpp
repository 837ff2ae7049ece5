/*
 * Defines both base operations as empty defaults that discard their argument.
 */
#include "device/CrashLogService.h"

namespace Brasswick::Core {

void CrashLogService::CrashLog(const std::string&) {}

void CrashLogService::LogException(const std::exception&) {}

} // namespace Brasswick::Core
