#pragma once
// AudioMixer: named volume parameters in decibels, one per group. "MasterVolume" scales
// everything; "MusicVolume" and "SFXVolume" scale the sources routed to the "Music" and
// "SFX" groups. 0 dB is full volume; -80 dB (or lower) is off. Sources pick up changes
// in their next frame.
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class AudioMixer {
public:
    static constexpr float MinDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    // The game's one mixer.
    static AudioMixer& Main();

    // False (logged) for an unknown parameter; the value is clamped to -80..20 dB.
    bool SetFloat(std::string_view name, float decibels);
    // False for an unknown parameter (value untouched).
    bool GetFloat(std::string_view name, float& decibels) const;
    // Back to 0 dB.
    bool ClearFloat(std::string_view name);
    void ResetAll();
    bool HasParameter(std::string_view name) const;

    // Linear gain of a group (its parameter times the master); unknown groups follow the master.
    float GroupGain(std::string_view group) const;
    // Bumps on every change, so sources know when to resend volumes.
    int revision() const { return _revision; }

    static float DecibelsToLinear(float decibels);
    // -80 for silence.
    static float LinearToDecibels(float linear);

private:
    AudioMixer();
    std::map<std::string, float, std::less<>> _parameters;
    int _revision = 0;
};

} // namespace Engine
