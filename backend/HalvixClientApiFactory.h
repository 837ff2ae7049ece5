#pragma once
// The one place that decides which backend a start plays against. The
// simulator is bound when the debug launcher asked for a simulated start
// (SimulatedUserProgress::SimulationMode) or when the settings of the
// environment in use say "useSimulator"; the real HTTPS client otherwise.
// Choosing the simulator from the settings turns simulation mode on as
// well, so everything that behaves differently under the simulator (no
// dirty-data file, store rewards from the product) agrees with the choice.
//
// Both are bound the same way, under their own type and IHalvixClientApi, so
// the backend client service cannot tell them apart. Bind the player info
// first: the real client injects it.
#include "backend/api/HalvixSettings.h"
#include "backend/api/IHalvixClientApi.h"
#include "kernel/DiContainer.h"

#include <memory>

namespace Brasswick::Core::Halvix {

class HalvixClientApiFactory {
public:
    // Whether this start uses the simulator; never throws. Settings that do
    // not load choose the real client, which then reports them.
    static bool UsesSimulator();
    static bool UsesSimulator(const HalvixSettings* settings);

    // Binds the chosen implementation and answers it.
    static std::shared_ptr<IHalvixClientApi> Bind(DiContainer& container);
};

} // namespace Brasswick::Core::Halvix
