/*
 * Sends plain error messages to the engine log and exceptions to a shared crash log service, which
 * may be null.
 */
#include "game/main/CindervaleProductionLogger.h"

#include <string>
#include <typeinfo>

#include "device/CrashLogService.h"
#include "engine/core/Log.h"
#include "kernel/IAssetBundleService.h"

namespace Ticwork::Cindervale {

CindervaleProductionLogger::CindervaleProductionLogger(std::shared_ptr<Brasswick::Core::CrashLogService> crashLogService)
    : _crashLogService(std::move(crashLogService)) {}

void CindervaleProductionLogger::LogError(std::string_view message) { Engine::Log::Error(message); }

void CindervaleProductionLogger::LogException(const std::exception& exception) {
    // Without a service the exception is dropped here; nothing falls back to the engine log.
    if (!_crashLogService)
        return;
    // std::exception is polymorphic, so typeid through the reference yields the thrown object's
    // dynamic type, for example std::runtime_error, not the base class.
    _crashLogService->CrashLog("[Ticwork] " + Brasswick::Core::AssetType::DemangledName(typeid(exception)) + ": " +
                               exception.what());
    _crashLogService->LogException(exception);
}

} // namespace Ticwork::Cindervale
