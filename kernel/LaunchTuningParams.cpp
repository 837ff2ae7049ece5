/*
 * Picks a flight tuning by linear search, so list order decides between duplicates, and logs the
 * type's number when nothing matches.
 */
#include "kernel/LaunchTuningParams.h"

#include <string>

#include "engine/core/Log.h"

namespace Cindervale {

std::shared_ptr<const LaunchTuningParams> LaunchTuningParams::Find(
    const std::vector<std::shared_ptr<LaunchTuningParams>>& tunings, eFlightType type) {
    // Null entries are skipped, not dereferenced.
    for (const auto& tuning : tunings)
        if (tuning && tuning->FlightType == type) return tuning;
    Engine::Log::Error("[LaunchTuningParams] No flight tuning of type " + std::to_string(static_cast<int>(type)));
    return nullptr;
}

ENGINE_DATA_ASSET(LaunchTuningParams);

} // namespace Cindervale
