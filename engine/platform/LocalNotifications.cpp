/*
 * Keeps a queue of notifications in memory, mirrors it to a JSON file, and moves entries whose
 * time has come to the delivered list and the log. Initialize has to come first: scheduling,
 * delivery and SaveIfChanged return early until it has loaded the queue. Changes to the queue only
 * raise _changed, and Update writes them after delivering what is due. SaveIfChanged compares the
 * serialised queue with the text last written, so it also notices flags set through the entry
 * pointers handed to callers.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/UnreadableData.h"

namespace Engine {

namespace {

// "YYYY-MM-DDTHH:MM:SS.fff": the UTC form without its zone letter, since the time is local.
std::string LocalText(DateTime local) {
    std::string text = local.ToIso();
    if (!text.empty() && text.back() == 'Z') text.pop_back();
    return text;
}

} // namespace

void LocalNotification::SetDeliveryTime(DateTime local) { deliveryTime = LocalText(local); }

std::optional<DateTime> LocalNotification::DeliveryTime() const { return DateTime::TryParseIso(deliveryTime); }

void NotificationsManager::Initialize(const std::vector<NotificationChannel>& channels) {
    for (const NotificationChannel& channel : channels) RegisterChannel(channel);
    // Only the first call loads. Load empties the queue before reading, so loading again would
    // drop entries not yet written.
    if (!_initialized) {
        Load();
        _initialized = true;
    }
    // Needs _initialized already set, or it returns at once. The save after it takes the delivered
    // entries out of the file, which would otherwise deliver them again at the next start.
    DeliverDue();
    SaveIfChanged();
}

void NotificationsManager::RegisterChannel(NotificationChannel channel) {
    auto same = std::find_if(_channels.begin(), _channels.end(),
                             [&](const NotificationChannel& known) { return known.id == channel.id; });
    if (same != _channels.end()) *same = std::move(channel);
    else _channels.push_back(std::move(channel));
}

std::optional<LocalNotification> NotificationsManager::CreateNotification() const {
    if (!_initialized) return std::nullopt;
    return LocalNotification{};
}

std::shared_ptr<PendingNotification> NotificationsManager::ScheduleNotification(LocalNotification notification) {
    if (!_initialized) return nullptr;
    // DeliverDue treats a time it cannot parse as due, so without this check such a notification
    // would be delivered at once.
    if (!notification.DeliveryTime()) {
        Log::Error("[Notifications] \"" + notification.title + "\" has no valid delivery time ('" +
                   notification.deliveryTime + "'): not scheduled");
        return nullptr;
    }
    const bool knownChannel = std::any_of(_channels.begin(), _channels.end(),
                                          [&](const NotificationChannel& c) { return c.id == notification.group; });
    if (!knownChannel) Log::Warning("[Notifications] Channel \"" + notification.group + "\" is not registered");
    // Replaces whatever id the caller filled in. The counter is stored with the queue, so
    // numbering carries on after a restart.
    notification.id = _nextId++;
    auto entry = std::make_shared<PendingNotification>();
    entry->notification = std::move(notification);
    // The queue and the caller share this entry, so a reschedule flag set on the returned pointer
    // is seen by OnFocusChanged and by later saves.
    _pending.push_back(entry);
    _changed = true;
    return entry;
}

void NotificationsManager::CancelNotification(int32_t id) {
    std::erase_if(_pending, [id](const auto& entry) { return entry->notification.id == id; });
    _changed = true;
}

void NotificationsManager::CancelAllNotifications() {
    _pending.clear();
    _changed = true;
}

void NotificationsManager::OnFocusChanged(bool hasFocus) {
    if (!_initialized) return;
    if (hasFocus) {
        // Delivery goes first: the erase below drops entries without the flag even if they are
        // due, and those would vanish undelivered.
        DeliverDue();
        std::erase_if(_pending, [](const auto& entry) { return !entry->reschedule; });
    }
    SaveIfChanged();
}

void NotificationsManager::DeliverDue() {
    if (!_initialized || _pending.empty()) return;
    const DateTime now = DateTime::LocalNow();
    std::vector<std::shared_ptr<PendingNotification>> due;
    std::vector<std::shared_ptr<PendingNotification>> waiting;
    for (auto& entry : _pending) {
        const std::optional<DateTime> at = entry->notification.DeliveryTime();
        // An unparsable time counts as due, so the entry cannot stay in the queue for good. The
        // sort below gives it MinValue and puts it first.
        if (!at || *at <= now) due.push_back(entry);
        else waiting.push_back(entry);
    }
    if (due.empty()) return;
    // Stable, so entries with equal times keep their order in the queue.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->notification.DeliveryTime().value_or(DateTime::MinValue()) <
               b->notification.DeliveryTime().value_or(DateTime::MinValue());
    });
    _pending = std::move(waiting);
    _changed = true;
    for (auto& entry : due) {
        const LocalNotification& n = entry->notification;
        Log::Info("[Notifications] " + n.group + ": " + n.title + " - " + n.body);
        _delivered.push_back(n);
    }
}

std::filesystem::path NotificationsManager::FilePath() const { return Paths::PersistentDataPath() / FileName; }

bool NotificationsManager::Save() {
    Stored stored;
    stored.nextId = _nextId;
    for (const auto& entry : _pending) stored.pending.push_back(*entry);
    const std::string text = Json::ToText(stored, {}, 1);
    std::string error;
    if (!Files::WriteAllTextAtomic(FilePath(), text, &error)) {
        Log::Error("[Notifications] Couldn't write " + FilePath().string() + ": " + error);
        return false;
    }
    // Reached only after a successful write. On failure _written and _changed stay as they were,
    // so a later SaveIfChanged tries again.
    _written = text;
    _changed = false;
    return true;
}

void NotificationsManager::SaveIfChanged() {
    if (!_initialized) return;
    Stored stored;
    stored.nextId = _nextId;
    for (const auto& entry : _pending) stored.pending.push_back(*entry);
    if (Json::ToText(stored, {}, 1) != _written) Save();
}

void NotificationsManager::Load() {
    _pending.clear();
    const std::filesystem::path path = FilePath();
    if (!Files::Exists(path)) return;
    std::string error;
    std::optional<std::string> text = Files::ReadAllText(path, &error);
    Stored stored;
    // A failed read becomes a failed parse result, so both cases share the path below, which
    // leaves the queue empty.
    Json::JsonResult result = text ? Json::FromText(stored, *text) : Json::JsonResult::Fail(error);
    if (!result) {
        const UnreadableData::Outcome outcome =
            UnreadableData::MoveAside(path, "the pending notifications", result.error, text.value_or(""));
        Log::Error(outcome.message);
        return;
    }
    // The counter ends above every loaded id, whatever the file says: a stored nextId of 2 with
    // entries 5 and 3 gives 2, then 6, and stays 6.
    _nextId = std::max(stored.nextId, 1);
    for (PendingNotification& entry : stored.pending) {
        _nextId = std::max(_nextId, entry.notification.id + 1);
        _pending.push_back(std::make_shared<PendingNotification>(std::move(entry)));
    }
    _written = *text;
}

void NotificationsManager::Update() {
    DeliverDue();
    // The flag spares serialising the queue on each frame. A reschedule flag set on its own does
    // not raise it and waits for the next focus change, pause, quit or destruction, or the next
    // change to the queue.
    if (_changed) SaveIfChanged();
}

void NotificationsManager::OnApplicationPause(bool paused) {
    if (paused) SaveIfChanged();
}

void NotificationsManager::OnApplicationQuit() { SaveIfChanged(); }

void NotificationsManager::OnDestroy() { SaveIfChanged(); }

ENGINE_COMPONENT(NotificationsManager);

} // namespace Engine
