#pragma once
// The framework's service over the backend's live-event calls. At every
// backend login it fetches the schedule (StartOffset days ahead) into a new
// dictionary of infos by server event id and then runs the subclass's ready
// step; it joins, reports progress and finishes events on the server. It knows
// nothing of the game: the game's service chooses the info type, the
// look-ahead and what happens once the list is ready.
//
// Main thread only. Backend failures never throw: the calls answer false.
// Infos of an earlier refresh are not updated by later ones.
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "backend/BackendClientService.h"
#include "device/AnalyticsService.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "events/LiveEventInfo.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core::LiveEvents {

template <class T>
    requires std::derived_from<T, LiveEventInfo> && std::default_initializable<T>
class LiveEventService : public IInitializable {
public:
    using LiveEventDictionary = std::map<std::string, std::shared_ptr<T>>;

    ~LiveEventService() override = default;

    // Hooks the refresh to the backend client's login-ready notice, for the
    // service's lifetime.
    Engine::Task<void> Initialize() override {
        if (_backendClientService)
            _backendClientService->OnLoginReady.Add(Engine::MakeDelegate(this, &LiveEventService::OnLoginReady));
        co_return;
    }

    // Days ahead of now the schedule includes events that have not started yet.
    virtual double StartOffset() const { return 1.0; }
    // Run once a refresh has filled the dictionary.
    virtual Engine::Task<void> LiveEventsReady() = 0;

    // Injected in the game; set by hand where the service is made without a container.
    void SetBackendClientService(std::shared_ptr<Backend::BackendClientService> client) {
        _backendClientService = std::move(client);
    }

    // None before the first refresh.
    const std::optional<LiveEventDictionary>& LiveEvents() const { return _liveEvents; }

    // True when the backend accepted the join; the info then holds the server's record.
    virtual Engine::Task<bool> JoinEvent(std::string eventId) {
        std::shared_ptr<T> info = Find(eventId);
        if (!info || !_backendClientService) co_return false;
        std::shared_ptr<Halvix::Client::Models::LiveEventModel> joined =
            co_await _backendClientService->JoinLiveEvent(eventId);
        if (!joined) co_return false;
        info->Join(std::move(joined));
        if (_analyticsService) _analyticsService->LogEventEntry();
        co_return true;
    }

    // True when the backend accepted the value; the info then holds it, stamped now.
    Engine::Task<bool> UpdateEventProgress(std::string eventId, double value,
                                           Halvix::Client::Models::AnyValue extraData) {
        std::shared_ptr<T> info = Find(eventId);
        if (!info || !_backendClientService) co_return false;
        const bool accepted =
            co_await _backendClientService->UpdateLiveEventProgress(eventId, value, std::move(extraData));
        if (!accepted) co_return false;
        info->SetValue(value);
        co_return true;
    }

    // True when the backend finished the event for the player; it then leaves the dictionary.
    Engine::Task<bool> FinishEvent(std::string eventId) {
        if (!Find(eventId) || !_backendClientService) co_return false;
        const bool finished = co_await _backendClientService->FinishLiveEvent(eventId);
        if (!finished) co_return false;
        if (_liveEvents) _liveEvents->erase(eventId);
        co_return true;
    }

    // The schedule fetch and the ready step; run at every login-ready notice.
    Engine::Task<void> Refresh() {
        Backend::BackendClientService::LiveEvents models;
        if (_backendClientService) models = co_await _backendClientService->GetLiveEvents(StartOffset());
        if (!models) {
            // A failed fetch keeps what the last one found: the events did not go away.
            Engine::Log::Warning("[LiveEventService] The live events could not be fetched; the last list is kept");
            co_return;
        }
        LiveEventDictionary events;
        std::vector<std::string> order;
        for (const std::shared_ptr<Halvix::Client::Models::LiveEventModel>& model : *models) {
            if (!model) continue;
            const std::string id = model->EventId.value_or(std::string());
            if (events.count(id) != 0) {
                Engine::Log::Error("[LiveEventService] The event " + id + " is listed twice; the second is skipped");
                continue;
            }
            auto info = std::make_shared<T>();
            info->Initialize(model);
            events.emplace(id, std::move(info));
            order.push_back(id);
        }
        _liveEvents = std::move(events);
        _order = std::move(order);
        co_await LiveEventsReady();
    }

    // The dictionary's infos in the order the server listed them.
    std::vector<std::shared_ptr<T>> LiveEventsInListOrder() const {
        std::vector<std::shared_ptr<T>> infos;
        if (!_liveEvents) return infos;
        for (const std::string& id : _order)
            if (auto found = _liveEvents->find(id); found != _liveEvents->end()) infos.push_back(found->second);
        return infos;
    }

protected:
    template <class Derived>
    static void DeclareLiveEventFields(Engine::InjectedFields<Derived>& fields) {
        const Engine::InjectOptions optional{.optional = true};
        fields.template Inject<std::shared_ptr<Backend::BackendClientService>>(
            "_backendClientService", &Derived::_backendClientService, optional);
        fields.template Inject<std::shared_ptr<AnalyticsService>>("_analyticsService", &Derived::_analyticsService,
                                                                  optional);
    }

    std::shared_ptr<T> Find(const std::string& eventId) const {
        if (_liveEvents)
            if (auto found = _liveEvents->find(eventId); found != _liveEvents->end()) return found->second;
        Engine::Log::Error("[LiveEventService] The event " + eventId + " doesn't exist");
        return nullptr;
    }

    std::shared_ptr<Backend::BackendClientService> _backendClientService;
    std::shared_ptr<AnalyticsService> _analyticsService;

private:
    // Nobody awaits a refresh: a failure inside one ends that refresh only and is
    // reported as an unobserved task failure.
    void OnLoginReady() { Refresh(); }

    std::optional<LiveEventDictionary> _liveEvents;
    std::vector<std::string> _order;
};

} // namespace Brasswick::Core::LiveEvents
