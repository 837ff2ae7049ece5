// The platform SDK stand-in: events from any thread reach the one receiver on the
// main thread, in order, in the next frame; the local profile posted at registration;
// the recorded menu.
#include "engine/platform/VantoraSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Preferences.h"
#include "engine/io/Secrets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

// Keeps what it hears as short strings, so a test can compare order and content at once. It has to
// be constructed on the thread that steps the runtime, because that thread's id is what later
// calls are compared with.
struct Receiver final : VantoraEventReceiver {
    std::vector<std::string> events;
    bool offMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();

    void Note(std::string event) {
        // The flag is sticky: one call from another thread is enough to set it, however many
        // correct ones follow.
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
        events.push_back(std::move(event));
    }
    void OnVantoraUIVisible() override { Note("visible"); }
    void OnVantoraUIHidden() override { Note("hidden"); }
    void OnUserStateChange(const VantoraSdkState& state) override {
        Note(state.currentProfile ? "profile " + state.currentProfile->gamerProfileId : "no profile");
    }
};

VantoraSdkState StateOf(const std::string& id) {
    VantoraSdkState state;
    state.currentProfile = VantoraProfile{id, id, {"en", "", ""}, ""};
    return state;
}

// Sets the locale variables for one test and puts them back.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt and an empty one as an empty string, so the
            // destructor can put back exactly what was there.
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        // Entries in _saved are in the order of Names, so one index serves both.
        for (size_t i = 0; i < std::size(Names); ++i) {
            if (_saved[i]) ::setenv(Names[i], _saved[i]->c_str(), 1);
            else ::unsetenv(Names[i]);
        }
    }
    static void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

private:
    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> _saved;
};

class VantoraSdkTest : public ::testing::Test {
protected:
    // The environment member is declared before prefs, so the locale variables are already cleared
    // when the preferences are built, and restored after they are gone.
    VantoraSdkTest() : prefs(PrefsPath()) {}
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        VantoraSdk::Reset();
        VantoraSdk::SetPreferences(&prefs);
    }
    void TearDown() override {
        // The SDK was handed a pointer to prefs, so it is reset here, while that member still
        // exists.
        VantoraSdk::Reset();
        // The profile ids posted are masked for the rest of the process otherwise.
        Secrets::Clear();
        Runtime::Instance().Shutdown();
        std::error_code ec;
        std::filesystem::remove(prefs.FilePath(), ec);
    }
    // The process id keeps parallel test processes apart and the counter keeps fixtures within one
    // process apart, so no test reads a profile id stored by another.
    static std::filesystem::path PrefsPath() {
        static std::atomic<int> counter{0};
        return std::filesystem::temp_directory_path() /
               ("cindervale-sdk-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json");
    }
    static void Step() { Runtime::Instance().Step(16); }

    LocaleEnvironment environment;
    Preferences prefs;
};

TEST_F(VantoraSdkTest, LocaleNamesGiveLanguageAndCountry) {
    struct Case {
        const char* posix;
        VantoraLocale locale;
    };
    // The encoding after the dot is dropped and the part after @ becomes the third field:
    // sr_RS.UTF-8@latin gives sr, RS and latin. Names that carry no language, such as C and POSIX,
    // fall back to en without a country.
    const std::vector<Case> cases = {
        {"fr_FR.UTF-8", {"fr", "FR", ""}},
        {"de_AT", {"de", "AT", ""}},
        {"sr_RS.UTF-8@latin", {"sr", "RS", "latin"}},
        {"pt", {"pt", "", ""}},
        {"C", {"en", "", ""}},
        {"C.UTF-8", {"en", "", ""}},
        {"POSIX", {"en", "", ""}},
        {"", {"en", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(VantoraSdk::ParseLocale(c.posix), c.locale) << c.posix;
}

TEST_F(VantoraSdkTest, EnvironmentLocaleTakesTheFirstSetVariable) {
    EXPECT_EQ(VantoraSdk::LocaleFromEnvironment().language, "en") << "unset";
    // Variables are set from the weakest to the strongest, so each step shows the new one
    // overriding those before it: LANG, then LC_MESSAGES, then LC_ALL.
    LocaleEnvironment::Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(VantoraSdk::LocaleFromEnvironment(), (VantoraLocale{"fr", "FR", ""}));
    LocaleEnvironment::Set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(VantoraSdk::LocaleFromEnvironment().language, "de");
    LocaleEnvironment::Set("LC_ALL", "");
    EXPECT_EQ(VantoraSdk::LocaleFromEnvironment().language, "de") << "an empty variable counts as unset";
    // C is a real setting, unlike an empty value, so it wins over the German LC_MESSAGES and
    // yields the default language.
    LocaleEnvironment::Set("LC_ALL", "C");
    EXPECT_EQ(VantoraSdk::LocaleFromEnvironment().language, "en");
}

TEST_F(VantoraSdkTest, EventsFromOtherThreadsArriveOnTheMainThreadInOrderNextFrame) {
    Receiver receiver;
    VantoraSdk::RegisterEventReceiver(&receiver);
    std::thread platform([] {
        VantoraSdk::PostUserStateChange(StateOf("A"));
        VantoraSdk::PostUIVisible();
        VantoraSdk::PostUserStateChange(VantoraSdkState{});
        VantoraSdk::PostUIHidden();
    });
    // Joining first means all four posts are queued before the checks below, and the order cannot
    // depend on thread timing.
    platform.join();
    EXPECT_TRUE(receiver.events.empty()) << "nothing before the frame";
    // Registration queued one profile event and the thread four more.
    EXPECT_EQ(VantoraSdk::PendingCount(), 5u);
    Step();
    ASSERT_EQ(receiver.events.size(), 5u);
    // The id itself is made at run time, so only the prefix is compared; rfind with position 0
    // matches at the start alone.
    EXPECT_EQ(receiver.events[0].rfind("profile ", 0), 0u) << "the local profile, posted at registration";
    EXPECT_EQ(std::vector<std::string>(receiver.events.begin() + 1, receiver.events.end()),
              (std::vector<std::string>{"profile A", "visible", "no profile", "hidden"}));
    EXPECT_FALSE(receiver.offMainThread);
    Step();
    EXPECT_EQ(receiver.events.size(), 5u) << "each event once";
}

TEST_F(VantoraSdkTest, OnlyTheLastRegisteredReceiverHearsLaterEvents) {
    Receiver first;
    Receiver second;
    VantoraSdk::RegisterEventReceiver(&first);
    VantoraSdk::RegisterEventReceiver(&second);
    VantoraSdk::PostUIVisible();
    Step();
    EXPECT_TRUE(first.events.empty());
    // Each of the two registrations queued a profile event, and the visible event makes three. The
    // receiver is looked up at delivery, so even the event queued by the first registration goes
    // to the second.
    EXPECT_EQ(second.events.size(), 3u);
    VantoraSdk::UnregisterEventReceiver(&second);
    VantoraSdk::PostUIHidden();
    Step();
    EXPECT_EQ(second.events.size(), 3u);
}

TEST_F(VantoraSdkTest, LocalProfileIdFromTheOptionElseMadeOnceAndKept) {
    LocaleEnvironment::Set("LANG", "fr_FR.UTF-8");
    const VantoraProfile made = VantoraSdk::LocalProfile();
    EXPECT_FALSE(made.gamerProfileId.empty());
    EXPECT_EQ(made.locale, (VantoraLocale{"fr", "FR", ""}));
    EXPECT_TRUE(made.accessToken.empty());
    EXPECT_EQ(prefs.GetString(VantoraSdk::LocalProfileIdKey), made.gamerProfileId);
    // A second call must read the stored id back and not make another.
    EXPECT_EQ(VantoraSdk::LocalProfile().gamerProfileId, made.gamerProfileId) << "kept";

    VantoraSdk::SetLocalProfileId("other");
    EXPECT_EQ(VantoraSdk::LocalProfile().gamerProfileId, "other");
    VantoraSdk::SetLocalProfileId("");
    // The option takes priority without overwriting the stored id, which is why the first id comes
    // back.
    EXPECT_EQ(VantoraSdk::LocalProfile().gamerProfileId, made.gamerProfileId);
}

// The profile id is the player's login credential: masked in the log from its registration on,
// before any receiver hears of it, and never what the profile is logged as.
TEST_F(VantoraSdkTest, TheProfileIdIsMaskedFromItsRegistrationAndItsLoggingIdDoesNotGiveItAway) {
    VantoraSdk::SetLocalProfileId("local-credential-7");
    const VantoraProfile made = VantoraSdk::LocalProfile();
    EXPECT_EQ(made.loggingId, VantoraSdk::LoggingIdFor("local-credential-7")) << "the same id each start";
    EXPECT_FALSE(made.loggingId.empty());
    EXPECT_EQ(made.loggingId.find("credential"), std::string::npos) << made.loggingId;
    EXPECT_NE(VantoraSdk::LoggingIdFor("local-credential-8"), made.loggingId);

    Receiver receiver;
    VantoraSdk::RegisterEventReceiver(&receiver);
    // No frame has been stepped yet, so the masking cannot depend on the event being delivered.
    EXPECT_EQ(Secrets::Redact("user \"local-credential-7\""), "user \"***\"") << "before the delivery";
}

TEST_F(VantoraSdkTest, MenuCallsAreRecorded) {
    VantoraSdk::HideVantoraMenu();
    VantoraSdk::ShowVantoraMenu(VantoraMenuLocation::TOP_RIGHT);
    EXPECT_TRUE(VantoraSdk::IsMenuVisible());
    EXPECT_EQ(VantoraSdk::MenuLocation(), VantoraMenuLocation::TOP_RIGHT);
    // Stderr logging is off just for the call with the bad location and is turned on again before
    // the checks.
    Log::SetStderrEnabled(false);
    VantoraSdk::ShowVantoraMenu(static_cast<VantoraMenuLocation>(9));
    Log::SetStderrEnabled(true);
    EXPECT_EQ(VantoraSdk::MenuLocation(), VantoraMenuLocation::TOP_RIGHT) << "an unknown location changes nothing";
    VantoraSdk::HideVantoraMenu();
    EXPECT_FALSE(VantoraSdk::IsMenuVisible());
    // A hide is recorded as nullopt and a show as its location. Four calls were made but three are
    // listed, since the one with the unknown location leaves no entry.
    EXPECT_EQ(VantoraSdk::MenuCalls(),
              (std::vector<std::optional<VantoraMenuLocation>>{std::nullopt, VantoraMenuLocation::TOP_RIGHT, std::nullopt}));
}

} // namespace
