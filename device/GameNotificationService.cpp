/*
 * Turns texts and delays into local notifications on the device's manager. The unit methods
 * convert their amount to milliseconds and meet in ScheduleAfter, which adds it to the local time
 * and calls ScheduleNotification, the one place that checks the on/off flag and reaches the
 * manager to schedule. The game's subclass feeds the same path from notification records, running
 * events, collect goals and the reminders kept for other contents. The manager may be bound late,
 * so channel registration is tried in Initialize and again at each content load.
 */
#include "device/GameNotificationService.h"

#include <cmath>
#include <limits>
#include <vector>

#include "device/GameNotification.h"
#include "economy/CurrencyAmount.h"
#include "economy/IProducerEntities.h"
#include "economy/IProjection.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleEventSettings.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/NumberFormatter.h"
#include "kernel/DateTimeUtility.h"
#include "localization/ScriptLocalization.h"
#include "progression/IGoal.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/DynamicGoals.h"
#include "kernel/DiscStorageService.h"
#include "kernel/ePlayerPref.h"

namespace Brasswick::Core {

namespace {

// Indexed by the day-of-week value, so Sunday has to stay at position 0. These English names
// appear only in the scheduling log line, not in the notification.
constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

// Pads to two digits for clock parts: 5 gives "05" and 12 gives "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "Monday, 1 January 2024"
std::string LongDate(Engine::DateTime time) {
    // The month counts from 1 and the array from 0, hence the minus one below: January is 1 and
    // reads entry 0.
    return std::string(DayNames[static_cast<int>(time.DayOfWeek())]) + ", " + std::to_string(time.Day()) + " " +
           MonthNames[time.Month() - 1] + " " + std::to_string(time.Year());
}

// "13:05:09"
std::string LongTime(Engine::DateTime time) {
    return TwoDigits(time.Hour()) + ":" + TwoDigits(time.Minute()) + ":" + TwoDigits(time.Second());
}

} // namespace

void GameNotificationService::DeclareInjectedFields(InjectedFields<GameNotificationService>& fields) {
    INJECT_FIELD(fields, GameNotificationService, _discStorageService);
    INJECT_FIELD(fields, GameNotificationService, _manager);
}

// Can be called repeatedly: a manager that is already initialized is left alone and still counts
// as success. False means only that no manager is bound.
bool GameNotificationService::RegisterChannels() {
    Engine::NotificationsManager* manager = _manager.Get();
    if (!manager) return false;
    if (!manager->Initialized())
        manager->Initialize({
            Engine::NotificationChannel{std::string(ChannelId), "Default Game Channel", "Generic notifications"},
            Engine::NotificationChannel{std::string(NewsChannelId), "News Channel", "News feed notifications"},
            Engine::NotificationChannel{std::string(ReminderChannelId), "Reminder Channel", "Reminder notifications"},
        });
    return true;
}

Engine::Task<void> GameNotificationService::Initialize() {
    // Only a warning, because InitializeTicwork tries again; a manager still absent there is
    // logged as an error.
    if (!RegisterChannels())
        Engine::Log::Warning("[GameNotificationService][Initialize] The local-notifications manager is not there yet: "
                             "the channels are registered at the content load");
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> GameNotificationService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer>) {
    // A manager bound after this service is ready by the first content load.
    if (!RegisterChannels()) Engine::Log::Error("[GameNotificationService][InitializeTicwork] No local-notifications manager");
    // Without a storage service notifications count as on; with one, any stored value other than 0
    // means off.
    const bool off = _discStorageService && _discStorageService->GetIntValue(ePlayerPref::DisableNotifications) != 0;
    // Goes through the toggle, so the preference is also written back as 0 or 1; a stored 5
    // becomes 1.
    ToggleNotifications(!off);
    return Engine::Task<void>::CompletedTask();
}

// Affects later scheduling only: notifications already handed to the manager are not withdrawn
// here. Without a storage service the choice lives only in this object.
void GameNotificationService::ToggleNotifications(bool on) {
    if (_discStorageService) _discStorageService->SetInt(ePlayerPref::DisableNotifications, on ? 0 : 1);
    _enabled = on;
}

void GameNotificationService::ScheduleNotification(const std::string& title, const std::string& body,
                                                   Engine::DateTime deliveryTime, std::optional<int32_t> badgeNumber,
                                                   bool reschedule, const std::string& channelId,
                                                   const std::string& smallIcon, const std::string& largeIcon) {
    // Checked before the log line, so a switched-off service leaves no trace of the request.
    if (!_enabled) return;
    Engine::Log::Info("[GameNotificationService][ScheduleNotification] Notification " + title + " \n Date : " +
                      LongDate(deliveryTime) + " Time : " + LongTime(deliveryTime) + "\n Body : " + body);
    Engine::NotificationsManager* manager = _manager.Get();
    if (!manager) return;
    // An empty result ends the request quietly; only the log line above shows that it was made.
    std::optional<Engine::LocalNotification> notification = manager->CreateNotification();
    if (!notification) return;
    notification->title = title;
    notification->body = body;
    // An empty string stands for "not given", for the channel here and for both icons below. A
    // non-empty channel id is passed on without checking that it is one of the registered three.
    notification->group = channelId.empty() ? std::string(ChannelId) : channelId;
    notification->SetDeliveryTime(deliveryTime);
    notification->smallIcon = smallIcon.empty() ? std::string(SmallIcon) : smallIcon;
    notification->largeIcon = largeIcon.empty() ? std::string(LargeIcon) : largeIcon;
    // Without a badge number the field keeps whatever CreateNotification put there.
    if (badgeNumber) notification->badgeNumber = badgeNumber;
    // The reschedule flag belongs to the pending entry, not to the notification, so it can be set
    // only after scheduling has returned one.
    if (std::shared_ptr<Engine::PendingNotification> pending = manager->ScheduleNotification(*notification))
        pending->reschedule = reschedule;
}

void GameNotificationService::ScheduleAfter(const std::string& title, const std::string& body, double milliseconds,
                                            std::optional<int32_t> badgeNumber, bool reschedule,
                                            const std::string& channelId, const std::string& smallIcon,
                                            const std::string& largeIcon) {
    // Rounding NaN or infinity to an integer has no defined result, so both stop here. This also
    // catches a finite amount that overflowed to infinity when a unit method multiplied it.
    if (!std::isfinite(milliseconds)) {
        Engine::Log::Error("[GameNotificationService][ScheduleNotification] " + title + ": the delay is not a number");
        return;
    }
    // Rounds to the nearest whole millisecond, halves away from zero: 2.5 becomes 3. Local time is
    // used because ScheduleNotification expects a local delivery time.
    const Engine::DateTime at = Engine::DateTime::LocalNow().AddMilliseconds(static_cast<int64_t>(std::llround(milliseconds)));
    ScheduleNotification(title, body, at, badgeNumber, reschedule, channelId, smallIcon, largeIcon);
}

void GameNotificationService::ScheduleNotificationInMilliseconds(const std::string& title, const std::string& body,
                                                                 double amount, std::optional<int32_t> badgeNumber,
                                                                 bool reschedule, const std::string& channelId,
                                                                 const std::string& smallIcon,
                                                                 const std::string& largeIcon) {
    ScheduleAfter(title, body, amount, badgeNumber, reschedule, channelId, smallIcon, largeIcon);
}

void GameNotificationService::ScheduleNotificationInSeconds(const std::string& title, const std::string& body,
                                                            double amount, std::optional<int32_t> badgeNumber,
                                                            bool reschedule, const std::string& channelId,
                                                            const std::string& smallIcon, const std::string& largeIcon) {
    // 1.5 seconds become 1500 ms; fractions survive because the conversion is done in double.
    ScheduleAfter(title, body, amount * 1000.0, badgeNumber, reschedule, channelId, smallIcon, largeIcon);
}

void GameNotificationService::ScheduleNotificationInMinutes(const std::string& title, const std::string& body,
                                                            double amount, std::optional<int32_t> badgeNumber,
                                                            bool reschedule, const std::string& channelId,
                                                            const std::string& smallIcon, const std::string& largeIcon) {
    // Half a minute becomes 30000 ms.
    ScheduleAfter(title, body, amount * 60000.0, badgeNumber, reschedule, channelId, smallIcon, largeIcon);
}

void GameNotificationService::ScheduleNotificationInHours(const std::string& title, const std::string& body,
                                                          double amount, std::optional<int32_t> badgeNumber,
                                                          bool reschedule, const std::string& channelId,
                                                          const std::string& smallIcon, const std::string& largeIcon) {
    // 2 hours become 7200000 ms.
    ScheduleAfter(title, body, amount * 3600000.0, badgeNumber, reschedule, channelId, smallIcon, largeIcon);
}

void GameNotificationService::OnApplicationFocus(bool hasFocus) {
    // Does not depend on the on/off flag, so the manager hears of focus changes even while
    // scheduling is off.
    if (Engine::NotificationsManager* manager = _manager.Get()) manager->OnFocusChanged(hasFocus);
}

void CindervaleGameNotificationService::ScheduleNotification(const ::Cindervale::GameNotification& n) {
    using Type = ::Cindervale::GameNotification::eScheduleTypes;
    // The delivery value is passed on unconverted, since the chosen method applies the unit: 3
    // with in_hours ends up as 10800000 ms.
    switch (n.ScheduleType) {
    case Type::in_millisecond:
        ScheduleNotificationInMilliseconds(n.Title, n.Body, n.DeliveryValue, n.BadgeNumber, n.Reschedule, n.ChannelId,
                                           n.SmallIcon, n.LargeIcon);
        return;
    case Type::in_seconds:
        ScheduleNotificationInSeconds(n.Title, n.Body, n.DeliveryValue, n.BadgeNumber, n.Reschedule, n.ChannelId,
                                      n.SmallIcon, n.LargeIcon);
        return;
    case Type::in_minutes:
        ScheduleNotificationInMinutes(n.Title, n.Body, n.DeliveryValue, n.BadgeNumber, n.Reschedule, n.ChannelId,
                                      n.SmallIcon, n.LargeIcon);
        return;
    case Type::in_hours:
        ScheduleNotificationInHours(n.Title, n.Body, n.DeliveryValue, n.BadgeNumber, n.Reschedule, n.ChannelId,
                                    n.SmallIcon, n.LargeIcon);
        return;
    }
}

void CindervaleGameNotificationService::StoreContentNotifications(
    const std::string& contentId, const std::vector<::Cindervale::GameNotification>& notifications, int64_t nowMs) {
    // Creates the entry if the id is new and otherwise adds to what is already kept, so reminders
    // with other titles survive a second call.
    std::vector<StoredNotification>& kept = _stored[contentId];
    for (const ::Cindervale::GameNotification& notification : notifications) {
        // The replaced reminder moves to the end and gets a new stored time: with A and B kept,
        // storing A again leaves B, A. The same rule applies to two equal titles within one call.
        std::erase_if(kept, [&](const StoredNotification& entry) { return entry.notification.Title == notification.Title; });
        kept.push_back(StoredNotification{notification, nowMs});
    }
    // Removes the entry created above when there was nothing to keep, so StoredContentIds lists
    // only contents that have reminders.
    if (kept.empty()) _stored.erase(contentId);
}

void CindervaleGameNotificationService::DropContentNotifications(const std::string& contentId) {
    _stored.erase(contentId);
}

// Leaves the store unchanged, so a second call schedules the same reminders again. The delay is
// adjusted on a copy because the stored one must stay relative to its stored time.
void CindervaleGameNotificationService::ScheduleStoredNotifications(const std::string& loadedContentId, int64_t nowMs) {
    using Type = ::Cindervale::GameNotification::eScheduleTypes;
    for (const auto& [contentId, kept] : _stored) {
        if (contentId == loadedContentId) continue;
        for (const StoredNotification& entry : kept) {
            ::Cindervale::GameNotification notification = entry.notification;
            // A delay of 60000 ms stored at 1000 and scheduled at 21000 has 40000 ms left. If the
            // clock reads no later than the stored time, the full delay is used. Reminders in the
            // other units are not shortened and count from now.
            if (notification.ScheduleType == Type::in_millisecond && nowMs > entry.storedAtMs)
                notification.DeliveryValue -= static_cast<double>(nowMs - entry.storedAtMs);
            // Drops a reminder whose moment has passed. The negated comparison also drops NaN,
            // which "<= 0" would let through.
            if (notification.ScheduleType == Type::in_millisecond && !(notification.DeliveryValue > 0)) continue;
            ScheduleNotification(notification);
        }
    }
}

std::vector<std::string> CindervaleGameNotificationService::StoredContentIds() const {
    std::vector<std::string> ids;
    // The map is ordered by key, so the ids come out sorted.
    for (const auto& entry : _stored) ids.push_back(entry.first);
    return ids;
}

double CindervaleGameNotificationService::AutomatedPayoutRate(
    const std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>>& generators) {
    double rate = 0;
    // Null entries and generators that are not automated add nothing: an automated 0.5 and a
    // manual 2 give 0.5.
    for (const std::shared_ptr<Ticwork::IGeneratorEntity>& generator : generators)
        if (generator && generator->IsAutomated()) rate += generator->payoutCurrencyPerMillisecond();
    return rate;
}

void CindervaleGameNotificationService::ScheduleEventNotification(
    const std::vector<std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>>& relevantEvents) {
    // The texts are fetched once and name no event, so two events ending produce two reminders
    // with the same wording at different times.
    const std::string title = Localization::ScriptLocalization::Get(EventEndTitleTerm, false);
    const std::string body = Localization::ScriptLocalization::Get(EventEndBodyTerm, false);
    for (const auto& event : relevantEvents)
        if (event && event->isActive() && event->TimeRemaining() > 0)
            ScheduleNotificationInMilliseconds(title, body, static_cast<double>(event->TimeRemaining()));
}

// Collects the inputs from the current stage and hands them to the overload below, giving up at
// the first one that is absent.
void CindervaleGameNotificationService::ScheduleGoalNotifications(
    const std::shared_ptr<Ticwork::IContent>& content, const std::shared_ptr<Ticwork::IProjectionService>& projection) {
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    if (!stage) return;
    const std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>> generators = stage->generatorEntities();
    if (generators.empty()) return;
    // The rate only decides whether there is anything to remind of; the times themselves come from
    // the projection.
    const double rate = AutomatedPayoutRate(generators);
    if (!(rate > 0)) return;
    std::shared_ptr<Ticwork::IStageData> data = stage->stageData();
    if (!data || !projection) return;
    // Compared with the projection's timestamps and subtracted from them, so both must use the
    // same epoch and milliseconds.
    const int64_t now = DateTimeUtility::ConvertToUnixTime(DateTimeUtility::GetUtcTime());
    // The lambda holds the projection by reference, which works because the overload calls it only
    // before returning and does not keep it.
    ScheduleGoalNotifications(
        rate, data->startCurrencyId(), stage->activeGoals(),
        [&projection](const Ticwork::CurrencyAmount& amount) { return projection->GetTimeToTargetAmount(amount, true); },
        now);
}

void CindervaleGameNotificationService::ScheduleGoalNotifications(
    double payoutRate, const std::string& startCurrencyId, const std::vector<std::shared_ptr<Ticwork::IGoal>>& goals,
    const TimeToReach& timeToReach, int64_t nowMs) {
    // Repeated here because this overload can be called directly. A NaN rate fails the test too,
    // and calling an empty function object would throw.
    if (!(payoutRate > 0) || !timeToReach) return;
    for (const std::shared_ptr<Ticwork::IGoal>& goal : goals) {
        if (!goal) continue;
        const bool collects = dynamic_cast<const Ticwork::CollectCurrencyTypeGoal*>(goal.get()) != nullptr ||
                              dynamic_cast<const Ticwork::DynamicCollectCurrencyTypeGoal*>(goal.get()) != nullptr;
        if (!collects) continue;
        // Both goal types must carry this data type; a goal with other data, or with none, is
        // passed over.
        auto data = std::dynamic_pointer_cast<Ticwork::CollectCurrencyTypeGoalData>(goal->goalData());
        if (!data || data->currencyId() != startCurrencyId) continue;
        // What is still missing, not the whole target: 400 of 1000 held leaves 600, and that is
        // the amount given to the projection and shown in the text.
        const double remaining = goal->targetProgression() - goal->currentProgression();
        const int64_t at = timeToReach(Ticwork::CurrencyAmount(startCurrencyId, remaining));
        // The largest value means never, and a time at or before now would give a reminder with no
        // delay left.
        if (at == std::numeric_limits<int64_t>::max() || at <= nowMs) continue;
        std::string amount;
        try {
            // A formatting failure costs only this goal its reminder; the loop goes on with the
            // next.
            amount = Ticwork::Tools::Common::NumberFormatter::FormatDouble(remaining);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[CindervaleGameNotificationService][ScheduleGoalNotifications] ") + e.what());
            continue;
        }
        const std::string title = Localization::ScriptLocalization::Get(GoalCompleteTitleTerm, false);
        const std::string body =
            Engine::TextFormat::Format(Localization::ScriptLocalization::Get(GoalCompleteBodyTerm, false), {amount});
        // Turns the timestamp back into a delay: reached at 90000 with now at 30000 gives 60000
        // ms.
        ScheduleNotificationInMilliseconds(title, body, static_cast<double>(at - nowMs));
    }
}

} // namespace Brasswick::Core
