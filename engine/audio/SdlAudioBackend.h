#pragma once
// Sound through SDL2_mixer: each voice plays its clip's file on a mixer channel. Silent
// clips (no file) play nothing. Pitch is not supported by the mixer and is ignored.
// Only this class initialises SDL audio.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine {

class SdlAudioBackend final : public IAudioBackend {
public:
    // Opens the audio device; null (with `error`) when there is none.
    static std::shared_ptr<SdlAudioBackend> Create(std::string* error = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool IsHeadless() const override { return false; }
    void Play(const AudioVoice& voice) override;
    void Stop(int voiceId) override;
    void SetVolume(int voiceId, float volume) override;
    void SetPaused(int voiceId, bool paused) override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    std::map<std::string, Mix_Chunk*> _chunks; // by file path; null when it failed to load
    std::map<int, int> _channels;             // voice -> mixer channel
    bool _opened = false;
    bool _started = false;
};

} // namespace Engine
