/*
 * Queues platform events from any thread and hands them to a single receiver on the main thread,
 * with a local profile and a recorded menu alongside. Each post goes through Enqueue, which stores
 * the event under the lock and schedules Deliver. The mutex guards just the queue; the receiver,
 * menu and profile settings are used without it and so belong to one thread. SetLocalProfileId and
 * SetPreferences must come before RegisterEventReceiver to shape the profile it posts.
 */
#include "engine/platform/VantoraSdk.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <utility>
#include <variant>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/io/Preferences.h"
#include "engine/io/Secrets.h"
#include "engine/io/Sha256.h"

namespace Engine {

namespace {

enum class UIEvent { Visible, Hidden };
using PlatformEvent = std::variant<VantoraSdkState, UIEvent>;

struct SdkData {
    std::mutex queueMutex;
    std::deque<PlatformEvent> queue;
    VantoraEventReceiver* receiver = nullptr;
    std::optional<VantoraMenuLocation> menu;
    std::vector<std::optional<VantoraMenuLocation>> menuCalls;
    std::string localProfileId;
    Preferences* preferences = nullptr;
};

SdkData& Data() {
    static SdkData data;
    return data;
}

// The inner block releases the lock before the drain is scheduled, since Deliver takes the same
// mutex, which is not recursive.
void Enqueue(PlatformEvent event) {
    {
        std::lock_guard<std::mutex> lock(Data().queueMutex);
        Data().queue.push_back(std::move(event));
    }
    // One drain per post; a drain takes everything queued so far, so later ones
    // of the same frame find nothing.
    MainThread::Post([] { VantoraSdk::Deliver(); });
}

} // namespace

// The profile arrives through the queue, not inside this call. The receiver is looked up at
// delivery, so events still queued from before the registration reach it too. Null just clears the
// receiver.
void VantoraSdk::RegisterEventReceiver(VantoraEventReceiver* receiver) {
    Data().receiver = receiver;
    if (receiver != nullptr) {
        VantoraSdkState state;
        state.currentProfile = LocalProfile();
        PostUserStateChange(std::move(state));
    }
}

void VantoraSdk::UnregisterEventReceiver(VantoraEventReceiver* receiver) {
    // A receiver that was already replaced must not remove its successor.
    if (Data().receiver == receiver) Data().receiver = nullptr;
}

VantoraEventReceiver* VantoraSdk::Receiver() { return Data().receiver; }

void VantoraSdk::PostUserStateChange(VantoraSdkState state) {
    // Must come before Enqueue, which takes the state away and lets a receiver see the id.
    if (state.currentProfile) Secrets::Set("custom id", state.currentProfile->gamerProfileId);
    Enqueue(std::move(state));
}
void VantoraSdk::PostUIVisible() { Enqueue(UIEvent::Visible); }
void VantoraSdk::PostUIHidden() { Enqueue(UIEvent::Hidden); }

size_t VantoraSdk::PendingCount() {
    std::lock_guard<std::mutex> lock(Data().queueMutex);
    return Data().queue.size();
}

void VantoraSdk::Deliver() {
    std::deque<PlatformEvent> events;
    {
        std::lock_guard<std::mutex> lock(Data().queueMutex);
        // Taking the queue out in one swap lets handlers run without the lock, so they can post;
        // what they post waits for a later Deliver.
        events.swap(Data().queue);
    }
    for (const PlatformEvent& event : events) {
        // Read again for each event, since a handler may unregister or replace the receiver
        // midway.
        VantoraEventReceiver* receiver = Data().receiver;
        if (receiver == nullptr) continue;
        if (const auto* state = std::get_if<VantoraSdkState>(&event))
            receiver->OnUserStateChange(*state);
        else if (std::get<UIEvent>(event) == UIEvent::Visible)
            receiver->OnVantoraUIVisible();
        else
            receiver->OnVantoraUIHidden();
    }
}

void VantoraSdk::ShowVantoraMenu(VantoraMenuLocation location) {
    const int32_t value = static_cast<int32_t>(location);
    // An enum cast from an integer can hold other values. A refused one is not recorded in
    // menuCalls either.
    if (value < 1 || value > 5) {
        Log::Error("VantoraSdk.ShowVantoraMenu: unknown location " + std::to_string(value) + "; the menu stays as it is");
        return;
    }
    Data().menu = location;
    Data().menuCalls.emplace_back(location);
}

void VantoraSdk::HideVantoraMenu() {
    Data().menu.reset();
    Data().menuCalls.emplace_back(std::nullopt);
}

bool VantoraSdk::IsMenuVisible() { return Data().menu.has_value(); }
std::optional<VantoraMenuLocation> VantoraSdk::MenuLocation() { return Data().menu; }
const std::vector<std::optional<VantoraMenuLocation>>& VantoraSdk::MenuCalls() { return Data().menuCalls; }

void VantoraSdk::SetLocalProfileId(std::string id) {
    Secrets::Set("custom id", id);
    Data().localProfileId = std::move(id);
}
const std::string& VantoraSdk::GivenLocalProfileId() { return Data().localProfileId; }
void VantoraSdk::SetPreferences(Preferences* store) { Data().preferences = store; }

// More than a read: with no given or kept id, it makes one and saves it at once, so that later
// calls find the same id.
VantoraProfile VantoraSdk::LocalProfile() {
    VantoraProfile profile;
    profile.locale = LocaleFromEnvironment();
    if (!Data().localProfileId.empty()) {
        profile.gamerProfileId = Data().localProfileId;
    } else {
        Preferences& store = Data().preferences ? *Data().preferences : Preferences::Default();
        std::string kept = store.GetString(std::string(LocalProfileIdKey), "");
        if (kept.empty()) {
            kept = Guid::NewText();
            store.SetString(std::string(LocalProfileIdKey), kept);
            store.Save();
        }
        profile.gamerProfileId = kept;
    }
    profile.loggingId = LoggingIdFor(profile.gamerProfileId);
    return profile;
}

std::string VantoraSdk::LoggingIdFor(std::string_view gamerProfileId) {
    if (gamerProfileId.empty()) return {};
    // The fixed text is part of the hash, so changing it would change the logging id of each
    // player. The result has 7 + 32 = 39 characters.
    return "player-" + Sha256Hex("cindervale logging id\n" + std::string(gamerProfileId)).substr(0, 32);
}

// Cuts from the right: "de_DE.UTF-8@euro" gives variant "euro", then loses ".UTF-8", then splits
// into "de" and "DE". With no dot, find gives npos and substr keeps the whole name.
VantoraLocale VantoraSdk::ParseLocale(std::string_view name) {
    VantoraLocale locale;
    const size_t at = name.find('@');
    if (at != std::string_view::npos) {
        locale.variant = std::string(name.substr(at + 1));
        name = name.substr(0, at);
    }
    name = name.substr(0, name.find('.'));
    const size_t underscore = name.find('_');
    locale.language = std::string(name.substr(0, underscore));
    if (underscore != std::string_view::npos) locale.country = std::string(name.substr(underscore + 1));
    // Tested after the cuts, so "C.UTF-8" becomes "en" as well.
    if (locale.language.empty() || locale.language == "C" || locale.language == "POSIX") return VantoraLocale{"en", "", ""};
    return locale;
}

VantoraLocale VantoraSdk::LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // LC_ALL=C ends the search and gives "en", even when LANG is fr_FR.
        if (value != nullptr && *value != '\0') return ParseLocale(value);
    }
    return ParseLocale("");
}

// Drains already scheduled still run and find the queue empty. The id in the preference store
// stays.
void VantoraSdk::Reset() {
    {
        std::lock_guard<std::mutex> lock(Data().queueMutex);
        Data().queue.clear();
    }
    Data().receiver = nullptr;
    Data().menu.reset();
    Data().menuCalls.clear();
    Data().localProfileId.clear();
    Data().preferences = nullptr;
}

} // namespace Engine
