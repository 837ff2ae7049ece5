#pragma once
// The device-local settings and counters of the preference store. A member's
// name is part of its stored key, so the names are part of the file format.
#include <cstdint>
#include <string_view>

namespace Brasswick::Core {

enum class ePlayerPref : int32_t {
    UserData = 0,
    TutorialState = 1,
    TotalScore = 2,
    MaxLevel = 3,
    TotalCollectables = 4,
    MusicVolume = 5,
    SFXVolume = 6,
    LanguageCode = 7,
    MuteMusic = 8,
    MuteSFX = 9,
    DisableNotifications = 10,
};

// How a member's value is stored and which getter answers it.
enum class ePlayerPrefKind { Text, Integer, Float, Unknown };

// The member's name ("MusicVolume"); empty for a value that names no member.
std::string_view PlayerPrefName(ePlayerPref pref);
ePlayerPrefKind PlayerPrefKind(ePlayerPref pref);

} // namespace Brasswick::Core
