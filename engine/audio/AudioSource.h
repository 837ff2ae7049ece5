#pragma once
// AudioSource: plays clips through the current audio backend. Playing time is real
// (unscaled) time, as sound does not slow down with the time scale: a non-looping play
// ends after the clip's length divided by the pitch. Volumes reaching the backend carry
// the source volume, mute and the mixer group's gain.
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioSource : public SerializedComponent<AudioSource> {
public:
    // A clip name (see AudioClip::Load); resolved when the source wakes.
    std::string _clip;
    bool _loop = false;
    float _volume = 1;
    float _pitch = 1;
    bool _mute = false;
    bool _playOnAwake = false;
    // Mixer group: "Music" or "SFX" ("Master" follows the master only).
    std::string _outputGroup = "SFX";
    ENGINE_JSON_BASE(AudioSource, _clip, _loop, _volume, _pitch, _mute, _playOnAwake, _outputGroup)

    AudioSource() = default;
    // Settings only: the copy plays nothing.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<const AudioClip>& clip();
    void SetClip(std::shared_ptr<const AudioClip> clip);
    void SetClip(std::string_view name);

    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    const std::string& outputGroup() const { return _outputGroup; }
    void SetOutputGroup(std::string group) { _outputGroup = std::move(group); }

    // Restarts the clip from the beginning (stopping what this source played).
    void Play();
    // Plays after `delaySeconds` of real time; counts as playing while it waits.
    void PlayDelayed(float delaySeconds);
    // Fires a clip over whatever plays, without changing the source's own clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // The source's own clip is playing, waiting to, or paused mid-play (one-shots aside).
    bool isPlaying() const { return _state != PlayState::Idle && !_paused; }
    bool isPaused() const { return _paused; }
    // Seconds into the clip.
    float time() const { return _time; }
    // Moves the playback position to `seconds` into the clip (clamped to the clip's
    // length). While playing it takes effect at once; otherwise the next Play or
    // PlayDelayed starts there. Non-finite values are logged and ignored.
    void SetTime(float seconds);
    int oneShotsPlaying() const { return static_cast<int>(_oneShots.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class PlayState { Idle, Waiting, Playing };
    struct OneShot {
        int voice = 0;
        float remaining = 0;
        float scale = 1;
        float sent = 0;
    };

    // Loads `_clip` when it names another clip than the one held (data written after waking).
    void ResolveClip();
    float EffectiveVolume(float scale) const;
    float PlayLength(const AudioClip& clip) const;
    void StartVoice();
    void StopVoice();

    std::shared_ptr<const AudioClip> _clipRef;
    PlayState _state = PlayState::Idle;
    bool _paused = false;
    float _delay = 0;
    float _time = 0;
    // Where the next start begins (SetTime while not playing).
    float _startTime = 0;
    int _voice = 0;
    float _sentVolume = -1;
    std::vector<OneShot> _oneShots;
    int64_t _firstFrame = 0;
    bool _autoPlayed = false;
};

} // namespace Engine
