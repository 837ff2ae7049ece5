// Audio headless: clips by name, sources timed on the stepped clock, the mixer's dB
// parameters, all read back from the recording backend.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using Kind = RecordingAudioBackend::Kind;

// Resets the process-wide audio state around each test: backend, recorded calls, mixer levels and
// clip cache. Tests move time with Step or RunFor and then read what the sources sent to the
// backend.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        // Keeps the text of warnings and errors so tests can count them. The listener captures
        // this, so TearDown has to remove it before the fixture is destroyed.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Warning) warnings.push_back(text);
        });
        // With no backend set, playback goes to the recording one that the tests read.
        AudioSystem::SetBackend(nullptr);
        AudioSystem::Recording().Clear();
        AudioMixer::Main().ResetAll();
        AudioClip::ClearCache();
    }
    void TearDown() override {
        // Comes before the clearing, so whatever the shutdown itself records is wiped too.
        Runtime::Instance().Shutdown();
        AudioSystem::Recording().Clear();
        AudioMixer::Main().ResetAll();
        AudioClip::ClearCache();
        // The path stays empty unless the test called AudioFolder; the other tests never touch the
        // resource root.
        if (!_root.empty()) {
            Resources::SetRoot({});
            std::error_code ec;
            fs::remove_all(_root, ec);
        }
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    static void Step(int64_t ms) { Runtime::Instance().Step(ms); }
    static RecordingAudioBackend& Recording() { return AudioSystem::Recording(); }

    // The clip is silent and has a set length, so timing can be tested without a sound file. Its
    // name, "chime", is what the records show.
    AudioSource* MakeSource(float clipLength, const std::string& group = "SFX") {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::CreateSilent("chime", clipLength));
        source->SetOutputGroup(group);
        return source;
    }
    // A data folder of our own with Resources/Audio.
    fs::path AudioFolder() {
        static std::atomic<int> counter{0};
        _root = fs::temp_directory_path() / ("cindervale-audio-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++counter));
        fs::create_directories(_root / "Resources" / "Audio");
        // The root is the folder above Resources. Clips are then loaded by bare name from
        // Resources/Audio below it.
        Resources::SetRoot(_root);
        return _root / "Resources" / "Audio";
    }

    std::vector<std::string> warnings;

private:
    int _logId = 0;
    fs::path _root;
};

TEST_F(AudioTest, SourceStopsPlayingAfterItsClipLengthOverPitch) {
    struct Case {
        float pitch;
        // The last step at which the source still plays: the clip length over the pitch, less one
        // step. At pitch 2 that is 500 / 2 - 50 = 200 ms.
        int64_t lastPlayingMs;
    };
    // A half-second clip; steps of 50 ms.
    for (const Case& c : std::vector<Case>{{1.0f, 450}, {2.0f, 200}, {0.5f, 950}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        AudioSource* source = MakeSource(0.5f);
        source->SetPitch(c.pitch);
        source->Play();
        ASSERT_EQ(Recording().Records().size(), 1u);
        EXPECT_EQ(Recording().Records()[0].kind, Kind::Play);
        EXPECT_EQ(Recording().Records()[0].clip, "chime");
        EXPECT_FLOAT_EQ(Recording().Records()[0].pitch, c.pitch);

        int64_t elapsed = 0;
        while (elapsed < c.lastPlayingMs) {
            Step(50);
            elapsed += 50;
            ASSERT_TRUE(source->isPlaying()) << "at " << elapsed << " ms";
        }
        // This step lands exactly on the end of the clip, and the source must stop on it, not one
        // step later.
        Step(50);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(Recording().Records().back().kind, Kind::Stop);
        EXPECT_EQ(Recording().PlayingCount(), 0);
        // Removes this pass's source and its records, so that the size of one and the index 0
        // checked above hold again for the next pitch.
        Runtime::Instance().Shutdown();
        Recording().Clear();
    }
}

TEST_F(AudioTest, PlaybackIgnoresTheTimeScale) {
    AudioSource* source = MakeSource(0.3f);
    // A scale of 0 freezes scaled time. The 0.3 s clip must still end after three real steps of
    // 100 ms.
    Time::SetTimeScale(0);
    source->Play();
    Runtime::Instance().RunFor(300, 100);
    EXPECT_FALSE(source->isPlaying()) << "sound runs on real time";
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndDelayedPlayWaits) {
    AudioSource* music = MakeSource(0.2f, "Music");
    music->SetLoop(true);
    music->Play();
    // Five times the length of the 0.2 s clip, so without the loop flag the source would have
    // stopped long before.
    Runtime::Instance().RunFor(1000, 100);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(Recording().Records().front().loop);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Recording().PlayingCount(), 0);

    // Drops the music's records, so the lists checked below belong to the delayed source alone.
    Recording().ClearRecords();
    AudioSource* later = MakeSource(0.2f);
    // Due at 300 ms: nothing is recorded at 200, the clip starts on the step to 300, and its 0.2 s
    // are over at 500.
    later->PlayDelayed(0.3f);
    EXPECT_TRUE(later->isPlaying()) << "waiting counts as playing";
    Runtime::Instance().RunFor(200, 100);
    EXPECT_TRUE(Recording().Records().empty());
    Step(100);
    ASSERT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"chime"}));
    Runtime::Instance().RunFor(200, 100);
    EXPECT_FALSE(later->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceAndEndByThemselves) {
    AudioSource* source = MakeSource(1.0f);
    // The source's volume and the one-shot's own scale multiply: 0.5 * 0.5 gives the 0.25 in the
    // record.
    source->SetVolume(0.5f);
    source->PlayOneShot(AudioClip::CreateSilent("pop", 0.2f), 0.5f);
    EXPECT_FALSE(source->isPlaying()) << "a one-shot is not the source's own clip";
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    ASSERT_EQ(Recording().Records().size(), 1u);
    EXPECT_EQ(Recording().Records()[0].clip, "pop");
    EXPECT_FLOAT_EQ(Recording().Records()[0].volume, 0.25f);
    // Nobody stops the one-shot. It leaves the count and the backend when its own 0.2 s are up,
    // whatever the length of the source's clip.
    Runtime::Instance().RunFor(200, 100);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_EQ(Recording().PlayingCount(), 0);
}

TEST_F(AudioTest, MixerParametersInDecibelsReachPlayingSources) {
    AudioMixer& mixer = AudioMixer::Main();
    AudioSource* music = MakeSource(10, "Music");
    AudioSource* sfx = MakeSource(10, "SFX");
    music->Play();
    sfx->Play();
    // Drops the two Play records, so what follows is caused by the mixer alone.
    Recording().ClearRecords();

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
    // Gives the playing sources a frame to pick up the new level. A source whose volume stays the
    // same adds no record, hence exactly one.
    Step(100);
    ASSERT_EQ(Recording().Records().size(), 1u) << "only the music source changed";
    EXPECT_EQ(Recording().Records()[0].kind, Kind::Volume);
    EXPECT_FLOAT_EQ(Recording().Records()[0].volume, 0);

    // 10 to the power of (-6.0206 / 20) is 0.5, so this halves the volume.
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -6.0206f));
    Step(100);
    EXPECT_NEAR(Recording().Records().back().volume, 0.5f, 1e-4f);

    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -80);
    // A level below the range is accepted and the call returns true; the stored value is the
    // minimum.
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -200));
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", db));
    EXPECT_FLOAT_EQ(db, AudioMixer::MinDecibels) << "clamped";
    warnings.clear();
    EXPECT_FALSE(mixer.SetFloat("VoiceVolume", 0));
    EXPECT_FALSE(mixer.GetFloat("VoiceVolume", db));
    // Both calls with the unknown parameter fail, but together they log one warning.
    EXPECT_EQ(warnings.size(), 1u);

    struct Case {
        float db;
        float linear;
    };
    // The rule is 10^(dB / 20), so -20 gives 0.1 and 20 gives 10. At -80 the formula alone would
    // give 0.0001, which the tolerance tells apart from the true zero expected from there down.
    for (const Case& c : std::vector<Case>{{0, 1}, {-80, 0}, {-100, 0}, {-20, 0.1f}, {20, 10}})
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.db), c.linear, 1e-5f) << c.db << " dB";
    // Zero has no logarithm, so it maps to the floor and not to minus infinity.
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibels(0), -80);
}

TEST_F(AudioTest, MuteAndDisableSilenceTheSource) {
    AudioSource* source = MakeSource(10);
    source->Play();
    // Muting sends a volume of 0 and doesn't stop the source; the stop is recorded later, when the
    // object is deactivated.
    source->SetMute(true);
    Step(100);
    EXPECT_FLOAT_EQ(Recording().Records().back().volume, 0);
    // Takes effect at once: the Stop record is checked without another step.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Recording().Records().back().kind, Kind::Stop);
}

// Low byte first, as WAV and Ogg store numbers, whatever the byte order of the machine: 8000 is
// 0x1F40 and goes out as 40 1F 00 00.
void WriteLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One Ogg page holding one packet (the checksum is not checked when reading lengths).
void WriteOggPage(std::ofstream& out, uint64_t granule, const std::string& packet) {
    out.write("OggS", 4);
    // The version byte, then the header flags.
    out.put(0);
    out.put(0);
    // The 64-bit granule position, written as two halves with the low one first.
    WriteLe(out, static_cast<uint32_t>(granule), 4);
    WriteLe(out, static_cast<uint32_t>(granule >> 32), 4);
    // The stream's serial number, followed by the page sequence number and the checksum, both left
    // at zero.
    WriteLe(out, 1, 4);
    WriteLe(out, 0, 4);
    WriteLe(out, 0, 4);
    // One segment, whose length is the next byte. The packet must therefore be shorter than 255
    // bytes, since a segment of 255 means that the packet continues; the ones below have 32 and
    // 40.
    out.put(1);
    out.put(static_cast<char>(packet.size()));
    out.write(packet.data(), static_cast<std::streamsize>(packet.size()));
}

TEST_F(AudioTest, ClipsReadTheirLengthFromWavAndOggFilesOrAreSilent) {
    const fs::path folder = AudioFolder();
    {
        // 16-bit mono at 8000 Hz, 0.75 s, with an extra chunk before the data.
        std::ofstream wav(folder / "Beep.wav", std::ios::binary);
        // 6000 samples at 8000 a second are 0.75 s, and at two bytes each they take 12000 bytes.
        const uint32_t samples = 6000, dataBytes = samples * 2;
        wav.write("RIFF", 4);
        // Counts what follows this field: 36 bytes for the WAVE tag, the format chunk and the data
        // header, 12 for the LIST chunk, then the samples.
        WriteLe(wav, 36 + 12 + dataBytes, 4);
        wav.write("WAVEfmt ", 8);
        WriteLe(wav, 16, 4);
        WriteLe(wav, 1, 2);
        WriteLe(wav, 1, 2);
        WriteLe(wav, 8000, 4);
        // Bytes per second: 8000 samples of two bytes. The next two fields are the bytes per
        // sample frame and the bits per sample.
        WriteLe(wav, 16000, 4);
        WriteLe(wav, 2, 2);
        WriteLe(wav, 16, 2);
        // Sits where a plain file has its data chunk, so a reader that expects the samples at a
        // fixed offset gets the length wrong. It has to go from chunk to chunk by their sizes.
        wav.write("LIST", 4);
        WriteLe(wav, 4, 4);
        wav.write("INFO", 4);
        wav.write("data", 4);
        WriteLe(wav, dataBytes, 4);
        wav.write(std::string(dataBytes, '\0').data(), dataBytes);
    }
    {
        std::ofstream ogg(folder / "Theme.ogg", std::ios::binary);
        std::string id("\x01vorbis", 7);
        // The explicit length keeps the zero bytes, which would otherwise end the string at once.
        // These are the four version bytes; the byte after them is the channel count, 2.
        id += std::string("\0\0\0\0", 4) + '\x02';
        id += std::string("\x44\xAC\0\0", 4); // 44100 Hz
        id += std::string(16, '\0');
        WriteOggPage(ogg, 0, id);
        // The granule position of the last page is the total number of samples: 88200 / 44100 is 2
        // s. The packet itself is filler.
        WriteOggPage(ogg, 88200, std::string(40, 'x')); // two seconds of samples
    }
    // This temporary stream closes at the end of the statement, as the two above close with their
    // blocks, so the three files are complete before the first Load.
    std::ofstream(folder / "Broken.wav") << "not a wave";

    auto beep = AudioClip::Load("Beep");
    EXPECT_FALSE(beep->IsSilent());
    EXPECT_NEAR(beep->length(), 0.75f, 1e-5f);
    EXPECT_EQ(beep->frequency(), 8000);
    EXPECT_EQ(beep->channels(), 1);
    // Compares the pointers: the second Load returns the same clip object.
    EXPECT_EQ(AudioClip::Load("Beep"), beep) << "cached by name";

    auto theme = AudioClip::Load("Theme");
    EXPECT_FALSE(theme->IsSilent());
    EXPECT_NEAR(theme->length(), 2.0f, 1e-5f);
    EXPECT_EQ(theme->channels(), 2);

    warnings.clear();
    auto broken = AudioClip::Load("Broken");
    EXPECT_TRUE(broken->IsSilent());
    EXPECT_EQ(warnings.size(), 1u);
    auto missing = AudioClip::Load("NoSuchSound");
    EXPECT_TRUE(missing->IsSilent());
    // A missing clip still gets a length, so a source that plays it starts and ends like with a
    // real one.
    EXPECT_FLOAT_EQ(missing->length(), AudioClip::NominalLength);
    // A name that climbs out of the audio folder gives a silent clip as well.
    auto escaping = AudioClip::Load("../../etc/passwd");
    EXPECT_TRUE(escaping->IsSilent());
    // The broken file accounted for one, so the missing and the escaping name together add just
    // one more.
    EXPECT_EQ(warnings.size(), 2u);

    // A named clip times a source the same way, file or not.
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip("Beep");
    source->Play();
    // The clip lasts 0.75 s: with steps of 100 ms it still plays at 700 and is over at 800.
    Runtime::Instance().RunFor(700, 100);
    EXPECT_TRUE(source->isPlaying());
    Step(100);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipIsLogged) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->Play();
    source->PlayOneShot(std::shared_ptr<const AudioClip>());
    EXPECT_FALSE(source->isPlaying());
    // One warning for each call, and nothing gets as far as the backend.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(Recording().Records().empty());
}

} // namespace

TEST_F(AudioTest, SetTimeMovesWherePlaybackStartsOrStands) {
    struct Case {
        const char* name;
        bool whilePlaying;
        float seconds;
        // For the row that jumps while playing this is 0, because its Play record was made before
        // the jump.
        float expectedStart;   // seconds the Play record starts at
        // What is left of the clip, less one step: from 0.6 s there are 400 ms left, so 350. A
        // start clamped to the end leaves nothing, and the first step stops the source.
        int64_t playsForMs;    // the clip (1 s, steps of 50 ms) still plays at this time...
    };
    const std::vector<Case> cases = {
        {"before play: starts there", false, 0.6f, 0.6f, 350},
        {"before play: clamped to the length", false, 5.0f, 1.0f, 0},
        {"before play: clamped to zero", false, -1.0f, 0.0f, 950},
        {"while playing: jumps", true, 0.8f, 0.0f, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(1.0f);
        if (c.whilePlaying) {
            source->Play();
            source->SetTime(c.seconds);
            // The new position can be read at once, before the clock moves.
            EXPECT_FLOAT_EQ(source->time(), c.seconds);
        } else {
            source->SetTime(c.seconds);
            source->Play();
        }
        ASSERT_FALSE(Recording().Records().empty());
        EXPECT_FLOAT_EQ(Recording().Records()[0].start, c.expectedStart);
        int64_t elapsed = 0;
        while (elapsed < c.playsForMs) {
            Step(50);
            elapsed += 50;
            ASSERT_TRUE(source->isPlaying()) << "at " << elapsed << " ms";
        }
        Step(50);
        EXPECT_FALSE(source->isPlaying()) << "... and not one step later";
        // The position is used once: the next play starts from the beginning.
        Recording().ClearRecords();
        // The source has ended by itself here, so this is a fresh start. A leftover position would
        // show up in its start field.
        source->Play();
        EXPECT_FLOAT_EQ(Recording().Records().back().start, 0.0f);
        Runtime::Instance().Shutdown();
        Recording().Clear();
    }
}

TEST_F(AudioTest, SetTimeIgnoresNonFiniteTimes) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    source->SetTime(0.4f);
    // NaN compares false with both ends of a range, so clamping alone may let it through. The call
    // has to leave the position at 0.4 and log a warning that names SetTime.
    source->SetTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(source->time(), 0.4f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("SetTime"), std::string::npos);
}
