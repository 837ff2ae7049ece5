// The game's audio service on the recording backend: channels of 3 (sound effects),
// 1 (music) and 2 (interface) sources under one service object, clip tables filled by
// hand or from the database, the mixer's decibel parameters and the preference store.
#include "kernel/AudioService.h"
#include "kernel/BaseAudioSource.h"
#include "assets/CindervaleAudioService.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Preferences.h"
#include "kernel/DiscStorageService.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Engine;
using Brasswick::Core::AudioService;
using Brasswick::Core::BaseAudioSource;
using Brasswick::Core::DiscStorageService;
using Brasswick::Core::ePlayerPref;
using Ticwork::Cindervale::AudioTypes;
using Ticwork::Cindervale::CindervaleAudioDatabase;
using Ticwork::Cindervale::CindervaleAudioService;

namespace {

// The process id keeps test processes that run side by side apart, and the counter keeps fixtures
// within one process apart. The counter is incremented before use, so the first name ends in
// "-1.json". Only the path is made here, no file.
std::filesystem::path TempPrefs() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("cindervale-audio-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json");
}

// The local starts at 0 and nothing checks whether the parameter was found, so a result of 0 alone
// does not tell a parameter at 0 dB from one that was left unwritten.
float MixerValue(std::string_view parameter) {
    float value = 0;
    AudioMixer::Main().GetFloat(parameter, value);
    return value;
}

// Each test gets a new fixture object, but the clock, log, backend, mixer and clip cache are
// reached through static access and outlive it. That is why SetUp and TearDown both reset them.
class AudioServiceTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so store must stay declared before storage,
    // which is built from it.
    AudioServiceTest() : store(TempPrefs()), storage(std::make_shared<DiscStorageService>(store)) {}

    void SetUp() override {
        // With the stepped clock, fades and clip ends advance through the Step and RunFor calls
        // below, so the tests can expect exact times without waiting.
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        // The listener captures this, so it has to be removed before the fixture object goes away;
        // TearDown does that with the id kept here.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Warning) problems.push_back(text);
        });
        AudioSystem::SetBackend(nullptr);
        AudioSystem::Recording().Clear();
        AudioMixer::Main().ResetAll();
        // Tests reuse clip names such as "Theme" with their own silent clips, so nothing cached
        // under a name may carry over.
        AudioClip::ClearCache();

        GameObject* root = GameObject::Create("AudioService");
        service = root->AddComponent<CindervaleAudioService>();
        database = root->AddComponent<CindervaleAudioDatabase>();
        // The database lists are empty at this point. Tests that fill them call Initialize to turn
        // the names into clip tables; tests that fill the tables by hand skip it.
        service->AudioDatabase = database;
        service->SetDiscStorageService(storage);
        service->SFXAudioSource = MakeChannel(root, "SFXChannel", 3, "SFX");
        service->MusicAudioSource = MakeChannel(root, "MusicChannel", 1, "Music");
        // The interface channel has sources of its own but sends them to the SFX group.
        service->UIAudioSource = MakeChannel(root, "UIChannel", 2, "SFX");
    }
    void TearDown() override {
        // Shutdown runs while the listener is still registered, so anything it logs lands in a
        // vector that still exists.
        Runtime::Instance().Shutdown();
        AudioSystem::Recording().Clear();
        AudioMixer::Main().ResetAll();
        AudioClip::ClearCache();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
        // The error_code overload does not throw, and a file that was never written counts as
        // nothing removed, not as an error.
        std::error_code ec;
        std::filesystem::remove(store.FilePath(), ec);
    }

    // Puts the channel on a child of root and each source on its own child of the channel, named
    // for example SFXChannelSource0 to SFXChannelSource2. The service goes in through shared_ptr's
    // aliasing constructor with an empty owner: get() returns the service, the use count is 0 and
    // releasing the pointer deletes nothing. A weak_ptr made from it would count as expired.
    BaseAudioSource* MakeChannel(GameObject* root, const std::string& name, int sources, const std::string& group) {
        GameObject* object = GameObject::Create(name, root->transform());
        auto* channel = object->AddComponent<BaseAudioSource>();
        for (int i = 0; i < sources; ++i) {
            GameObject* child = GameObject::Create(name + "Source" + std::to_string(i), object->transform());
            child->AddComponent<AudioSource>()->SetOutputGroup(group);
        }
        // Not owned: the scene owns the service.
        channel->SetAudioService(std::shared_ptr<AudioService>(std::shared_ptr<void>(), service));
        channel->SetDiscStorageService(storage);
        return channel;
    }

    void StartContent() {
        Task<void> started = service->InitializeTicwork(nullptr);
        // ASSERT leaves only this helper, so after a failure here the calling test still runs on.
        ASSERT_TRUE(started.IsCompleted());
    }

    static void Step(int64_t ms) { Runtime::Instance().Step(ms); }
    static RecordingAudioBackend& Recording() { return AudioSystem::Recording(); }
    BaseAudioSource& Sfx() { return *service->SFXAudioSource.Get(); }
    BaseAudioSource& Music() { return *service->MusicAudioSource.Get(); }

    Preferences store;
    std::shared_ptr<DiscStorageService> storage;
    CindervaleAudioService* service = nullptr;
    CindervaleAudioDatabase* database = nullptr;
    // Texts of warnings and worse, in the order they were logged; tests read them by index.
    std::vector<std::string> problems;

private:
    int _logId = 0;
};

TEST_F(AudioServiceTest, ChannelTakesSourcesInTurnAndSkipsUnknownClips) {
    for (const char* name : {"A", "B", "C", "D"})
        service->SFX[name] = AudioClip::CreateSilent(name, 2.0f);
    StartContent();
    ASSERT_EQ(Sfx().audioSources().size(), 3u);

    // No time passes between the four requests, so all three sources are still busy with their 2
    // second clips when D arrives.
    for (const char* name : {"A", "B", "C", "D"})
        service->PlaySFX(name, 1, 0);
    // The fourth request cut off the oldest, on source 0.
    std::vector<std::string> onSources;
    for (const Ref<AudioSource>& source : Sfx().audioSources()) {
        EXPECT_TRUE(source.Get()->isPlaying());
        onSources.push_back(source.Get()->clip()->name());
    }
    EXPECT_EQ(onSources, (std::vector<std::string>{"D", "B", "C"}));
    // The recording lists starts, so A stays in it although D has replaced it on source 0.
    EXPECT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Unknown: nothing plays, the turn stays with source 1, nothing is logged.
    service->PlaySFX("Missing", 1, 0);
    // The index names the source the next request will take, not the one used last: after D on
    // source 0 it reads 1.
    EXPECT_EQ(Sfx().activeSourceIndex(), 1);
    EXPECT_EQ(Recording().PlayedClips().size(), 4u);
    EXPECT_TRUE(problems.empty());
}

// The fixture sets no bounds itself; the cases expect 0.5 to 1.5. A request of 3.0 is played at
// 1.5, 0.1 at 0.5, and 1.2 goes through unchanged.
TEST_F(AudioServiceTest, PitchIsClampedToTheChannelBounds) {
    struct Case {
        float asked;
        float played;
    };
    service->SFX["Chime"] = AudioClip::CreateSilent("Chime", 1.0f);
    StartContent();
    for (const Case& c : std::vector<Case>{{3.0f, 1.5f}, {0.1f, 0.5f}, {1.2f, 1.2f}}) {
        SCOPED_TRACE(c.asked);
        service->PlaySFX("Chime", c.asked, 0);
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(Recording().Records().empty());
        EXPECT_FLOAT_EQ(Recording().Records().back().pitch, c.played);
    }
}

TEST_F(AudioServiceTest, MusicOfTheSameClipDoesNotRestart) {
    service->Music["Theme"] = AudioClip::CreateSilent("Theme", 10.0f);
    service->Music["Night"] = AudioClip::CreateSilent("Night", 10.0f);
    // Known to the service but only as an effect, so the later PlayMusic request for it must find
    // nothing.
    service->SFX["Theme2"] = AudioClip::CreateSilent("Theme2", 1.0f);
    StartContent();
    service->PlayMusic("Theme");
    Step(100);
    // Only 100 ms of the 10 second clip have passed, so Theme is still playing and this request
    // must leave it alone.
    service->PlayMusic("Theme");
    EXPECT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"Theme"}));
    service->PlayMusic("Theme2");  // only the Music table counts
    service->PlayMusic("Night");
    EXPECT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"Theme", "Night"}));
    EXPECT_EQ(Recording().Records().back().group, "Music");
}

TEST_F(AudioServiceTest, AmbientFromTheDatabasePlaysOnceOnTheEffectsChannel) {
    // Entries are enumeration names, which is how PlayAmbient and PlaySFX get from a value to a
    // clip.
    database->AmbientClips = {"Lagoon"};
    database->SFXClips = {"ButtonPositive"};
    ASSERT_TRUE(service->Initialize().IsCompleted());
    StartContent();

    service->PlayAmbient(AudioTypes::eAmbient::Lagoon);
    ASSERT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"Lagoon"}));
    EXPECT_FALSE(Recording().Records().back().loop);
    EXPECT_TRUE(Sfx().IsClipPlaying("Lagoon"));
    // None is a valid argument that plays nothing, so the count below stays at 1.
    service->PlayAmbient(AudioTypes::eAmbient::None);
    service->PlaySFX(AudioTypes::eSFX::None);
    EXPECT_EQ(Recording().PlayedClips().size(), 1u);
    // No sound file: a silent clip of the nominal length, then it is over.
    Runtime::Instance().RunFor(static_cast<int64_t>(AudioClip::NominalLength * 1000) + 100, 50);
    // The run above goes 100 ms past the nominal length, so the clip has ended, and the single
    // record shows that it was not started again.
    EXPECT_FALSE(Sfx().IsClipPlaying("Lagoon"));
    EXPECT_EQ(Recording().PlayedClips().size(), 1u);
}

// Four music names leave two entries, Gameplay and WorldView. The second Gameplay and the unknown
// name each cost one warning, in list order, and neither faults the task or keeps the action table
// from being filled.
TEST_F(AudioServiceTest, ClipNameListedTwiceKeepsTheFirstAndStartUpGoesOn) {
    database->MusicClips = {"Gameplay", "Gameplay", "NotAMusic", "WorldView"};
    database->ActionClips = {"Bite"};
    Task<void> initialized = service->Initialize();
    ASSERT_TRUE(initialized.IsCompleted());
    EXPECT_FALSE(initialized.IsFaulted());
    EXPECT_EQ(service->Music.size(), 2u);
    EXPECT_EQ(service->Actions.count("Bite"), 1u);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"Gameplay\" is listed twice"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("NotAMusic"), std::string::npos) << problems[1];
}

TEST_F(AudioServiceTest, MuteAtContentStartAndToggleRestoresTheStoredVolume) {
    // The preferences have to be stored before StartContent, because that is where they are
    // carried into the mixer.
    storage->SetValue(ePlayerPref::MusicVolume, -6.0f);
    storage->SetValue(ePlayerPref::MuteMusic, 1);
    StartContent();
    // Muting sets the mixer to -80 dB and leaves the stored -6 dB alone, which is what lets
    // ToggleMusic bring it back.
    EXPECT_FLOAT_EQ(MixerValue("MusicVolume"), -80.0f);
    EXPECT_FLOAT_EQ(MixerValue("SFXVolume"), 0.0f) << "never stored: 0 dB";

    service->ToggleMusic(true);
    EXPECT_FLOAT_EQ(MixerValue("MusicVolume"), -6.0f);
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::MuteMusic), 0);
    // The argument means "on", the opposite of the stored mute flag: false here stores 1.
    service->ToggleSFX(false);
    EXPECT_FLOAT_EQ(service->GetSFXVolume(), -80.0f);
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::MuteSFX), 1);
    EXPECT_TRUE(Sfx().AreSFXMuted());
}

TEST_F(AudioServiceTest, FadeInReachesExactlyFullAfterFiveTimesTheDuration) {
    service->Music["Theme"] = AudioClip::CreateSilent("Theme", 10.0f);
    StartContent();
    service->PlayMusic("Theme");
    AudioSource* source = Music().AudioSource();
    service->FadeIn(Music(), 0.1f);
    // FadeIn drops the volume to 0 at once, before any step has run.
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    int64_t elapsed = 0;
    // The 2000 ms limit ends the loop if the fade never gets to full volume.
    while (source->volume() < 1.0f && elapsed < 2000) {
        Step(10);
        elapsed += 10;
    }
    // An exact comparison on purpose: the fade has to land on 1.0, neither just short of it nor
    // above.
    EXPECT_EQ(source->volume(), 1.0f);
    // A duration of 0.1 s gives 500 ms; the tolerance is two steps of 10 ms either way.
    EXPECT_NEAR(static_cast<double>(elapsed), 500.0, 20.0);
    EXPECT_EQ(service->FadeCount(), 0);
}

TEST_F(AudioServiceTest, StopPlaybackFadesOnceThenStopsAndRestoresTheVolume) {
    service->SFX["Loop"] = AudioClip::CreateSilent("Loop", 10.0f);
    StartContent();
    service->PlaySFX("Loop", 1, 0);
    AudioSource* first = Sfx().AudioSource();
    Sfx().StopPlayback();
    EXPECT_TRUE(Sfx().IsFadingOut);
    Step(100);
    const float midway = first->volume();
    // About 0.4 of the volume is gone after 100 ms.
    EXPECT_NEAR(midway, 0.6f, 0.05f);
    Sfx().StopPlayback();  // no second fade, no new start volume
    EXPECT_EQ(service->FadeCount(), 1);
    // Brings the time since the first stop to 400 ms, enough for the fade to finish.
    Runtime::Instance().RunFor(300, 20);
    EXPECT_FALSE(Sfx().IsFadingOut);
    EXPECT_FALSE(first->isPlaying());
    // The volume is put back after the stop; otherwise the next clip on this source would start
    // silent.
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);
    EXPECT_EQ(service->FadeCount(), 0);
}

TEST_F(AudioServiceTest, PlayAfterCurrentWaitsForTheFirstSourcesClip) {
    service->SFX["Intro"] = AudioClip::CreateSilent("Intro", 0.5f);
    service->SFX["Next"] = AudioClip::CreateSilent("Next", 1.0f);
    StartContent();

    // Nothing on the first source: nothing to wait for.
    Sfx().PlayAfterCurrent("Intro", false);
    EXPECT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"Intro"}));
    EXPECT_FALSE(Sfx().HasPendingPlay());

    Sfx().PlayAfterCurrent("Next", true);
    // Intro lasts 500 ms, so at 450 ms Next must still be waiting; the following 100 ms take the
    // clock to 550 ms and past the end.
    Runtime::Instance().RunFor(450, 50);
    EXPECT_EQ(Recording().PlayedClips().size(), 1u);
    Runtime::Instance().RunFor(100, 50);
    EXPECT_EQ(Recording().PlayedClips(), (std::vector<std::string>{"Intro", "Next"}));
    // The loop flag given with the request has survived the wait.
    EXPECT_TRUE(Recording().Records().back().loop);
}

TEST_F(AudioServiceTest, ChannelWithoutSourcesLogsEveryRequest) {
    GameObject* lonely = GameObject::Create("Lonely");
    auto* channel = lonely->AddComponent<BaseAudioSource>();
    // The object has no child sources. Initialize accepts that without a warning, since the two
    // problems counted below come from the two PlayClip calls.
    channel->Initialize();
    EXPECT_EQ(channel->activeSourceIndex(), -1);
    channel->PlayClip("Anything", 0, 1, 0, false);
    channel->PlayClip("Anything", 0, 1, 0, false);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "No audio sources detected under base audio source Lonely");
}

// The shipped template: channels of 4, 1 and 2 sources, every enumeration value named
// in the database, and no sound files, so every clip is silent.
TEST(AudioServiceTemplate, ShippedTemplateWiresChannelsAndNamesEveryClip) {
    Runtime::Instance().UseSteppedClock();
    AudioSystem::SetBackend(nullptr);
    AudioSystem::Recording().Clear();
    AudioMixer::Main().ResetAll();
    // The template and its data are read from the source tree. The cache is cleared after the
    // switch so that nothing loaded under another root is returned.
    Resources::SetRoot(TestSupport::SourceDir() / "data");
    Resources::ClearCache();
    std::vector<std::string> problems;
    // Captures the local vector by reference, so the listener is removed before the test returns.
    const int logId = Log::AddListener([&](const std::string& text, const std::string&, LogLevel level) {
        if (level >= LogLevel::Warning) problems.push_back(text);
    });

    GameObject* root = Template::Instantiate("Prefabs/Services/AudioServiceTemplate");
    ASSERT_NE(root, nullptr);
    auto* service = root->GetComponent<CindervaleAudioService>();
    ASSERT_NE(service, nullptr);
    for (BaseAudioSource* channel : {service->SFXAudioSource.Get(), service->MusicAudioSource.Get(),
                                     service->UIAudioSource.Get()}) {
        ASSERT_NE(channel, nullptr);
        // The same non-owning pointer as in MakeChannel: the scene keeps ownership of the service.
        channel->SetAudioService(std::shared_ptr<AudioService>(std::shared_ptr<void>(), service));
    }
    // Initialize fills the tables from the database first; InitializeTicwork then starts the
    // content on them.
    ASSERT_TRUE(service->Initialize().IsCompleted());
    ASSERT_TRUE(service->InitializeTicwork(nullptr).IsCompleted());
    EXPECT_EQ(service->SFXAudioSource.Get()->audioSources().size(), 4u);
    EXPECT_EQ(service->MusicAudioSource.Get()->audioSources().size(), 1u);
    EXPECT_EQ(service->UIAudioSource.Get()->audioSources().size(), 2u);

    EXPECT_EQ(service->Music.size(), 7u);
    EXPECT_EQ(service->Ambient.size(), 3u);
    EXPECT_EQ(service->SFX.size(), 20u);
    // The cast relies on the effect values running from 0 to 19 without gaps, matching the 20
    // table entries above.
    for (int value = 0; value < 20; ++value) {
        const std::string_view name = AudioTypes::Name(static_cast<AudioTypes::eSFX>(value));
        ASSERT_NE(service->TryGetClip(name), nullptr) << name;
        EXPECT_TRUE(service->TryGetClip(name)->IsSilent()) << name;
    }

    service->PlayMusic(AudioTypes::eMusic::Gameplay);
    service->PlaySFX(AudioTypes::eSFX::ButtonPositive);
    service->PlayUISFX("ButtonNegative");
    const auto& records = AudioSystem::Recording().Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].group, "Music");
    EXPECT_TRUE(records[0].loop) << "the music source loops";
    EXPECT_EQ(records[1].clip, "ButtonPositive");
    EXPECT_FALSE(records[1].loop);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();

    Log::RemoveListener(logId);
    Runtime::Instance().Shutdown();
    AudioSystem::Recording().Clear();
    Resources::ClearCache();
    // Puts the resource root back to empty, so later tests in this process do not read from the
    // source tree.
    Resources::SetRoot({});
}

} // namespace
