#pragma once
// A live-event leaderboard row's progress carried on from the player's last
// upload to a later time: the upload's progress P plus its payout rate R for
// the time since, with R counting in full up to the end of an ad boost the
// player had at the upload and divided by the boost's factor after it. Other
// players' records are outside input: a record that does not read, or whose P
// or R is not a finite, non-negative number, gives none (show the server's
// value); a boost factor of 0 or less, or a boost that ended before the
// upload, counts as no boost; the result never falls below P.
#include <cstdint>
#include <optional>
#include <string_view>

#include "backend/LiveEventLeaderBoardExtraData.h"

namespace Brasswick::Core::LeaderBoard {

struct LeaderBoardProgress {
    // The record of an upload's JSON text; none when it is empty, unreadable
    // or carries a progress or rate that is not a finite number of at least 0.
    static std::optional<UI::LeaderBoard::LiveEventLeaderBoardExtraData> Read(std::string_view extraData);
    // The progress at `nowMs` (ms since 1970) of a record uploaded at `lastUpdateMs`;
    // a positive `endMs` caps `nowMs` at the event's end.
    static double Extrapolate(const UI::LeaderBoard::LiveEventLeaderBoardExtraData& record, int64_t lastUpdateMs,
                              int64_t nowMs, int64_t endMs = 0);
    // Both steps; `value` (the server's) when the record does not read.
    static double Extrapolate(std::string_view extraData, double value, int64_t lastUpdateMs, int64_t nowMs,
                              int64_t endMs = 0);
};

} // namespace Brasswick::Core::LeaderBoard
