#pragma once
// The game's audio: CindervaleAudioDatabase lists, per table, the enumeration values
// that have a clip (by value name; the clip is the sound of that name, silent when
// there is no file), and CindervaleAudioService fills the service's tables from it
// once at start-up and plays clips chosen by the AudioTypes enumerations.
#include <string>
#include <vector>

#include "kernel/AudioService.h"
#include "assets/AudioTypes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace Ticwork::Cindervale {

class CindervaleAudioDatabase : public Engine::SerializedComponent<CindervaleAudioDatabase> {
public:
    // Names of eMusic, eAmbient and eSFX values; ActionClips names actions.
    std::vector<std::string> MusicClips;
    std::vector<std::string> AmbientClips;
    std::vector<std::string> SFXClips;
    std::vector<std::string> ActionClips;
    ENGINE_JSON_BASE(CindervaleAudioDatabase, MusicClips, AmbientClips, SFXClips, ActionClips)
};

class CindervaleAudioService : public Engine::ComponentImpl<CindervaleAudioService, Brasswick::Core::AudioService> {
public:
    Engine::Ref<CindervaleAudioDatabase> AudioDatabase;

    // Fills Ambient, Music, SFX and Actions from the database, in that order. A
    // name that is not a value of its enumeration, or a name met a second time in
    // one table, is logged as an error and skipped (the first stays); start-up
    // goes on. Without a database the tables stay empty (logged).
    Engine::Task<void> Initialize() override;

    using AudioService::PlayMusic;
    using AudioService::PlaySFX;
    void PlayMusic(AudioTypes::eMusic music);
    void PlaySFX(AudioTypes::eSFX sfx);
    // Once on the sound-effect channel, not looping, like a sound effect.
    void PlayAmbient(AudioTypes::eAmbient ambient);

    // One table's fill, exposed for the start-up check above.
    static void FillTable(ClipTable& table, const std::vector<std::string>& names, std::string_view tableName,
                          bool (*isValue)(std::string_view));

    ENGINE_JSON_FIELDS(CindervaleAudioService, AudioService, AudioDatabase)
};
ENGINE_CLASS(CindervaleAudioService, Brasswick::Core::AudioService);

} // namespace Ticwork::Cindervale
