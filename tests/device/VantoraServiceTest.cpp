// The platform profile service driven by scripted SDK states: the user id, the
// restart request, the unsent-data save before an id change, the platform menu and
// the language chosen from the locale, the per-profile override and the one-shot
// debug language.
#include "device/VantoraService.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Secrets.h"
#include "engine/platform/VantoraSdk.h"
#include "engine/text/Localization.h"
#include "kernel/DiscStorageService.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Brasswick::Core;
using Engine::VantoraSdkState;

namespace {

using RestartInfo = GamePlayFlow::RestartInfo;

// Counts the saves of unsent data instead of reaching a backend.
class CountingVantoraService final : public VantoraService {
public:
    int saves = 0;
    // The user id at each save: the save comes before the id changes.
    std::vector<std::string> savedFor;

protected:
    // The id is read inside the call, so `savedFor` holds whatever id the service has at that
    // moment. If the service switched from A to B before saving, the list would show "B" instead
    // of "A".
    void SaveUnsentUserData() override {
        ++saves;
        savedFor.push_back(VantoraGamerID());
    }
};

// The scripts depend on these four codes: "xx" is absent so that it counts as unsupported, and
// "zh-TW" is the one Chinese entry. The single term has a text in each language, so none of them
// is incomplete.
constexpr const char* Languages = R"({"languages": [
    {"code": "en", "name": "English"}, {"code": "fr", "name": "Français"},
    {"code": "de", "name": "Deutsch"}, {"code": "zh-TW", "name": "中文"}],
  "terms": {"Common/Ok": {"en": "OK", "fr": "OK", "de": "OK", "zh-TW": "OK"}}})";

// One step of a script: a state with a profile (id, locale language), a state
// without one, or a language the player picks in the game.
struct Step {
    // The kind decides which fields count: a profile uses `id` and `language`, a pick uses
    // `language` alone, and a state without a profile uses neither.
    enum Kind { Profile, NoProfile, Pick } kind = Profile;
    std::string id;
    std::string language;
};
Step ProfileStep(std::string id, std::string language = "en") { return {Step::Profile, std::move(id), std::move(language)}; }
Step NoProfileStep() { return {Step::NoProfile, "", ""}; }
Step PickStep(std::string language) { return {Step::Pick, "", std::move(language)}; }

// Cases are filled by position, so a new field in the middle shifts the values of the existing
// cases. `saves`, `restarts` and `error` cover the whole script, not its last step.
struct Case {
    const char* name;
    std::map<std::string, std::string> storedBefore;
    std::vector<Step> script;
    std::string userId;
    int saves;
    std::vector<RestartInfo> restarts;
    std::string language;
    std::map<std::string, std::optional<std::string>> storedAfter;  // none: the key is absent
    std::string error;                                              // a logged error containing this
};

// The TEST_F tests below share this fixture and have no parameter, so its own code must not call
// GetParam().
class VantoraServiceTest : public ::testing::TestWithParam<Case> {
protected:
    // PrefsPath() is static, so it can run here before the other members exist. `prefs` is
    // declared first and therefore destroyed last, after the localization and the service that
    // were given it.
    VantoraServiceTest() : prefs(PrefsPath()) {}
    void SetUp() override {
        Engine::VantoraSdk::Reset();
        Engine::Log::SetStderrEnabled(false);
        // Collects the text of errors and anything more severe, for the whole test. The lambda
        // holds `this`, so it must be removed by its id before the fixture goes away.
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Error) errors.push_back(text);
        });
        Messenger::AddListener<RestartInfo>(GamePlayFlow::RestartAppMessage, _restartHandler);
        // A failure here skips the test body, but TearDown still runs. Both listeners are already
        // registered by then, so there is something to remove for each.
        ASSERT_TRUE(localization.LoadFromJsonText(Languages, "languages.json"));
        service.SetPreferences(prefs);
        service.SetLocalization(localization);
    }
    // Everything undone here is process-wide state that the next test would inherit. It happens
    // while `prefs` and `service` still exist, because tests hand the SDK a pointer to the first
    // and register the second as its receiver.
    void TearDown() override {
        Messenger::RemoveListener<RestartInfo>(GamePlayFlow::RestartAppMessage, _restartHandler);
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
        Engine::VantoraSdk::Reset();
        // The profile ids posted are masked for the rest of the process otherwise.
        Engine::Secrets::Clear();
        std::error_code ec;
        // The error_code form does not throw, so a preferences file that was never written is no
        // problem.
        std::filesystem::remove(prefs.FilePath(), ec);
    }
    // The process id separates test programs running in parallel and the counter separates
    // fixtures within one. In process 4321 the second fixture gets
    // "cindervale-vantora-prefs-4321-2.json".
    static std::filesystem::path PrefsPath() {
        static std::atomic<int> counter{0};
        return std::filesystem::temp_directory_path() /
               ("cindervale-vantora-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json");
    }
    // A pick goes to the localization and never to the service, which has to notice it by
    // following the current language. The other kinds are delivered as the SDK would, through
    // OnUserStateChange.
    void Run(const Step& step) {
        if (step.kind == Step::Pick) {
            localization.SetCurrentLanguage(step.language);
            return;
        }
        // A default state carries no profile, so a NoProfile step passes it on unchanged.
        VantoraSdkState state;
        if (step.kind == Step::Profile)
            state.currentProfile = Engine::VantoraProfile{step.id, "log-" + step.id, {step.language, "", ""}, ""};
        service.OnUserStateChange(state);
    }

    Engine::Preferences prefs;
    Engine::LocalizationManager localization;
    CountingVantoraService service;
    std::vector<RestartInfo> restarts;
    std::vector<std::string> errors;

private:
    int _logId = 0;
    Callback<RestartInfo> _restartHandler{[this](RestartInfo info) { restarts.push_back(info); }};
};

// Stored keys are written before the service sees a profile, because the override and the debug
// language are read from them when the language is chosen. The content load comes before the
// script so that picks are already followed when the steps run.
TEST_P(VantoraServiceTest, ScriptedStates) {
    const Case& c = GetParam();
    for (const auto& [key, value] : c.storedBefore) prefs.SetString(key, value);
    ASSERT_TRUE(service.InitializeTicwork(nullptr).IsCompleted());
    for (const Step& step : c.script) Run(step);

    EXPECT_EQ(service.VantoraGamerID(), c.userId);
    EXPECT_EQ(service.saves, c.saves);
    EXPECT_EQ(restarts, c.restarts);
    EXPECT_EQ(localization.CurrentLanguage(), c.language);
    for (const auto& [key, value] : c.storedAfter) {
        // The default "<absent>" makes a missing key show up as such in the failure message,
        // rather than as an empty value.
        if (value) EXPECT_EQ(prefs.GetString(key, "<absent>"), *value) << key;
        else EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    if (c.error.empty()) {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    if (!c.restarts.empty()) {
        EXPECT_TRUE(service.restarting());
        EXPECT_FALSE(Engine::VantoraSdk::IsMenuVisible());
        ASSERT_FALSE(Engine::VantoraSdk::MenuCalls().empty());
        EXPECT_EQ(Engine::VantoraSdk::MenuCalls().back(), std::nullopt) << "the restart hid the menu";
        // The language is no longer followed: a pick now stores nothing.
        localization.SetCurrentLanguage(localization.CurrentLanguage() == "de" ? "fr" : "de");
        // The pick above always changes the language: from "de" to "fr", from anything else to
        // "de". The stored keys must be just as they were before it.
        for (const auto& [key, value] : c.storedAfter) EXPECT_EQ(prefs.HasKey(key), value.has_value()) << key;
        // This requires that a case with a restart ends without an override stored for its final
        // user. For "NoProfileRebootsAndKeepsTheId" the language goes from "en" to "de" and
        // OVERRIDE_LANGUAGE_A must stay absent.
        EXPECT_FALSE(prefs.HasKey("OVERRIDE_LANGUAGE_" + c.userId));
    }
}

const RestartInfo Reboot{false, true};

// A save is expected for each profile that follows another one, whether the id is the same or not:
// A alone gives 0, A then A gives 1, A then B gives 1. Losing the profile reboots without a save.
// In the pick case the second "de" profile still ends in "fr", since the stored override wins. The
// case name becomes part of the test name, so it must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Profiles, VantoraServiceTest,
    ::testing::Values(
        Case{"FirstProfileNoRestart", {}, {ProfileStep("A", "fr")}, "A", 0, {}, "fr",
             {{"OVERRIDE_LANGUAGE_A", std::nullopt}}, ""},
        Case{"SameProfileAgainSavesUnsentData", {}, {ProfileStep("A"), ProfileStep("A")}, "A", 1, {}, "en", {}, ""},
        Case{"OtherProfileSavesThenReboots", {}, {ProfileStep("A"), ProfileStep("B", "de")}, "B", 1, {Reboot}, "de",
             {{"OVERRIDE_LANGUAGE_B", std::nullopt}}, ""},
        Case{"NoProfileRebootsAndKeepsTheId", {}, {ProfileStep("A"), NoProfileStep()}, "A", 0, {Reboot}, "en", {}, ""},
        Case{"SimplifiedChineseInAnyCaseGivesTraditional", {}, {ProfileStep("A", "ZH-Hans")}, "A", 0, {}, "zh-TW", {},
             ""},
        Case{"PickInGameIsKeptForTheProfile", {}, {ProfileStep("A", "de"), PickStep("fr"), ProfileStep("A", "de")}, "A",
             1, {}, "fr", {{"OVERRIDE_LANGUAGE_A", "fr"}}, ""},
        Case{"StoredOverrideBeatsTheLocale", {{"OVERRIDE_LANGUAGE_A", "de"}}, {ProfileStep("A", "fr")}, "A", 0, {},
             "de", {}, ""},
        Case{"DebugLanguageAppliesOnceAndIsDeleted", {{"DEBUG_LANGUAGE", "de"}},
             {ProfileStep("A", "fr")}, "A", 0, {}, "de", {{"DEBUG_LANGUAGE", std::nullopt}}, ""},
        Case{"UnsupportedLanguageRevertsToEnglish", {}, {ProfileStep("A", "fr"), ProfileStep("A", "xx")}, "A", 1, {},
             "en", {}, "Unsupported language detected: xx. Reverting to english."}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Whatever the game is doing when the profile changes (a content load has run since A came, or
// not), A's unsent data is saved once, before the id becomes B.
TEST_F(VantoraServiceTest, UnsentDataIsSavedUnderTheOldIdBeforeTheSwitch) {
    for (const bool contentLoaded : {false, true}) {
        SCOPED_TRACE(contentLoaded ? "after a content load" : "right after the first profile");
        // A new service for each round starts without an id and with an empty `savedFor`, so the
        // second round does not see A as a repeated profile.
        CountingVantoraService fresh;
        fresh.SetPreferences(prefs);
        fresh.SetLocalization(localization);
        VantoraSdkState a, b;
        a.currentProfile = Engine::VantoraProfile{"A", "log-A", {"en", "", ""}, ""};
        b.currentProfile = Engine::VantoraProfile{"B", "log-B", {"en", "", ""}, ""};
        fresh.OnUserStateChange(a);
        if (contentLoaded) {
            ASSERT_TRUE(fresh.InitializeTicwork(nullptr).IsCompleted());
        }
        fresh.OnUserStateChange(b);
        // Comparing the whole list checks count and timing together: no save gives {}, a late one
        // {"B"}, a double one two entries.
        EXPECT_EQ(fresh.savedFor, (std::vector<std::string>{"A"}));
        EXPECT_EQ(fresh.previousVantoraId(), "A");
        EXPECT_EQ(fresh.current_state(), VantoraService::state::Rebooting);
    }
}

TEST_F(VantoraServiceTest, RegistrationReceivesTheLocalProfileAndContentLoadsFollowOnce) {
    Engine::VantoraSdk::SetPreferences(&prefs);
    Engine::VantoraSdk::SetLocalProfileId("local");
    // Registration makes the service the SDK's receiver but delivers nothing yet. The profile
    // waits until Deliver(), which is why the id is still empty in between.
    service.InitializeVantora();
    EXPECT_EQ(Engine::VantoraSdk::Receiver(), &service);
    EXPECT_EQ(service.VantoraGamerID(), "") << "delivered on the main thread later";
    Engine::VantoraSdk::Deliver();
    EXPECT_EQ(service.VantoraGamerID(), "local");

    // Two content loads: one language subscription, so one stored pick.
    ASSERT_TRUE(service.InitializeTicwork(nullptr).IsCompleted());
    ASSERT_TRUE(service.InitializeTicwork(nullptr).IsCompleted());
    // The starting language comes from the local profile's locale, which depends on the
    // environment, so it is read instead of assumed. The pick then takes a different one, so that
    // there is a change to store.
    const std::string before = localization.CurrentLanguage();
    localization.SetCurrentLanguage(before == "de" ? "fr" : "de");
    EXPECT_EQ(prefs.GetString("OVERRIDE_LANGUAGE_local"), localization.CurrentLanguage());
    EXPECT_FALSE(Engine::VantoraSdk::IsMenuVisible());
}

// What the app's --profile and LANG reach: the profile the stand-in posts at
// registration names the preference keys and picks the language.
TEST_F(VantoraServiceTest, LocalProfileNamesThePreferenceKeysAndFollowsLang) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so all three are cleared before LANG is
    // set. Each value is copied first, because the pointer from getenv may not survive a change to
    // the environment.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        ::unsetenv(name);
    }
    ::setenv("LANG", "fr_FR.UTF-8", 1);

    auto storage = std::make_shared<DiscStorageService>(prefs);
    // This pointer shares an empty owner, so it refers to the fixture's member without ever
    // deleting it. Its use count is 0, which means a weak_ptr made from it would be expired at
    // once.
    auto profile = std::shared_ptr<VantoraService>(std::shared_ptr<void>(), &service);
    storage->SetVantoraService(profile);
    EXPECT_EQ(storage->PlayerPrefVantoraKey(ePlayerPref::MusicVolume), "MusicVolume") << "before the first profile";

    Engine::VantoraSdk::SetPreferences(&prefs);
    std::vector<std::string> keys;
    // Both rounds register the same service, so the second one is a change of profile on a running
    // service and causes the single reboot checked below.
    for (const char* id : {"", "other"}) {
        Engine::VantoraSdk::SetLocalProfileId(id);
        service.InitializeVantora();
        Engine::VantoraSdk::Deliver();
        keys.push_back(storage->PlayerPrefVantoraKey(ePlayerPref::MusicVolume));
    }
    // The first round's id is not known in advance, so it is read back from the preferences.
    // Reading it after both rounds also shows that choosing "other" did not replace the stored id.
    const std::string made = prefs.GetString(Engine::VantoraSdk::LocalProfileIdKey);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(keys, (std::vector<std::string>{"MusicVolume" + made, "MusicVolumeother"}));
    EXPECT_EQ(localization.CurrentLanguage(), "fr");
    EXPECT_EQ(restarts, (std::vector<RestartInfo>{{false, true}})) << "switching to another profile reboots";

    for (const Saved& s : saved) {
        // A variable that was not set is removed again rather than set to an empty text, which
        // programs can tell apart.
        if (s.value) ::setenv(s.name, s.value->c_str(), 1);
        else ::unsetenv(s.name);
    }
}

// The shipped languages: a system in a language whose texts are not complete, or a pick stored
// while such a language was offered, plays in English rather than in term keys.
TEST_F(VantoraServiceTest, WithTheShippedTermsASystemInAnUnfinishedLanguagePlaysInEnglish) {
    struct Locale {
        const char* language;
        const char* storedPick;  // an earlier pick kept for the profile, or none
        const char* error;       // the logged error, or none
    };
    // In the last entry the locale is fine and the error comes from the stored pick: "de" beats
    // "en", turns out to be unsupported, and the language reverts to English.
    for (const Locale& c : {Locale{"en", nullptr, nullptr},
                            Locale{"de", nullptr, "Unsupported language detected: de. Reverting to english."},
                            Locale{"ar", nullptr, "Unsupported language detected: ar. Reverting to english."},
                            Locale{"en", "de", "Unsupported language detected: de. Reverting to english."}}) {
        SCOPED_TRACE(std::string(c.language) + (c.storedPick ? std::string(", picked ") + c.storedPick : ""));
        Engine::LocalizationManager shipped;
        ASSERT_TRUE(shipped.LoadFromFolder(TestSupport::SourceDir() / "data" / "Localization"));
        // The preferences are shared by all rounds, so an earlier pick has to be deleted before
        // this round's is stored.
        prefs.DeleteKey("OVERRIDE_LANGUAGE_A");
        if (c.storedPick) prefs.SetString("OVERRIDE_LANGUAGE_A", c.storedPick);
        // Clearing after the load leaves only errors logged while the service handles the profile.
        errors.clear();
        CountingVantoraService fresh;
        fresh.SetPreferences(prefs);
        fresh.SetLocalization(shipped);
        VantoraSdkState state;
        state.currentProfile = Engine::VantoraProfile{"A", "log-A", {c.language, "", ""}, ""};
        // No content load has run on this service, so the language must be settled by the state
        // change itself.
        fresh.OnUserStateChange(state);

        EXPECT_EQ(shipped.CurrentLanguage(), "en");
        // The key "TXT_SETTINGS" coming back would mean that no text was found for the term.
        EXPECT_EQ(shipped.TryTranslate("TXT_SETTINGS"), "Settings");
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
    }
}

} // namespace
