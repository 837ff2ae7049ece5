/*
 * Fetches the running game's tuning asset through the container and finds entries in it by kind.
 * Nothing is cached here, so each Instance call returns the asset the service holds at that
 * moment.
 */
#include "kernel/GameplayConfig.h"

#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core {

std::shared_ptr<const GameplayConfig> GameplayConfig::Instance() {
    // Outside a running game there is no container to ask.
    if (DiContainer::Instance() == nullptr)
        return nullptr;
    std::shared_ptr<ConfigService> service = DiContainer::Resolve<ConfigService>(true);
    return service ? service->GameplayConfig : nullptr;
}

std::shared_ptr<const ::Cindervale::LaunchTuningParams> GameplayConfig::GetFlightParams(
    ::Cindervale::LaunchFlightType flightType) const {
    return ::Cindervale::LaunchTuningParams::Find(FlightTuningParams, flightType);
}

const Cindervale::ScheduledNotificationParams* GameplayConfig::NotificationParamsFor(
    Cindervale::ScheduledNotificationParams::eType type) const {
    auto found = NotificationParams.find(Cindervale::ScheduledNotificationParams::Name(type));
    // Points into this asset's own map, so it must not outlive the asset or the entry.
    return found == NotificationParams.end() ? nullptr : &found->second;
}

ENGINE_DATA_ASSET(GameplayConfig);

} // namespace Brasswick::Core
