#pragma once
// Local notifications. GameNotificationService schedules one notification on the device's
// local-notifications manager (engine/platform/LocalNotifications.h), on one of three channels,
// unless the player switched notifications off (the DisableNotifications preference).
// CindervaleGameNotificationService turns the game's notification records into scheduled
// notifications. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/GameNotification.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/LocalNotifications.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Ticwork {
namespace Cindervale {
class CindervaleEventSettings;
} // namespace Cindervale
class CurrencyAmount;
class IContent;
class IDependencyContainer;
class IGeneratorEntity;
class IGoal;
class IProjectionService;
} // namespace Ticwork

namespace Brasswick::Core {

class DiscStorageService;

class GameNotificationService : public IInitializable {
public:
    static constexpr std::string_view ChannelId = "game_channel0";
    static constexpr std::string_view ReminderChannelId = "reminder_channel1";
    static constexpr std::string_view NewsChannelId = "news_channel2";
    static constexpr std::string_view SmallIcon = "notification_icon_small";
    static constexpr std::string_view LargeIcon = "notification_icon";

    // Registers the three channels with the manager.
    Engine::Task<void> Initialize() override;
    // At each content load: applies the stored on/off preference.
    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> container);
    // Stores DisableNotifications (1 off, 0 on) and sets the flag.
    void ToggleNotifications(bool on);
    bool enabled() const { return _enabled; }

    // `deliveryTime` is a local date and time. Empty channel and icons take the defaults.
    void ScheduleNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime,
                              std::optional<int32_t> badgeNumber = std::nullopt, bool reschedule = false,
                              const std::string& channelId = {}, const std::string& smallIcon = {},
                              const std::string& largeIcon = {});
    // The same, delivered the amount after the device's local now.
    void ScheduleNotificationInMilliseconds(const std::string& title, const std::string& body, double amount,
                                            std::optional<int32_t> badgeNumber = std::nullopt, bool reschedule = false,
                                            const std::string& channelId = {}, const std::string& smallIcon = {},
                                            const std::string& largeIcon = {});
    void ScheduleNotificationInSeconds(const std::string& title, const std::string& body, double amount,
                                       std::optional<int32_t> badgeNumber = std::nullopt, bool reschedule = false,
                                       const std::string& channelId = {}, const std::string& smallIcon = {},
                                       const std::string& largeIcon = {});
    void ScheduleNotificationInMinutes(const std::string& title, const std::string& body, double amount,
                                       std::optional<int32_t> badgeNumber = std::nullopt, bool reschedule = false,
                                       const std::string& channelId = {}, const std::string& smallIcon = {},
                                       const std::string& largeIcon = {});
    void ScheduleNotificationInHours(const std::string& title, const std::string& body, double amount,
                                     std::optional<int32_t> badgeNumber = std::nullopt, bool reschedule = false,
                                     const std::string& channelId = {}, const std::string& smallIcon = {},
                                     const std::string& largeIcon = {});
    // Forwards a focus change to the manager (after the game's own scheduling on a loss).
    void OnApplicationFocus(bool hasFocus);

    static void DeclareInjectedFields(InjectedFields<GameNotificationService>& fields);
    void SetDiscStorageService(std::shared_ptr<DiscStorageService> service) { _discStorageService = std::move(service); }
    void SetManager(Engine::Ref<Engine::NotificationsManager> manager) { _manager = std::move(manager); }

private:
    // Initialises the manager with the three channels once it is there (true when it is).
    bool RegisterChannels();
    void ScheduleAfter(const std::string& title, const std::string& body, double milliseconds,
                       std::optional<int32_t> badgeNumber, bool reschedule, const std::string& channelId,
                       const std::string& smallIcon, const std::string& largeIcon);

    bool _enabled = true;

protected:
    // Protected, so that they are injected into the game's subclass too.
    std::shared_ptr<DiscStorageService> _discStorageService;
    Engine::Ref<Engine::NotificationsManager> _manager;
};
ENGINE_CLASS(GameNotificationService, IInitializable);

class CindervaleGameNotificationService : public GameNotificationService {
public:
    using GameNotificationService::ScheduleNotification;
    // By its schedule type (milliseconds, seconds, minutes, hours); any other type schedules
    // nothing.
    void ScheduleNotification(const ::Cindervale::GameNotification& notification);

    static constexpr std::string_view GoalCompleteTitleTerm = "TXT_PUSHNOTE_GOALCOMPLETE";
    static constexpr std::string_view GoalCompleteBodyTerm = "TXT_PUSHNOTE_GOALCOMPLETE_DESC";
    static constexpr std::string_view EventEndTitleTerm = "TXT_PUSHNOTE_EVENTEND_TITLE";
    static constexpr std::string_view EventEndBodyTerm = "TXT_PUSHNOTE_EVENTEND_DESC";

    // Live-event end reminders: of the relevant events (coming, active or claimable) one for each
    // event active now, in milliseconds after its remaining time (server end minus the trusted now).
    void ScheduleEventNotification(
        const std::vector<std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>>& relevantEvents);

    // Goal-complete reminders of the content's current stage: when the stage's automated
    // generators produce, each active goal that collects the stage's start currency is reminded
    // of at the time the projection says the rest of its amount is held. Nothing without a
    // content, a current stage or a projection.
    void ScheduleGoalNotifications(const std::shared_ptr<Ticwork::IContent>& content,
                                   const std::shared_ptr<Ticwork::IProjectionService>& projection);

    // The answer of a projection for an amount of a currency: the ms timestamp at which it is
    // held, the largest 64-bit value for never.
    using TimeToReach = std::function<int64_t(const Ticwork::CurrencyAmount&)>;
    // The summed payout per millisecond of the automated generators.
    static double AutomatedPayoutRate(const std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>>& generators);
    // The reminders themselves: nothing for a rate of 0 or less; otherwise one per goal that
    // collects `startCurrencyId` (a CollectCurrencyTypeGoal or DynamicCollectCurrencyTypeGoal)
    // whose remaining amount is reached after `nowMs`, the body's "{0}" holding that amount in
    // the large-number format (two decimals, rounded up).
    void ScheduleGoalNotifications(double payoutRate, const std::string& startCurrencyId,
                                   const std::vector<std::shared_ptr<Ticwork::IGoal>>& goals,
                                   const TimeToReach& timeToReach, int64_t nowMs);

    // A content being cleared keeps its reminders here under its id, one per title (a later one
    // replaces an earlier one of the same title); `nowMs` is the trusted now. A millisecond
    // reminder keeps its moment: when it is scheduled later, the time since it was kept is
    // taken off its delay.
    void StoreContentNotifications(const std::string& contentId,
                                   const std::vector<::Cindervale::GameNotification>& notifications, int64_t nowMs);
    // Loading a content drops what was kept for it.
    void DropContentNotifications(const std::string& contentId);
    // Schedules what is kept for every content but `loadedContentId`, by content id then in
    // the order kept.
    void ScheduleStoredNotifications(const std::string& loadedContentId, int64_t nowMs);
    std::vector<std::string> StoredContentIds() const;

private:
    struct StoredNotification {
        ::Cindervale::GameNotification notification;
        int64_t storedAtMs = 0;
    };
    std::map<std::string, std::vector<StoredNotification>> _stored;
};
ENGINE_CLASS(CindervaleGameNotificationService, GameNotificationService);

} // namespace Brasswick::Core
