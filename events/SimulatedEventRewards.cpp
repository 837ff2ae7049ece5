/*
 * Installs a handler on the simulated backend that answers a reward request for one live event.
 * The handler takes the settings id from the request, finds the matching event in the live event
 * service and returns its milestone rewards as JSON, adding leaderboard prizes where a band fits.
 * It keeps only weak references to the service and the simulator and locks them on each call, so
 * it copes with either one being gone.
 */
#include "events/SimulatedEventRewards.h"

#include "backend/CloudFunctionModels.h"
#include "backend/HalvixClientApiSimulator.h"
#include "backend/SimulatedCloudFunctions.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/GameRecords.h"

namespace Cindervale {

namespace {

using Brasswick::Services::Models::LeaderBoardEventResponse;

// The band of the settings' prize table holding the player's final rank; none
// without a table, a rank or a band.
std::shared_ptr<LeaderBoardEventResponse> LeaderBoardResults(
    Brasswick::Core::Halvix::HalvixClientApiSimulator& simulator, const Ticwork::Cindervale::CindervaleEventSettings& settings) {
    const auto& table = settings.leaderBoardRewards();
    if (!settings.IsLeaderBoardEvent() || !table || !table->data()) return nullptr;
    const std::optional<int32_t> position = simulator.FinalLiveEventPosition(settings.ServerId());
    if (!position) return nullptr;
    for (const auto& band : table->data()->ranks()) {
        // Both ends of a band are inclusive and the first match wins. With bands 1-1, 2-5 and
        // 6-10, rank 5 gets the second band, and rank 11 gets no result.
        if (*position < band.initialPosition() || *position > band.finalPosition()) continue;
        auto results = std::make_shared<LeaderBoardEventResponse>();
        results->position = *position;
        results->rankId = band.id();
        results->prizes = band.prizes();
        return results;
    }
    return nullptr;
}

} // namespace

// A null simulator makes this a no-op. Events are looked up at call time, so those the service
// gains after registration are found too.
void SimulatedEventRewards::Register(const std::shared_ptr<Brasswick::Core::Halvix::HalvixClientApiSimulator>& simulator,
                                     std::weak_ptr<CindervaleLiveEventService> liveEventService) {
    using Brasswick::Core::Halvix::SimulatedCloudOutcome;
    if (!simulator) return;
    // The simulator holds the handler in its function table, so a shared pointer captured there
    // would make a cycle and keep the simulator alive.
    std::weak_ptr<Brasswick::Core::Halvix::HalvixClientApiSimulator> backend = simulator;
    simulator->CloudFunctions().Set(kFunctionName, [liveEventService, backend](const Engine::Json::Value& arguments) {
        // The type checks come before get, which would throw on a value that is not a string; such
        // a request goes on with an empty id.
        const std::string settingsId =
            arguments.is_object() && arguments.contains("EventSettingId") && arguments["EventSettingId"].is_string()
                ? arguments["EventSettingId"].get<std::string>()
                : std::string();
        std::shared_ptr<CindervaleLiveEventService> service = liveEventService.lock();
        if (service)
            for (const auto& settings : service->Events()) {
                if (settings->staticDataId() != settingsId) continue;
                Brasswick::Services::Models::CalculateEventRewardsResponse response;
                // The milestones' rule, not the server's answer the game settings keep.
                response.rewards = settings->Ticwork::EventSettings::GetRewardIds();
                response.softCurrencyValue = 0;
                // If the simulator is gone, the milestone rewards are still returned, just without
                // leaderboard results.
                if (auto simulated = backend.lock()) response.leaderBoardResults = LeaderBoardResults(*simulated, *settings);
                return SimulatedCloudOutcome::Result(Engine::Json::ToJson(response));
            }
        // Reached both when the service is gone and when no event has the id; the caller sees the
        // same error for either.
        return SimulatedCloudOutcome::Failure("EventNotFound", "No event settings \"" + settingsId + "\" to reward");
    });
}

} // namespace Cindervale
