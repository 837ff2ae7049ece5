#pragma once
// The leaderboard's own rows, made from the backend's wire rows for each
// answer and owned by the caller: a statistic board's row, a live-event
// board's row (with the progress record of the player's last upload and when
// it arrived), and one player statistic.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRegistry.h"

namespace Brasswick::Core::Halvix::Client::Models {
class PlayerLeaderBoardEntry;
class LiveEventLeaderBoardEntry;
class PlayerProfileModel;
class StatisticValue;
} // namespace Brasswick::Core::Halvix::Client::Models

namespace Brasswick::Core::LeaderBoard {

class LeaderBoardEntryInfo {
public:
    // The prefix of the run-time sprite an avatar is kept in, followed by the player id.
    static constexpr const char* AvatarSpritePrefix = "leaderboard_avatar_";

    LeaderBoardEntryInfo() = default;
    explicit LeaderBoardEntryInfo(const Halvix::Client::Models::PlayerLeaderBoardEntry& row);
    virtual ~LeaderBoardEntryInfo() = default;

    std::string DisplayName;
    std::string PlayerId;
    int32_t Position = 0;
    double Value = 0;
    // From the row's player profile; none without a profile.
    std::optional<std::string> AvatarUrl;

    // With a profile and a non-empty row name, the profile's name; otherwise the
    // row name ("" when it has none). The player id never enters it.
    void SetDisplayName(const std::optional<std::string>& displayName, const std::optional<std::string>& playerId,
                        const Halvix::Client::Models::PlayerProfileModel* profile);
    // The avatar picture; none at once without an address, none (logged) when the download fails.
    Engine::Task<std::optional<Engine::Sprite>> GetAvatarSprite() const;
};
ENGINE_CLASS(LeaderBoardEntryInfo);

class LiveEventLeaderBoardEntryInfo : public LeaderBoardEntryInfo {
public:
    LiveEventLeaderBoardEntryInfo() = default;
    explicit LiveEventLeaderBoardEntryInfo(const Halvix::Client::Models::LiveEventLeaderBoardEntry& row);

    // The JSON text of the progress record of the player's last upload; empty when none.
    std::string ExtraData;
    // When the server recorded that upload, ms since 1970-01-01 UTC.
    int64_t LastUpdate = 0;
};
ENGINE_CLASS(LiveEventLeaderBoardEntryInfo, LeaderBoardEntryInfo);

class StatisticInfo {
public:
    StatisticInfo() = default;
    StatisticInfo(std::string name, int32_t value) : Name(std::move(name)), Value(value) {}
    explicit StatisticInfo(const Halvix::Client::Models::StatisticValue& value);

    std::string Name;
    double Value = 0;
};
ENGINE_CLASS(StatisticInfo);

} // namespace Brasswick::Core::LeaderBoard
