/*
 * Copies the backend's wire rows into rows that own their text. The constructors turn missing ids,
 * names and progress records into empty strings, and both kinds of board row choose their name
 * through SetDisplayName. GetAvatarSprite works later from the copied address and player id,
 * without the wire row.
 */
#include "events/leaderboard/LeaderBoardEntryInfo.h"

#include "backend/RemoteImage.h"
#include "backend/api/AccountModels.h"
#include "backend/api/LiveEventModels.h"
#include "backend/api/StatisticModels.h"

namespace Brasswick::Core::LeaderBoard {

LeaderBoardEntryInfo::LeaderBoardEntryInfo(const Halvix::Client::Models::PlayerLeaderBoardEntry& row) {
    SetDisplayName(row.DisplayName, std::nullopt, row.Profile.get());
    PlayerId = row.PlayerId.value_or(std::string());
    Position = row.Position;
    Value = row.StatValue;
    // Without a profile AvatarUrl stays unset; a profile without an address gives an empty string.
    // GetAvatarSprite treats the two alike.
    if (row.Profile) AvatarUrl = row.Profile->AvatarUrl.value_or(std::string());
}

void LeaderBoardEntryInfo::SetDisplayName(const std::optional<std::string>& displayName,
                                          const std::optional<std::string>& /*playerId*/,
                                          const Halvix::Client::Models::PlayerProfileModel* profile) {
    // An empty name counts as no name: a row name of "" with a profile called "Ann" gives "", not
    // "Ann".
    const bool named = displayName && !displayName->empty();
    if (profile != nullptr && named) DisplayName = profile->DisplayName.value_or(std::string());
    else DisplayName = named ? *displayName : std::string();
}

Engine::Task<std::optional<Engine::Sprite>> LeaderBoardEntryInfo::GetAvatarSprite() const {
    if (!AvatarUrl || AvatarUrl->empty()) co_return std::nullopt;
    // Started into a local: g++ 12 destroys the temporaries of a co_await expression twice.
    auto download = Backend::RemoteImage::Download(*AvatarUrl, AvatarSpritePrefix + PlayerId);
    co_return co_await download;
}

LiveEventLeaderBoardEntryInfo::LiveEventLeaderBoardEntryInfo(
    const Halvix::Client::Models::LiveEventLeaderBoardEntry& row) {
    // No profile is passed here, so the row's own name is used.
    SetDisplayName(row.DisplayName, row.PlayerId, nullptr);
    PlayerId = row.PlayerId.value_or(std::string());
    Position = row.Position;
    Value = row.StatValue;
    ExtraData = row.ExtraData.value_or(std::string());
    LastUpdate = row.LastUpdate.ToUnixMs();
}

StatisticInfo::StatisticInfo(const Halvix::Client::Models::StatisticValue& value)
    : Name(value.StatisticName.value_or(std::string())), Value(value.Value) {}

} // namespace Brasswick::Core::LeaderBoard
