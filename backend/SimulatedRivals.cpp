/*
 * Makes up leaderboard rows for an event's other players by calculation alone, with nothing stored
 * between calls. LiveEventRivals hashes the occurrence's id into a seed, draws each rival's traits
 * from it in a fixed order, and works out what that rival's latest upload would have said. As the
 * clock moves on, the traits stay and only what follows from the upload time changes.
 */
#include "backend/SimulatedRivals.h"

#include "backend/SimulatedBackendData.h"
#include "backend/LiveEventLeaderBoardExtraData.h"

#include <algorithm>
#include <cstdio>

namespace Brasswick::Core::Halvix {

namespace {

// splitmix64: a small, fixed sequence of draws from one seed.
class Draws {
public:
    explicit Draws(uint64_t seed) : _state(seed) {}
    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // In [low, high] (low when high < low).
    int64_t Between(int64_t low, int64_t high) {
        if (high <= low) return low;
        // Both ends count: Between(0, 2) takes the draw modulo 3 and gives 0, 1 or 2.
        return low + static_cast<int64_t>(Next() % static_cast<uint64_t>(high - low + 1));
    }

private:
    uint64_t _state;
};

std::string RivalId(uint64_t bits) {
    char id[17];
    std::snprintf(id, sizeof id, "%016llX", static_cast<unsigned long long>(bits));
    return id;
}

} // namespace

uint64_t SimulatedRivals::Hash(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text) {
        // Without the cast a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::vector<SimulatedRival> SimulatedRivals::StatisticRivals(const std::string&) { return {}; }

std::vector<SimulatedRival> SimulatedRivals::LiveEventRivals(const SimulatedOccurrence& occurrence) {
    const SimulatedLiveEvent& event = occurrence.event;
    const SimulatedRivalRange& range = event.rivals;
    std::vector<SimulatedRival> rivals;
    if (event.type != Client::Models::EventType::LeaderBoard || !(range.maxPayoutPerMillisecond > 0) ||
        occurrence.nowMs < occurrence.startMs || occurrence.endMs <= occurrence.startMs)
        return rivals;
    Draws draws(Hash(occurrence.id));
    // A maximum below the minimum yields the minimum: 40 and 30 give 40 rivals, while 20 and 30
    // give 20 to 30.
    const int64_t count = draws.Between(std::max(0, range.minCount), std::max(range.minCount, range.maxCount));
    const int64_t start = occurrence.startMs;
    const int64_t asked = std::min(occurrence.nowMs, occurrence.endMs);
    const double lowRate = std::max(0.0, range.minPayoutPerMillisecond);
    const double highRate = std::max(lowRate, range.maxPayoutPerMillisecond);
    for (int64_t i = 0; i < count; ++i) {
        // The order of the draws is part of the result: adding, dropping or moving one changes
        // this rival and those after it. The boost start is drawn for unboosted rivals too.
        const std::string id = RivalId(draws.Next());
        const double rate = lowRate + (highRate - lowRate) * draws.Unit();
        const int64_t every = draws.Between(MinUploadMs, MaxUploadMs);
        const int64_t phase = draws.Between(0, every - 1);
        const bool boosted = draws.Next() % 3 == 0;
        const int64_t boostStart = start + draws.Between(0, (occurrence.endMs - start) / 2);
        const int64_t boostEnd = boostStart + BoostMs;

        // The last upload at or before the asked time; the joining counts as one at the start.
        const int64_t sinceFirst = asked - (start + phase);
        // With every 180000, phase 60000 and asked 460000 after the start, sinceFirst is 400000,
        // two whole intervals fit, and the upload is at 420000. A negative sinceFirst would round
        // toward zero and could give a time still ahead, hence the start.
        const int64_t upload = sinceFirst < 0 ? start : start + phase + (sinceFirst / every) * every;
        // Progress at the upload: the rate throughout, twice over during the boost.
        const int64_t boostedMs =
            boosted ? std::max<int64_t>(0, std::min(upload, boostEnd) - std::max(start, boostStart)) : 0;
        // The second term adds only the boost's extra share. At rate 0.5, an upload 1000000 after
        // the start and 600000 into the boost gives 500000 + 300000 = 800000.
        const double progress =
            rate * static_cast<double>(upload - start) + rate * (BoostFactor - 1) * static_cast<double>(boostedMs);
        const bool boostRunning = boosted && upload >= boostStart && upload < boostEnd;

        UI::LeaderBoard::LiveEventLeaderBoardExtraData record;
        record.Progress = progress;
        record.PayoutPerMillisecond = boostRunning ? rate * BoostFactor : rate;
        record.AdBonusEndTime = boostRunning ? boostEnd : 0;
        record.AdBonusValue = boostRunning ? BoostFactor : 0;

        SimulatedRival rival;
        rival.playerId = id;
        rival.value = progress;
        rival.extraData = Engine::Json::ToText(record);
        rival.lastUpdateMs = upload;
        rivals.push_back(std::move(rival));
    }
    return rivals;
}

} // namespace Brasswick::Core::Halvix
