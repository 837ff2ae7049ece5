/*
 * Turns a clip name into a shared clip whose length, rate and channel count come from the file's
 * header, without decoding samples. Load asks the name cache first, then looks for a file and has
 * ReadHeader pass the stream to the WAV chunk walker or the Ogg page reader. The result is cached
 * even when it is silent, so a missing file is looked up once until the cache lets go of it. One
 * mutex guards the map and is not held during disk access.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> byName;
};

Cache& C() {
    static Cache cache;
    return cache;
}

// Builds little-endian values byte by byte, so neither host byte order nor alignment matters: 44
// AC 00 00 gives 44100. The top byte is made unsigned first, because shifting it as an int could
// run into the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

// Walks at most 64 chunks and writes the outputs only on success. A "data" chunk met before "fmt "
// is refused, since the length needs the rate and block size.
bool ReadWav(std::ifstream& in, float& length, int& frequency, int& channels) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint32_t rate = 0, blockAlign = 0;
    uint16_t chans = 0;
    // Chunks in any order; only "fmt " and "data" matter.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
        const uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16) return false;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return false;
            chans = U16(fmt + 2);
            rate = U32(fmt + 4);
            blockAlign = U16(fmt + 12);
            // Skips what follows the 16 bytes already read, plus the pad byte that RIFF adds after
            // an odd-sized chunk. A size of 18 skips 2 bytes.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (rate == 0 || blockAlign == 0 || chans == 0) return false;
            // Bytes over bytes per frame over frames per second: 176400 bytes at 4 per frame and
            // 44100 Hz give 1 second. Only the chunk's stated size is used; the samples are not
            // read.
            length = static_cast<float>(static_cast<double>(size) / blockAlign / rate);
            frequency = static_cast<int>(rate);
            channels = chans;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return false;
    }
    return false;
}

bool ReadOgg(std::ifstream& in, float& length, int& frequency, int& channels) {
    // The first page carries the codec's identification header.
    std::vector<unsigned char> head(512);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file under 512 bytes gives a short read; trimming to what arrived makes the size checks
    // below compare against real data.
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) return false;
    const size_t segments = head[26];
    // An Ogg page header is 27 bytes plus one byte per segment, so with one segment the packet
    // starts at byte 28. The 19 bytes demanded next cover the fields read from either codec's
    // header.
    const size_t body = 27 + segments;
    if (head.size() < body + 19) return false;
    const unsigned char* packet = head.data() + body;
    uint32_t rate = 0;
    uint64_t preSkip = 0;
    if (std::memcmp(packet, "\x01vorbis", 7) == 0) {
        channels = packet[11];
        rate = U32(packet + 12);
    } else if (std::memcmp(packet, "OpusHead", 8) == 0) {
        channels = packet[9];
        // Opus counts these start-up samples in its positions though they are not heard. A last
        // position of 48312 with a pre-skip of 312 leaves 48000 samples, or 1 second.
        preSkip = U16(packet + 10);
        rate = 48000; // Opus granule positions always count 48 kHz samples
    } else {
        return false;
    }
    if (rate == 0) return false;
    // The last page's granule position is the stream's length in samples.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page is at most 65307 bytes, so the last page of a stream that ends with the file
    // starts within this tail.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> end(static_cast<size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(end.data()), tail)) return false;
    // Scans backwards so the first match is the last page. It starts 14 bytes before the end
    // because the position field fills bytes 6 to 13 of a page, and it leaves at 0 before the
    // unsigned index can wrap.
    for (size_t i = end.size() >= 14 ? end.size() - 14 : 0;; --i) {
        if (std::memcmp(end.data() + i, "OggS", 4) == 0) {
            const uint64_t granule = U64(end.data() + i + 6);
            const double samples = static_cast<double>(granule > preSkip ? granule - preSkip : 0);
            length = static_cast<float>(samples / rate);
            frequency = static_cast<int>(rate);
            return true;
        }
        if (i == 0) break;
    }
    return false;
}

} // namespace

// The extension is compared case-sensitively, and whatever is not .ogg or .opus is read as WAV.
// After false the outputs may be partly written, so use them only after true.
bool AudioClip::ReadHeader(const std::string& path, float& length, int& frequency, int& channels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string ext = std::filesystem::path(path).extension().string();
    bool ok = ext == ".ogg" || ext == ".opus" ? ReadOgg(in, length, frequency, channels)
                                              : ReadWav(in, length, frequency, channels);
    if (ok && !(std::isfinite(length) && length >= 0)) ok = false;
    return ok;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
    {
        std::lock_guard lock(C().mutex);
        if (auto it = C().byName.find(name); it != C().byName.end()) return it->second;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::string(name);
    if (auto normalized = Resources::NormalizePath(name)) {
        const std::filesystem::path base = Resources::Folder() / "Audio" / *normalized;
        for (const char* ext : {".wav", ".ogg"}) {
            std::filesystem::path file = base;
            file += ext;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            float length = 0;
            int frequency = 0, channels = 0;
            if (ReadHeader(file.string(), length, frequency, channels)) {
                clip->_path = file.string();
                clip->_length = length;
                clip->_frequency = frequency;
                clip->_channels = channels;
            } else {
                Log::Warning("AudioClip '" + clip->_name + "': " + file.string() + " is not a readable WAV or Ogg file; silent");
            }
            // The first file that exists decides, even an unreadable one: with a broken .wav
            // present, the .ogg is not tried.
            break;
        }
    } else {
        Log::Warning("AudioClip: '" + std::string(name) + "' is not a valid clip name; silent");
    }
    std::lock_guard lock(C().mutex);
    // Another thread may have stored the same name while this one read the disk. emplace then
    // keeps the earlier entry, and both callers get that same clip.
    auto [it, inserted] = C().byName.emplace(clip->_name, clip);
    return it->second;
}

// The clip does not enter the cache, so a later Load of the same name does not find it.
std::shared_ptr<const AudioClip> AudioClip::CreateSilent(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    // Written as a negated comparison so that NaN is caught along with negative lengths.
    if (!(lengthSeconds >= 0) || !std::isfinite(lengthSeconds)) {
        Log::Warning("AudioClip.CreateSilent: invalid length; using " + std::to_string(NominalLength) + " s");
        lengthSeconds = NominalLength;
    }
    clip->_length = lengthSeconds;
    return clip;
}

std::size_t AudioClip::ReleaseUnused() {
    std::lock_guard lock(C().mutex);
    // A count of 1 means only the map holds the clip. The lock keeps Load from handing it out
    // between the test and the removal.
    return std::erase_if(C().byName, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Clips still held elsewhere stay alive, but the next Load of such a name builds a separate
// object.
void AudioClip::ClearCache() {
    std::lock_guard lock(C().mutex);
    C().byName.clear();
}

} // namespace Engine
