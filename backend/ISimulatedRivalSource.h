#pragma once
// The other players of the in-process backend's leaderboards. The simulator
// knows only its one player; a rival source adds the rows of everyone else.
// Without one, every leaderboard holds the player alone.
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brasswick::Core::Halvix {

// One rival's row, before the simulator orders and numbers the board.
struct SimulatedRival {
    std::string playerId;
    std::string displayName;
    double value = 0;
    // Live-event boards only: the rival's extra data (JSON text) and its last update.
    std::string extraData;
    int64_t lastUpdateMs = 0;
};

class SimulatedLiveEvent;

// One occurrence of a scheduled live event, as the board is asked for it.
struct SimulatedOccurrence {
    const SimulatedLiveEvent& event;
    // The server event id, "<schedule id>_<n>".
    std::string id;
    int64_t startMs = 0;
    int64_t endMs = 0;
    // The simulator's clock when the board is asked (the event's end for final ranks).
    int64_t nowMs = 0;
};

class ISimulatedRivalSource {
public:
    virtual ~ISimulatedRivalSource() = default;
    // The rivals on the leaderboard of a player statistic, in any order.
    virtual std::vector<SimulatedRival> StatisticRivals(const std::string& statisticName) = 0;
    // The rivals on the leaderboard of one live-event occurrence, as they stand at its `nowMs`, in any order.
    virtual std::vector<SimulatedRival> LiveEventRivals(const SimulatedOccurrence& occurrence) = 0;
};
ENGINE_CLASS(ISimulatedRivalSource);

} // namespace Brasswick::Core::Halvix
