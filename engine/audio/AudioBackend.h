#pragma once
// Where sound goes. Audio sources talk to the current backend by voice id: the
// recording backend (the default, headless) keeps a log tests read; the SDL2_mixer one
// plays the clips' files. Without an explicit choice, the SDL backend is tried once a
// window is open (the current renderer is not headless) and dropped when it closes.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

struct AudioVoice {
    int id = 0;
    std::shared_ptr<const AudioClip> clip;
    // Final volume 0..1 (source volume, one-shot scale, mute and mixer group applied).
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Mixer group: "Music", "SFX" or "Master".
    std::string group;
    // Seconds into the clip where playback begins.
    float start = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual bool IsHeadless() const = 0;
    virtual void Play(const AudioVoice& voice) = 0;
    virtual void Stop(int voiceId) = 0;
    virtual void SetVolume(int voiceId, float volume) = 0;
    virtual void SetPaused(int voiceId, bool paused) = 0;
};

class RecordingAudioBackend final : public IAudioBackend {
public:
    enum class Kind { Play, Stop, Volume, Pause, Resume };
    struct Record {
        Kind kind = Kind::Play;
        int voice = 0;
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        std::string group;
        // Time::unscaledTime() when it happened.
        double time = 0;
        // Play: seconds into the clip where it began.
        float start = 0;
    };

    bool IsHeadless() const override { return true; }
    void Play(const AudioVoice& voice) override;
    void Stop(int voiceId) override;
    void SetVolume(int voiceId, float volume) override;
    void SetPaused(int voiceId, bool paused) override;

    const std::vector<Record>& Records() const { return _records; }
    // Names of the clips started, in order.
    std::vector<std::string> PlayedClips() const;
    bool IsVoicePlaying(int voiceId) const { return _playing.count(voiceId) != 0; }
    int PlayingCount() const { return static_cast<int>(_playing.size()); }
    // Drops the log; voices playing stay known.
    void ClearRecords() { _records.clear(); }
    // Forgets everything, playing voices included.
    void Clear();

private:
    std::vector<Record> _records;
    std::set<int> _playing;
    std::vector<std::pair<int, std::string>> _clips; // voice -> clip name, for later records
    std::string ClipOf(int voiceId) const;
};

class AudioSystem {
public:
    // The backend in use (see the top of this file).
    static IAudioBackend& Backend();
    // Null goes back to automatic choice.
    static void SetBackend(std::shared_ptr<IAudioBackend> backend);
    // The shared recording backend (what headless runs use).
    static RecordingAudioBackend& Recording();
    static int NewVoiceId();
};

} // namespace Engine
