/*
 * Maps each preference member to two fixed facts, its name text and its value kind, through two
 * independent switches that share no state. A member needs a case in both: one missing from a
 * switch falls through to that function's closing return.
 */
#include "kernel/ePlayerPref.h"

namespace Brasswick::Core {

std::string_view PlayerPrefName(ePlayerPref pref) {
    switch (pref) {
    case ePlayerPref::UserData: return "UserData";
    case ePlayerPref::TutorialState: return "TutorialState";
    case ePlayerPref::TotalScore: return "TotalScore";
    case ePlayerPref::MaxLevel: return "MaxLevel";
    case ePlayerPref::TotalCollectables: return "TotalCollectables";
    case ePlayerPref::MusicVolume: return "MusicVolume";
    case ePlayerPref::SFXVolume: return "SFXVolume";
    case ePlayerPref::LanguageCode: return "LanguageCode";
    case ePlayerPref::MuteMusic: return "MuteMusic";
    case ePlayerPref::MuteSFX: return "MuteSFX";
    case ePlayerPref::DisableNotifications: return "DisableNotifications";
    }
    // Reached by a value cast from a number outside the enum, such as 11. The named results view
    // string literals, so they stay valid for the whole run.
    return {};
}

ePlayerPrefKind PlayerPrefKind(ePlayerPref pref) {
    switch (pref) {
    case ePlayerPref::UserData:
    case ePlayerPref::TutorialState:
    case ePlayerPref::LanguageCode:
        return ePlayerPrefKind::Text;
    case ePlayerPref::TotalScore:
    case ePlayerPref::MaxLevel:
    case ePlayerPref::TotalCollectables:
    // The on/off preferences are kept as integers, as there is no boolean kind.
    case ePlayerPref::MuteMusic:
    case ePlayerPref::MuteSFX:
    case ePlayerPref::DisableNotifications:
        return ePlayerPrefKind::Integer;
    case ePlayerPref::MusicVolume:
    case ePlayerPref::SFXVolume:
        return ePlayerPrefKind::Float;
    }
    return ePlayerPrefKind::Unknown;
}

} // namespace Brasswick::Core
