#pragma once
// The device's local notifications, as a platform's notification manager offers them: channels,
// notifications created and scheduled for a local date and time, the pending entries, and the
// reaction to the application's focus.
//
// On the desktop the manager is local: nothing reaches the system's notification area. Pending
// entries are kept in "<persistent data folder>/notifications.json" (written atomically) so they
// outlive the process. An entry whose local time has come moves to the delivered list and is
// logged "[Notifications] <channel>: <title> - <body>", in the frame it falls due, or at the next
// Initialize when it fell due while the application was closed. When the application regains the
// focus, every pending entry without its reschedule flag is cancelled, so entries scheduled at
// each loss of focus do not pile up.
//
// Until Initialize the manager is not ready: CreateNotification answers none and nothing is
// scheduled. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

namespace Engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // The other settings a platform channel has; the local manager only keeps them.
    std::string importance = "Default";
    bool showsBadge = true;
    bool vibrates = true;
    ENGINE_JSON_BASE(NotificationChannel, id, name, description, importance, showsBadge, vibrates)
};

struct LocalNotification {
    // Given by the manager when it is scheduled; 0 before.
    int32_t id = 0;
    std::string title;
    std::string body;
    // The channel id.
    std::string group;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int32_t> badgeNumber;
    // A local date and time (DateTime::LocalNow's reading), as "YYYY-MM-DDTHH:MM:SS.fff".
    std::string deliveryTime;
    ENGINE_JSON_BASE(LocalNotification, id, title, body, group, smallIcon, largeIcon, badgeNumber, deliveryTime)

    void SetDeliveryTime(DateTime local);
    // None when the text is not a date and time.
    std::optional<DateTime> DeliveryTime() const;
};

struct PendingNotification {
    LocalNotification notification;
    // Kept over a return of the focus (and over a restart of the device).
    bool reschedule = false;
    ENGINE_JSON_BASE(PendingNotification, notification, reschedule)
};

class NotificationsManager : public ComponentImpl<NotificationsManager> {
public:
    static constexpr const char* FileName = "notifications.json";

    // Registers the channels (a channel of a known id is replaced), reads the kept pending
    // entries and delivers those whose time has come; the manager is ready from then on. A kept
    // file that cannot be read is moved aside and the manager starts with no entries.
    void Initialize(const std::vector<NotificationChannel>& channels);
    bool Initialized() const { return _initialized; }

    void RegisterChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return _channels; }

    // A blank notification to fill in; none until the manager is initialised.
    std::optional<LocalNotification> CreateNotification() const;
    // Gives the notification its id and keeps it as pending; the answer is its entry (set its
    // reschedule flag on it). None when the manager is not ready. A notification on a channel
    // that was never registered is scheduled with a warning.
    std::shared_ptr<PendingNotification> ScheduleNotification(LocalNotification notification);
    void CancelNotification(int32_t id);
    void CancelAllNotifications();

    // The application's focus as the game reports it: on a return of the focus the entries
    // without their reschedule flag are cancelled; on a loss the pending entries are written.
    void OnFocusChanged(bool hasFocus);

    // Moves the entries whose local time has come to the delivered list, oldest first.
    void DeliverDue();

    const std::vector<std::shared_ptr<PendingNotification>>& Pending() const { return _pending; }
    // Delivered since the manager was made, oldest first.
    const std::vector<LocalNotification>& Delivered() const { return _delivered; }

    std::filesystem::path FilePath() const;
    // Writes the pending entries now; false (logged) when the file could not be written.
    bool Save();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Stored {
        int32_t nextId = 1;
        std::vector<PendingNotification> pending;
        ENGINE_JSON_BASE(Stored, nextId, pending)
    };

    void Load();
    void SaveIfChanged();

    bool _initialized = false;
    std::vector<NotificationChannel> _channels;
    std::vector<std::shared_ptr<PendingNotification>> _pending;
    std::vector<LocalNotification> _delivered;
    int32_t _nextId = 1;
    // The text last written (or read), to write only on a change.
    std::string _written;
    // Entries were added, cancelled or delivered since the last write (the frame's update
    // writes them; a reschedule flag set on an entry is written with it).
    bool _changed = false;
};
// Declared so services may hold it in injected fields.
ENGINE_CLASS(NotificationsManager);

} // namespace Engine
