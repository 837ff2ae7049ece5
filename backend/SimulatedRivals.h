#pragma once
// The other players of the built-in backend's leaderboard events. A board's
// rivals follow from its event id alone (a fixed FNV-1a hash seeds their
// draws), so the same event and the same clock always give the same rows:
// between the schedule's least and most rivals, each with its own payout rate
// from the schedule's range, its own upload every two to six minutes of the
// simulator's clock and, for about a third of them, one half-hour ad boost that
// doubles the rate. A row holds what its last upload (before the asked time,
// never after the event's end) sent: the progress record, the time of the
// upload and the progress as the value. Regular events have no rivals, nor do
// statistic boards.
#include "backend/ISimulatedRivalSource.h"

#include <cstdint>
#include <string_view>

namespace Brasswick::Core::Halvix {

class SimulatedRivals : public ISimulatedRivalSource {
public:
    static constexpr int64_t MinUploadMs = 2 * 60 * 1000;
    static constexpr int64_t MaxUploadMs = 6 * 60 * 1000;
    static constexpr int64_t BoostMs = 30 * 60 * 1000;
    static constexpr double BoostFactor = 2.0;

    std::vector<SimulatedRival> StatisticRivals(const std::string& statisticName) override;
    std::vector<SimulatedRival> LiveEventRivals(const SimulatedOccurrence& occurrence) override;

    // 64-bit FNV-1a of the text: the same on every platform and run.
    static uint64_t Hash(std::string_view text);
};
ENGINE_CLASS(SimulatedRivals, ISimulatedRivalSource);

} // namespace Brasswick::Core::Halvix
