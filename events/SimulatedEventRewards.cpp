#include "events/SimulatedEventRewards.h"

#include "backend/CloudFunctionModels.h"
#include "backend/SimulatedCloudFunctions.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"

namespace Cindervale {

void SimulatedEventRewards::Register(Brasswick::Core::Halvix::SimulatedCloudFunctions& functions,
                                     std::weak_ptr<CindervaleLiveEventService> liveEventService) {
    using Brasswick::Core::Halvix::SimulatedCloudOutcome;
    functions.Set(kFunctionName, [liveEventService](const Engine::Json::Value& arguments) {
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
                return SimulatedCloudOutcome::Result(Engine::Json::ToJson(response));
            }
        return SimulatedCloudOutcome::Failure("EventNotFound", "No event settings \"" + settingsId + "\" to reward");
    });
}

} // namespace Cindervale
