/*
 * Turns audio enumeration values into their names and back. Three tables, one per enumeration, are
 * expanded from the clip lists in the header, so a clip added to a list gains its name here
 * without another edit. The public functions pick the table by type and share two linear searches.
 */
#include "assets/AudioTypes.h"

#include <utility>

namespace Ticwork::Cindervale {

namespace {

template <class E>
using NameTable = std::vector<std::pair<E, std::string_view>>;


const NameTable<AudioTypes::eMusic>& MusicNames() {
    // Built on the first call and kept for the program's life. The names are string literals, so
    // the views handed out stay valid.
    static const NameTable<AudioTypes::eMusic> table = {
        {AudioTypes::eMusic::None, "None"},
#define CINDERVALE_AUDIO_ROW(name, value) {AudioTypes::eMusic::name, #name},
        CINDERVALE_MUSIC_CLIPS(CINDERVALE_AUDIO_ROW)
#undef CINDERVALE_AUDIO_ROW
    };
    return table;
}

const NameTable<AudioTypes::eAmbient>& AmbientNames() {
    static const NameTable<AudioTypes::eAmbient> table = {
        {AudioTypes::eAmbient::None, "None"},
#define CINDERVALE_AUDIO_ROW(name, value) {AudioTypes::eAmbient::name, #name},
        CINDERVALE_AMBIENT_CLIPS(CINDERVALE_AUDIO_ROW)
#undef CINDERVALE_AUDIO_ROW
    };
    return table;
}

const NameTable<AudioTypes::eSFX>& SFXNames() {
    static const NameTable<AudioTypes::eSFX> table = {
        {AudioTypes::eSFX::None, "None"},
#define CINDERVALE_AUDIO_ROW(name, value) {AudioTypes::eSFX::name, #name},
        CINDERVALE_SFX_CLIPS(CINDERVALE_AUDIO_ROW)
#undef CINDERVALE_AUDIO_ROW
    };
    return table;
}

// The first matching row wins. With music values running from -1 to 6, a cast 7 matches no row and
// gives an empty view.
template <class E>
std::string_view NameIn(const NameTable<E>& table, E value) {
    for (const auto& [member, name] : table)
        if (member == value) return name;
    return {};
}

// The comparison is case-sensitive: "Lagoon" gives eAmbient::Lagoon, "lagoon" gives nullopt.
template <class E>
std::optional<E> ParseIn(const NameTable<E>& table, std::string_view text) {
    for (const auto& [member, name] : table)
        if (name == text) return member;
    return std::nullopt;
}

} // namespace

std::string_view AudioTypes::Name(eMusic value) { return NameIn(MusicNames(), value); }
std::string_view AudioTypes::Name(eAmbient value) { return NameIn(AmbientNames(), value); }
std::string_view AudioTypes::Name(eSFX value) { return NameIn(SFXNames(), value); }
std::optional<AudioTypes::eMusic> AudioTypes::ParseMusic(std::string_view name) { return ParseIn(MusicNames(), name); }
std::optional<AudioTypes::eAmbient> AudioTypes::ParseAmbient(std::string_view name) { return ParseIn(AmbientNames(), name); }
std::optional<AudioTypes::eSFX> AudioTypes::ParseSFX(std::string_view name) { return ParseIn(SFXNames(), name); }

} // namespace Ticwork::Cindervale
