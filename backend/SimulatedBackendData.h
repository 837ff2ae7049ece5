#pragma once
// What the in-process backend serves besides user data: the live-event
// schedule, how each statistic aggregates, the compensations on offer, the
// title news, and the version of the content catalogue (the shipped archives).
//
//     {"type": "SimulatedBackendData", "fields": {
//        "liveEvents": [{"id": "fire", "name": "Fire Week", "eventSettingsId": "FireEvent",
//                        "statisticName": "fire_points", "startUtc": "2026-01-05T00:00:00Z",
//                        "durationDays": 3, "repeatDays": 7}],
//        "statistics": [{"name": "fire_points", "aggregation": 2}],
//        "compensations": [{"Id": "sorry-1", "Name": "Outage", "Items": [{"Key": "gems", "Amount": 50}]}],
//        "news": [{"NewsId": "n1", "Title": "Welcome", "Body": "...", "Timestamp": "2026-01-01T00:00:00Z"}],
//        "contentVersion": "local-1"}}
//
// A live event starts at `startUtc`, or `startAfterFirstLoginSeconds` after
// the account's first login when `startUtc` is empty; occurrence n (from 0)
// starts n * repeatDays later (repeatDays 0: once) and is the server event
// "<id>_<n>". A leaderboard event's `rivals` say who else is on its board
// (SimulatedRivals).
#include "backend/api/ClientModels.h"
#include "backend/api/admin/StatisticAggregationMethod.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brasswick::Core::Halvix {

// The other players of a simulated leaderboard event: their number is drawn
// between `minCount` and `maxCount`, each one's payout per millisecond between
// `minPayoutPerMillisecond` and `maxPayoutPerMillisecond`.
class SimulatedRivalRange {
public:
    int32_t minCount = 20;
    int32_t maxCount = 30;
    double minPayoutPerMillisecond = 0;
    double maxPayoutPerMillisecond = 0;
    ENGINE_JSON_BASE(SimulatedRivalRange, minCount, maxCount, minPayoutPerMillisecond, maxPayoutPerMillisecond)
};
ENGINE_CLASS(SimulatedRivalRange);

class SimulatedLiveEvent {
public:
    std::string id;
    std::string name;
    std::string eventSettingsId;
    Client::Models::EventType type = Client::Models::EventType::Regular;
    std::string statisticName;
    int32_t group = 0;
    std::string startUtc;
    int64_t startAfterFirstLoginSeconds = 0;
    double durationDays = 0;
    double repeatDays = 0;
    // Leaderboard events (type 1) only; a top payout of 0: no rivals.
    SimulatedRivalRange rivals;
    ENGINE_JSON_BASE(SimulatedLiveEvent, id, name, eventSettingsId, type, statisticName, group, startUtc,
                     startAfterFirstLoginSeconds, durationDays, repeatDays, rivals)
};
ENGINE_CLASS(SimulatedLiveEvent);

class SimulatedStatistic {
public:
    std::string name;
    Admin::Models::StatisticAggregationMethod aggregation = Admin::Models::StatisticAggregationMethod::Last;
    ENGINE_JSON_BASE(SimulatedStatistic, name, aggregation)
};
ENGINE_CLASS(SimulatedStatistic);

class SimulatedBackendData : public Engine::DataAsset {
public:
    static constexpr const char* AssetPath = "Backend/SimulatedBackendData";

    std::vector<SimulatedLiveEvent> liveEvents;
    std::vector<SimulatedStatistic> statistics;
    std::vector<Client::Models::PlayerCompensationModel> compensations;
    // In the order the news list answers them.
    std::vector<Client::Models::TitleNewsItem> news;
    // The catalogue version of the shipped archives; empty: none is given.
    std::string contentVersion;
    ENGINE_JSON_BASE(SimulatedBackendData, liveEvents, statistics, compensations, news, contentVersion)
};
ENGINE_CLASS(SimulatedBackendData);

} // namespace Brasswick::Core::Halvix
