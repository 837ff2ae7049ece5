#pragma once
// The built-in backend's "calculateEventRewards": an event earns the rewards
// of the milestones completed by its end (the event settings' own rule) and no
// soft currency; a leaderboard event with a prize table also the prizes of the
// band holding the player's final rank on the simulator's board. Registered
// only when the game plays on the simulator.
#include <memory>

namespace Brasswick::Core::Halvix {
class HalvixClientApiSimulator;
}

namespace Cindervale {

class CindervaleLiveEventService;

class SimulatedEventRewards {
public:
    static constexpr const char* kFunctionName = "calculateEventRewards";

    // The handler reads the paired settings of the service; none left: a script error.
    static void Register(const std::shared_ptr<Brasswick::Core::Halvix::HalvixClientApiSimulator>& simulator,
                         std::weak_ptr<CindervaleLiveEventService> liveEventService);
};

} // namespace Cindervale
