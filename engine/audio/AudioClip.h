#pragma once
// AudioClip: a sound by name, from data/Resources/Audio/<name>.wav or .ogg. Only the
// header is read here (length, rate, channels); a backend that plays sound loads the
// samples itself. A name without a file gives a silent clip of a nominal length, so
// timing (is it still playing?) works the same with or without sound files.
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip {
public:
    static constexpr float NominalLength = 1.0f;

    // Cached by name; never null (a silent clip when there is no readable file).
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
    // A clip without a file, of the given length (tests, generated cues).
    static std::shared_ptr<const AudioClip> CreateSilent(std::string name, float lengthSeconds);
    static void ClearCache();
    // Forgets the cached clips no source holds any more; answers how many.
    static std::size_t ReleaseUnused();

    const std::string& name() const { return _name; }
    // Seconds at pitch 1.
    float length() const { return _length; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // The sound file; empty for a silent clip.
    const std::string& path() const { return _path; }
    bool IsSilent() const { return _path.empty(); }

    // Length, rate and channels of a WAV or Ogg (Vorbis, Opus) file; false when unreadable.
    static bool ReadHeader(const std::string& path, float& length, int& frequency, int& channels);

private:
    std::string _name;
    std::string _path;
    float _length = NominalLength;
    int _frequency = 44100;
    int _channels = 2;
};

} // namespace Engine
