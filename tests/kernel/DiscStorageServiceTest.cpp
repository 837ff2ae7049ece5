#include "kernel/DiscStorageService.h"

#include "engine/io/Preferences.h"

#include "KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;
using Engine::LogLevel;

class FakeProfile : public IPlatformProfile {
public:
    std::string id;
    std::string VantoraGamerID() const override { return id; }
};
ENGINE_CLASS(FakeProfile, IPlatformProfile);

class DiscStorageTest : public ::testing::Test {
protected:
    DiscStorageTest() : store(TempFile()), storage(store) {
        profile = std::make_shared<FakeProfile>();
        storage.SetVantoraService(profile);
    }
    ~DiscStorageTest() override {
        std::error_code ec;
        std::filesystem::remove(store.FilePath(), ec);
    }
    static std::filesystem::path TempFile() {
        static std::atomic<int> counter{0};
        return std::filesystem::temp_directory_path() /
               ("cindervale-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json");
    }

    LogRecorder log;
    Engine::Preferences store;
    DiscStorageService storage;
    std::shared_ptr<FakeProfile> profile;
};

struct KeyCase {
    ePlayerPref pref;
    const char* userId;
    const char* key;
};

class PreferenceKeyTest : public DiscStorageTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PreferenceKeyTest, IsTheMemberNameFollowedByTheUserId) {
    profile->id = GetParam().userId;
    EXPECT_EQ(storage.PlayerPrefVantoraKey(GetParam().pref), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Members, PreferenceKeyTest,
    ::testing::Values(KeyCase{ePlayerPref::UserData, "g1", "UserDatag1"},
                      KeyCase{ePlayerPref::TutorialState, "g1", "TutorialStateg1"},
                      KeyCase{ePlayerPref::TotalScore, "g1", "TotalScoreg1"},
                      KeyCase{ePlayerPref::MaxLevel, "g1", "MaxLevelg1"},
                      KeyCase{ePlayerPref::TotalCollectables, "g1", "TotalCollectablesg1"},
                      KeyCase{ePlayerPref::MusicVolume, "A_7", "MusicVolumeA_7"},
                      KeyCase{ePlayerPref::SFXVolume, "A_7", "SFXVolumeA_7"},
                      KeyCase{ePlayerPref::LanguageCode, "A_7", "LanguageCodeA_7"},
                      KeyCase{ePlayerPref::MuteMusic, "", "MuteMusic"},
                      KeyCase{ePlayerPref::MuteSFX, "", "MuteSFX"},
                      KeyCase{ePlayerPref::DisableNotifications, "", "DisableNotifications"}));

TEST_F(DiscStorageTest, ProfilesOnOneDeviceKeepSeparateValues) {
    profile->id = "first";
    storage.SetValue(ePlayerPref::MusicVolume, 0.75f);
    profile->id = "second";
    storage.SetValue(ePlayerPref::MusicVolume, 0.25f);

    EXPECT_FLOAT_EQ(storage.GetFloatValue(ePlayerPref::MusicVolume), 0.25f);
    profile->id = "first";
    EXPECT_FLOAT_EQ(storage.GetFloatValue(ePlayerPref::MusicVolume), 0.75f);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolumefirst"), 0.75f);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolumesecond"), 0.25f);
}

TEST(DiscStorageNoProfileTest, WithoutAProfileServiceKeysAreBareNames) {
    Engine::Preferences store(std::filesystem::temp_directory_path() /
                              ("cindervale-prefs-bare-" + std::to_string(::getpid()) + ".json"));
    DiscStorageService storage(store);
    storage.SetValue(ePlayerPref::TotalScore, 12);
    EXPECT_EQ(store.GetInt("TotalScore"), 12);
    EXPECT_EQ(storage.GetIntValue(ePlayerPref::TotalScore), 12);
}

// Every member holds a value of its own kind; each getter answers only its own kind.
TEST_F(DiscStorageTest, GettersAnswerDefaultsForMembersOfAnotherKind) {
    struct Member {
        ePlayerPref pref;
        ePlayerPrefKind kind;
    };
    const Member members[] = {
        {ePlayerPref::UserData, ePlayerPrefKind::Text},      {ePlayerPref::TutorialState, ePlayerPrefKind::Text},
        {ePlayerPref::TotalScore, ePlayerPrefKind::Integer}, {ePlayerPref::MaxLevel, ePlayerPrefKind::Integer},
        {ePlayerPref::TotalCollectables, ePlayerPrefKind::Integer},
        {ePlayerPref::MusicVolume, ePlayerPrefKind::Float},  {ePlayerPref::SFXVolume, ePlayerPrefKind::Float},
        {ePlayerPref::LanguageCode, ePlayerPrefKind::Text},  {ePlayerPref::MuteMusic, ePlayerPrefKind::Integer},
        {ePlayerPref::MuteSFX, ePlayerPrefKind::Integer},    {ePlayerPref::DisableNotifications, ePlayerPrefKind::Integer},
    };
    profile->id = "p";
    for (const Member& m : members) {
        EXPECT_EQ(PlayerPrefKind(m.pref), m.kind);
        storage.SetValue(m.pref, 7);
    }
    for (const Member& m : members) {
        SCOPED_TRACE(std::string(PlayerPrefName(m.pref)));
        EXPECT_EQ(storage.GetStringValue(m.pref), m.kind == ePlayerPrefKind::Text ? "7" : "");
        EXPECT_EQ(storage.GetIntValue(m.pref), m.kind == ePlayerPrefKind::Integer ? 7 : 0);
        EXPECT_EQ(storage.GetFloatValue(m.pref), m.kind == ePlayerPrefKind::Float ? 7.0f : 0.0f);
    }
}

TEST_F(DiscStorageTest, MissingKeysReadAsTheKindsDefaults) {
    EXPECT_EQ(storage.GetStringValue(ePlayerPref::TutorialState), "");
    EXPECT_EQ(storage.GetIntValue(ePlayerPref::TotalScore), 0);
    EXPECT_EQ(storage.GetFloatValue(ePlayerPref::SFXVolume), 0.0f);
}

// What SetValue stores for a value of each form, read straight from the store.
struct ConversionCase {
    const char* name;
    ePlayerPref pref;
    std::function<void(DiscStorageService&)> set;
    std::function<void(const Engine::Preferences&, const std::string& key)> check;
    bool refused;
};

class SetValueConversionTest : public DiscStorageTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(SetValueConversionTest, StoresTheValueInTheMembersKind) {
    const ConversionCase& c = GetParam();
    c.set(storage);
    const std::string key = storage.PlayerPrefVantoraKey(c.pref);
    EXPECT_EQ(store.HasKey(key), !c.refused);
    EXPECT_EQ(log.Has(LogLevel::Error, "[DiscStorageService] Cannot store"), c.refused);
    if (c.check)
        c.check(store, key);
}

using Prefs = const Engine::Preferences&;
INSTANTIATE_TEST_SUITE_P(
    Forms, SetValueConversionTest,
    ::testing::Values(
        ConversionCase{"IntegerToFloat", ePlayerPref::MusicVolume, [](DiscStorageService& s) { s.SetValue(ePlayerPref::MusicVolume, 0); },
                       [](Prefs p, const std::string& k) {
                           EXPECT_EQ(p.GetFloat(k, -1.0f), 0.0f);
                           EXPECT_EQ(p.GetInt(k, -1), -1);
                       },
                       false},
        ConversionCase{"FloatKeepsSevenDigits", ePlayerPref::SFXVolume,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::SFXVolume, 0.123456789f); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetFloat(k), 0.1234568f); }, false},
        ConversionCase{"DoubleToFloat", ePlayerPref::SFXVolume, [](DiscStorageService& s) { s.SetValue(ePlayerPref::SFXVolume, 0.5); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetFloat(k), 0.5f); }, false},
        ConversionCase{"TextToFloat", ePlayerPref::MusicVolume,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::MusicVolume, std::string(" 0.25")); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetFloat(k), 0.25f); }, false},
        ConversionCase{"FloatHalfRoundsToEven", ePlayerPref::TotalScore,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TotalScore, 2.5f); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetInt(k), 2); }, false},
        ConversionCase{"DoubleHalfRoundsToEven", ePlayerPref::TotalScore,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TotalScore, 3.5); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetInt(k), 4); }, false},
        ConversionCase{"TextToInteger", ePlayerPref::TotalCollectables,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TotalCollectables, "17"); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetInt(k), 17); }, false},
        ConversionCase{"IntegerToText", ePlayerPref::UserData, [](DiscStorageService& s) { s.SetValue(ePlayerPref::UserData, 42); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetString(k), "42"); }, false},
        ConversionCase{"FloatToText", ePlayerPref::TutorialState,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TutorialState, 0.5f); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetString(k), "0.5"); }, false},
        ConversionCase{"TextStaysText", ePlayerPref::TutorialState,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TutorialState, std::string(R"({"step":3})")); },
                       [](Prefs p, const std::string& k) { EXPECT_EQ(p.GetString(k), R"({"step":3})"); }, false},
        ConversionCase{"NotANumber", ePlayerPref::TotalScore, [](DiscStorageService& s) { s.SetValue(ePlayerPref::TotalScore, "many"); },
                       nullptr, true},
        ConversionCase{"FractionForAnInteger", ePlayerPref::TotalScore,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TotalScore, "2.5"); }, nullptr, true},
        ConversionCase{"IntegerOutOfRange", ePlayerPref::TotalScore,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::TotalScore, 1e12); }, nullptr, true},
        ConversionCase{"LongOutOfRange", ePlayerPref::MaxLevel,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::MaxLevel, int64_t{1} << 40); }, nullptr, true},
        ConversionCase{"InfiniteVolume", ePlayerPref::MusicVolume,
                       [](DiscStorageService& s) { s.SetValue(ePlayerPref::MusicVolume, INFINITY); }, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiscStorageTest, WriteToDiscFalseLeavesTheStoredValue) {
    storage.SetValue(ePlayerPref::TotalScore, 10);
    storage.SetValue(ePlayerPref::TotalScore, 99, false);
    storage.SetValue(ePlayerPref::LanguageCode, std::string("fr"), false);

    EXPECT_EQ(storage.GetIntValue(ePlayerPref::TotalScore), 10);
    EXPECT_FALSE(store.HasKey(storage.PlayerPrefVantoraKey(ePlayerPref::LanguageCode)));
}

TEST_F(DiscStorageTest, SetIntStoresAnIntegerWhateverTheKind) {
    storage.SetInt(ePlayerPref::DisableNotifications, 1);
    storage.SetInt(ePlayerPref::MusicVolume, 3);

    EXPECT_EQ(storage.GetIntValue(ePlayerPref::DisableNotifications), 1);
    EXPECT_EQ(store.GetInt(storage.PlayerPrefVantoraKey(ePlayerPref::MusicVolume)), 3);
    // The float getter does not read an integer entry.
    EXPECT_EQ(storage.GetFloatValue(ePlayerPref::MusicVolume), 0.0f);
}

TEST_F(DiscStorageTest, ResetDataClearsEverythingButTheLanguage) {
    profile->id = "p1";
    storage.SetValue(ePlayerPref::LanguageCode, std::string("de"));
    storage.SetValue(ePlayerPref::MusicVolume, 0.6f);
    storage.SetValue(ePlayerPref::SFXVolume, 0.4f);
    storage.SetValue(ePlayerPref::TotalScore, 500);
    storage.SetValue(ePlayerPref::TutorialState, std::string("{}"));
    storage.SetValue(ePlayerPref::MuteSFX, 1);

    storage.ResetData();

    EXPECT_EQ(storage.GetStringValue(ePlayerPref::LanguageCode), "de");
    EXPECT_EQ(storage.GetFloatValue(ePlayerPref::MusicVolume), 0.0f);
    EXPECT_EQ(storage.GetFloatValue(ePlayerPref::SFXVolume), 0.0f);
    EXPECT_EQ(storage.GetIntValue(ePlayerPref::TotalScore), 0);
    EXPECT_EQ(storage.GetStringValue(ePlayerPref::TutorialState), "");
    EXPECT_EQ(storage.GetIntValue(ePlayerPref::MuteSFX), 0);
    // Written, not deleted: every reset member has a stored value of its kind.
    for (ePlayerPref pref : {ePlayerPref::UserData, ePlayerPref::MaxLevel, ePlayerPref::TotalCollectables,
                             ePlayerPref::MuteMusic, ePlayerPref::DisableNotifications})
        EXPECT_TRUE(store.HasKey(storage.PlayerPrefVantoraKey(pref))) << PlayerPrefName(pref);
}

TEST_F(DiscStorageTest, ContentHooksLogTheUserIdMaskedAndComplete) {
    profile->id = "gamer-9";
    EXPECT_TRUE(storage.Initialize().IsCompletedSuccessfully());
    EXPECT_TRUE(storage.InitializeTicwork(nullptr).IsCompletedSuccessfully());
    storage.ClearContent();
    // The id is the player's login credential: the line is kept, the id is not.
    EXPECT_TRUE(log.Has(LogLevel::Log, "[DiscStorageService] Platform user id: ***"));
    EXPECT_FALSE(log.Has(LogLevel::Log, "gamer-9"));
}

TEST_F(DiscStorageTest, RefusedValuesAreLoggedWithoutTheUserIdInTheirKey) {
    profile->id = "gamer-secret-41";
    const std::vector<std::function<void()>> refusals = {
        [this] { storage.SetValue(ePlayerPref::TotalScore, std::string("lots")); },
        [this] { storage.SetValue(ePlayerPref::MusicVolume, std::string("loud")); },
        [this] { storage.SetValue(ePlayerPref::TotalScore, 1e300); },
    };
    for (std::size_t i = 0; i < refusals.size(); ++i) {
        const int before = log.Count(LogLevel::Error, "[DiscStorageService] Cannot store");
        refusals[i]();
        EXPECT_EQ(log.Count(LogLevel::Error, "[DiscStorageService] Cannot store"), before + 1) << "refusal " << i;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "gamer-secret-41"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "***"), static_cast<int>(refusals.size()));
}

} // namespace
} // namespace KernelServicesTest
