/*
 * Reads the JSON text of a leaderboard row into a record and projects its progress to a given
 * time. The text overload of Extrapolate goes through Read and passes a readable record on to the
 * record overload, which does the arithmetic. No state is kept between calls.
 */
#include "backend/LeaderBoardProgress.h"

#include <algorithm>
#include <cmath>

namespace Brasswick::Core::LeaderBoard {

using UI::LeaderBoard::LiveEventLeaderBoardExtraData;

std::optional<LiveEventLeaderBoardExtraData> LeaderBoardProgress::Read(std::string_view extraData) {
    if (extraData.empty()) return std::nullopt;
    LiveEventLeaderBoardExtraData record;
    if (!Engine::Json::FromText(record, extraData)) return std::nullopt;
    // The boost fields pass unchecked; Extrapolate tests them.
    const auto usable = [](double x) { return std::isfinite(x) && x >= 0; };
    if (!usable(record.Progress) || !usable(record.PayoutPerMillisecond)) return std::nullopt;
    return record;
}

double LeaderBoardProgress::Extrapolate(const LiveEventLeaderBoardExtraData& record, int64_t lastUpdateMs,
                                        int64_t nowMs, int64_t endMs) {
    const double p = record.Progress;
    const double r = record.PayoutPerMillisecond;
    if (endMs > 0) nowMs = std::min(nowMs, endMs);
    if (!(r > 0) || nowMs <= lastUpdateMs) return p;
    const int64_t boostEnd = record.AdBonusEndTime;
    const double factor = record.AdBonusValue;
    // A boost still running at nowMs takes the other branch, where r counts in full. With p 100, r
    // 2, upload 1000, boost end 4000, factor 2 and now 6000: 100 + 2 * 3000 + 2 * 2000 / 2 = 8100.
    const bool boostEnded = boostEnd > 0 && boostEnd >= lastUpdateMs && boostEnd < nowMs && factor > 0;
    double progress = boostEnded ? p + r * static_cast<double>(boostEnd - lastUpdateMs) +
                                       r * static_cast<double>(nowMs - boostEnd) / factor
                                 : p + r * static_cast<double>(nowMs - lastUpdateMs);
    if (!std::isfinite(progress)) return p;
    return std::max(progress, p);
}

double LeaderBoardProgress::Extrapolate(std::string_view extraData, double value, int64_t lastUpdateMs,
                                        int64_t nowMs, int64_t endMs) {
    const std::optional<LiveEventLeaderBoardExtraData> record = Read(extraData);
    return record ? Extrapolate(*record, lastUpdateMs, nowMs, endMs) : value;
}

} // namespace Brasswick::Core::LeaderBoard
