#pragma once
// AudioService: the kernel's audio component. Three channels (music, sound effects,
// interface sounds), four clip tables keyed by clip name, and volumes routed through
// the engine mixer's "MusicVolume" and "SFXVolume" parameters (decibels). A muted
// group is its parameter at -80 dB; un-muting restores the stored volume
// preference. Fades run here, one per frame step, in real (unscaled) time.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/BaseAudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/DiscStorageService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Ticwork {
class IDependencyContainer;
}

namespace Brasswick::Core {

class AudioService : public Engine::ComponentImpl<AudioService, BaseBehaviour>, public IInitializable {
public:
    using ClipTable = std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>>;

    static constexpr float MutedDecibels = -80.0f;
    static constexpr std::string_view MusicVolumeParameter = "MusicVolume";
    static constexpr std::string_view SFXVolumeParameter = "SFXVolume";

    Engine::Ref<BaseAudioSource> SFXAudioSource;
    Engine::Ref<BaseAudioSource> MusicAudioSource;
    Engine::Ref<BaseAudioSource> UIAudioSource;

    ClipTable Music;
    ClipTable SFX;
    ClipTable Actions;
    ClipTable Ambient;

    // Nothing here; a game's service fills the tables.
    Engine::Task<void> Initialize() override;
    // At each content load: the channels take their sources again, the stored
    // volumes and mutes reach the mixer, and the tables are looked up in the order
    // Music, SFX, Ambient, Actions.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);

    // Sets the mixer parameter and stores the preference.
    void SetMusicVolume(float decibels);
    void SetSFXVolume(float decibels);
    float GetMusicVolume() const;
    float GetSFXVolume() const;
    // On: the stored volume; off: -80 dB. Stores the mute preference (1 when off).
    void ToggleMusic(bool on);
    void ToggleSFX(bool on);

    // From the Music table only. An unknown name, or the clip the music channel
    // already holds, changes nothing; another clip starts at once.
    void PlayMusic(std::string_view clipName);
    void PlaySFX(std::string_view clipName, float pitch, float delaySeconds);
    void PlayUISFX(std::string_view clipName);
    // The first table, in lookup order, that holds the name; null otherwise.
    std::shared_ptr<const Engine::AudioClip> TryGetClip(std::string_view clipName) const;

    // Volume of the channel's first source from 0, by 0.2 x frame time / D per frame,
    // to exactly 1 (a full fade takes 5 x D); D = 0 goes straight to full.
    void FadeIn(BaseAudioSource& channel, float durationSeconds);
    // Volume of the channel's first source down to 0 over about D seconds; then the
    // source stops and gets its volume back.
    void FadeOut(BaseAudioSource& channel, float durationSeconds);
    // True: the music fades out over 0.5 s; false: the music fades in with D = 0.
    void FadeMusic(bool fadeOut);
    // Fades still running.
    int FadeCount() const { return static_cast<int>(_fades.size()); }

    void SetDiscStorageService(std::shared_ptr<DiscStorageService> service) { _discStorageService = std::move(service); }
    const std::shared_ptr<DiscStorageService>& discStorageService() const { return _discStorageService; }

    static void DeclareInjectedFields(InjectedFields<AudioService>& fields) {
        INJECT_FIELD(fields, AudioService, _discStorageService);
    }

    void Update() override;

    ENGINE_JSON_BASE(AudioService, SFXAudioSource, MusicAudioSource, UIAudioSource)

protected:
    std::shared_ptr<DiscStorageService> _discStorageService;

private:
    struct Fade {
        bool fadeOut = false;
        Engine::Ref<BaseAudioSource> channel;
        Engine::Ref<Engine::AudioSource> source;
        float duration = 0;
        float startVolume = 1;
        // Steps begin in the frame after this one.
        int64_t startFrame = 0;
    };

    void ApplyGroup(std::string_view parameter, ePlayerPref volumePref, bool on);
    float StoredVolume(ePlayerPref volumePref) const;
    void StoreVolume(ePlayerPref volumePref, float decibels);
    // Advances one fade by a frame; true once it ended.
    static bool StepFade(Fade& fade, float delta);
    void DropFadesOf(const Engine::AudioSource* source);

    std::vector<const ClipTable*> _databases;
    std::vector<Fade> _fades;
};
ENGINE_CLASS(AudioService, BaseBehaviour, IInitializable);

} // namespace Brasswick::Core
