/*
 * Picks the backend from the debug launcher's flag first and the settings second, then binds only
 * the chosen client in the container.
 */
#include "backend/HalvixClientApiFactory.h"

#include "backend/HalvixClientApiSimulator.h"
#include "backend/SimulatedUserProgress.h"
#include "backend/api/HalvixClientApi.h"
#include "engine/core/Log.h"

namespace Brasswick::Core::Halvix {

bool HalvixClientApiFactory::UsesSimulator(const HalvixSettings* settings) {
    return SimulatedUserProgress::SimulationMode() || (settings && settings->useSimulator);
}

bool HalvixClientApiFactory::UsesSimulator() {
    // Asked before loading, so a start simulated by the launcher does not read the settings.
    if (SimulatedUserProgress::SimulationMode()) return true;
    return UsesSimulator(HalvixSettings::TryLoad().get());
}

std::shared_ptr<IHalvixClientApi> HalvixClientApiFactory::Bind(DiContainer& container) {
    if (!UsesSimulator()) return container.Bind<HalvixClientApi>(true);
    // Simulation mode still off here means that only the settings asked for it, hence the offline
    // mark.
    if (!SimulatedUserProgress::SimulationMode()) {
        Engine::Log::Info("[HalvixClientApiFactory] The backend settings ask for the simulator: playing offline");
        SimulatedUserProgress::SetSimulationMode(true);
        SimulatedUserProgress::SetOfflineBySettings(true);
    }
    return container.Bind<HalvixClientApiSimulator>(true);
}

} // namespace Brasswick::Core::Halvix
