#pragma once
// The built-in backend's "calculateEventRewards": an event earns the rewards
// of the milestones completed by its end (the event settings' own rule) and no
// soft currency. Registered only when the game plays on the simulator.
#include <memory>

namespace Brasswick::Core::Halvix {
class SimulatedCloudFunctions;
}

namespace Cindervale {

class CindervaleLiveEventService;

class SimulatedEventRewards {
public:
    static constexpr const char* kFunctionName = "calculateEventRewards";

    // The handler reads the paired settings of the service; none left: a script error.
    static void Register(Brasswick::Core::Halvix::SimulatedCloudFunctions& functions,
                         std::weak_ptr<CindervaleLiveEventService> liveEventService);
};

} // namespace Cindervale
