#pragma once
// A stand-alone stand-in for the Vantora platform SDK: one event receiver, a queue
// of platform events that any thread may post and that reach the receiver on the
// main thread in arrival order (all events posted before a frame's continuation
// phase arrive in that frame), and the platform menu, whose show and hide calls are
// recorded and draw nothing.
//
// Registering a receiver posts the local profile: its id is the one given with
// SetLocalProfileId (the app's --profile), else an id made once and kept in the
// preference store; its locale comes from LC_ALL, LC_MESSAGES or LANG
// ("fr_FR.UTF-8" gives language "fr", country "FR"; "C", "POSIX" or unset gives
// "en"). The stand-in has no access token.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Preferences;

struct VantoraLocale {
    std::string language;
    std::string country;
    std::string variant;
    friend bool operator==(const VantoraLocale&, const VantoraLocale&) = default;
};

struct VantoraProfile {
    // The player's login credential: the log masks it once the SDK has posted it.
    std::string gamerProfileId;
    // What analytics and logs may name the player by; never the credential itself.
    std::string loggingId;
    VantoraLocale locale;
    // Never filled by the stand-in.
    std::string accessToken;
    friend bool operator==(const VantoraProfile&, const VantoraProfile&) = default;
};

struct VantoraSdkState {
    // None while nobody is signed in.
    std::optional<VantoraProfile> currentProfile;
    std::optional<VantoraProfile> previousProfile;
};

class VantoraEventReceiver {
public:
    virtual ~VantoraEventReceiver() = default;
    virtual void OnVantoraUIVisible() = 0;
    virtual void OnVantoraUIHidden() = 0;
    virtual void OnUserStateChange(const VantoraSdkState& state) = 0;
};

enum class VantoraMenuLocation : int32_t {
    TOP_LEFT = 1,
    TOP_RIGHT = 2,
    BOTTOM_LEFT = 3,
    BOTTOM_RIGHT = 4,
    CENTER_RIGHT = 5,
};

class VantoraSdk {
public:
    // The preference key of the made local id.
    static constexpr std::string_view LocalProfileIdKey = "VantoraLocalProfileId";

    // The last registration receives every later event; posts the local profile.
    // Main thread.
    static void RegisterEventReceiver(VantoraEventReceiver* receiver);
    // Stops deliveries to `receiver` if it is the registered one (call before it dies).
    static void UnregisterEventReceiver(VantoraEventReceiver* receiver);
    static VantoraEventReceiver* Receiver();

    // Thread-safe: queued for the main thread. The profile's id is masked in the log from here on,
    // before any receiver can log it.
    static void PostUserStateChange(VantoraSdkState state);
    static void PostUIVisible();
    static void PostUIHidden();
    // Events waiting for delivery.
    static size_t PendingCount();

    static void ShowVantoraMenu(VantoraMenuLocation location);
    static void HideVantoraMenu();
    static bool IsMenuVisible();
    // Where the menu shows; none while hidden.
    static std::optional<VantoraMenuLocation> MenuLocation();
    // Every show and hide, oldest first: the location, or none for a hide.
    static const std::vector<std::optional<VantoraMenuLocation>>& MenuCalls();

    // The id of the local profile from now on (masked in the log); empty goes back to the kept one.
    static void SetLocalProfileId(std::string id);
    // The id SetLocalProfileId gave; empty while the kept one is the local profile.
    static const std::string& GivenLocalProfileId();
    // Where the made id is kept (the process-wide store when not set).
    static void SetPreferences(Preferences* store);
    // The profile registration posts.
    static VantoraProfile LocalProfile();
    // The logging id of a profile: the same for the same id, and it does not give the id away
    // (the first 32 hex digits of a SHA-256 over it).
    static std::string LoggingIdFor(std::string_view gamerProfileId);
    // A POSIX locale name as a locale; "en" for "C", "POSIX" and empty.
    static VantoraLocale ParseLocale(std::string_view posixName);
    // From LC_ALL, LC_MESSAGES, then LANG (the first that is set and not empty).
    static VantoraLocale LocaleFromEnvironment();

    // Hands what is queued now to the receiver, in order (the main-thread work each
    // post queues calls it; events with no receiver registered are dropped).
    static void Deliver();

    // Forgets the receiver, the queue, the menu and the local-id settings.
    static void Reset();
};

} // namespace Engine
