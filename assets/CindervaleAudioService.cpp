/*
 * Fills four clip tables from the names in the audio database and plays clips chosen by
 * enumeration value. Initialize passes each name list to FillTable with a check that decides which
 * names the table accepts. The play methods turn a value back into its name, which is the key the
 * clip was stored under, and hand it to the base service.
 */
#include "assets/CindervaleAudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Ticwork::Cindervale {

namespace {

// "None" parses successfully, so it has to be ruled out separately; otherwise it would get a table
// entry.
bool IsMusic(std::string_view name) {
    const auto value = AudioTypes::ParseMusic(name);
    return value && *value != AudioTypes::eMusic::None;
}
bool IsAmbient(std::string_view name) {
    const auto value = AudioTypes::ParseAmbient(name);
    return value && *value != AudioTypes::eAmbient::None;
}
bool IsSFX(std::string_view name) {
    const auto value = AudioTypes::ParseSFX(name);
    return value && *value != AudioTypes::eSFX::None;
}
// Actions have no enumeration to check against, so any text passes except an empty one and "None".
bool IsAction(std::string_view name) { return !name.empty() && name != "None"; }

} // namespace

void CindervaleAudioService::FillTable(ClipTable& table, const std::vector<std::string>& names,
                                       std::string_view tableName, bool (*isValue)(std::string_view)) {
    for (const std::string& name : names) {
        if (!isValue(name)) {
            Engine::Log::Error("[CindervaleAudioService] \"" + name + "\" names no clip of the " +
                               std::string(tableName) + " table; skipped");
            continue;
        }
        // Tested before the emplace because its arguments are evaluated first: a repeated name
        // would load a clip only to discard it.
        if (table.count(name) != 0) {
            Engine::Log::Error("[CindervaleAudioService] The clip \"" + name + "\" is listed twice in the " +
                               std::string(tableName) + " table; the first is kept");
            continue;
        }
        table.emplace(name, Engine::AudioClip::Load(name));
    }
}

Engine::Task<void> CindervaleAudioService::Initialize() {
    // The pointer is fetched once and used for the four fills, which run without suspending in
    // between.
    const CindervaleAudioDatabase* database = AudioDatabase.Get();
    if (database == nullptr) {
        Engine::Log::Error("[CindervaleAudioService] No audio database; every clip table stays empty");
        co_return;
    }
    FillTable(Ambient, database->AmbientClips, "Ambient", &IsAmbient);
    FillTable(Music, database->MusicClips, "Music", &IsMusic);
    FillTable(SFX, database->SFXClips, "SFX", &IsSFX);
    FillTable(Actions, database->ActionClips, "Actions", &IsAction);
    co_return;
}

void CindervaleAudioService::PlayMusic(AudioTypes::eMusic music) {
    // None has the real name "None", so without this test it would be looked up as a clip.
    if (music != AudioTypes::eMusic::None)
        PlayMusic(AudioTypes::Name(music));
}

void CindervaleAudioService::PlaySFX(AudioTypes::eSFX sfx) {
    if (sfx != AudioTypes::eSFX::None)
        PlaySFX(AudioTypes::Name(sfx), 1, 0);
}

void CindervaleAudioService::PlayAmbient(AudioTypes::eAmbient ambient) {
    if (ambient != AudioTypes::eAmbient::None)
        PlaySFX(AudioTypes::Name(ambient), 1, 0);
}

ENGINE_COMPONENT(CindervaleAudioDatabase);
ENGINE_COMPONENT(CindervaleAudioService);

} // namespace Ticwork::Cindervale
