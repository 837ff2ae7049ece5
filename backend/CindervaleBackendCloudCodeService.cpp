/*
 * Wraps each cloud function in a typed method that packs its arguments into a JSON object and
 * passes them to the inherited Execute. The methods are not coroutines themselves: they hand back
 * the task of Execute, which takes its parameters by value, so nothing refers to their locals
 * after they return.
 */
#include "backend/CindervaleBackendCloudCodeService.h"

namespace Brasswick::Services {

using Models::CalculateEventRewardsResponse;
using Models::ContentInfo;
using Models::PurchaseOfferResponse;

Engine::Task<std::shared_ptr<CloudCodeResponse<PurchaseOfferResponse>>>
CindervaleBackendCloudCodeService::CalculatePurchaseRewards(std::string contentId, std::string productId) {
    // The template argument picks the record the result is parsed into; a null result or a
    // mismatch gives Success false.
    return Execute<PurchaseOfferResponse>("calculatePurchaseRewards",
                                          AnyValue{{"ContentId", std::move(contentId)}, {"ProductId", std::move(productId)}});
}

Engine::Task<std::shared_ptr<CloudCodeResponse<CalculateEventRewardsResponse>>>
CindervaleBackendCloudCodeService::CalculateEventRewards(std::string contentId, std::string eventSettingsId,
                                                         std::string liveEventId) {
    // The key is "EventSettingId", without the "s" of the parameter name.
    return Execute<CalculateEventRewardsResponse>("calculateEventRewards",
                                                  AnyValue{{"ContentId", std::move(contentId)},
                                                           {"EventSettingId", std::move(eventSettingsId)},
                                                           {"LiveEventId", std::move(liveEventId)}});
}

Engine::Task<std::shared_ptr<CloudCodeResponse<ContentInfo>>> CindervaleBackendCloudCodeService::GetPlayerMainGameContent(
    std::string contentId, std::string playerId) {
    return Execute<ContentInfo>("getPlayerMainGameContent",
                                AnyValue{{"ContentId", std::move(contentId)}, {"PlayerId", std::move(playerId)}});
}

Engine::Task<std::shared_ptr<CloudCodeEmptyResponse>> CindervaleBackendCloudCodeService::MigrateTicworkPlayerData(
    std::string ticworkVersion) {
    // Without a template argument this picks the untyped Execute, so any returned data is dropped.
    return Execute("migratePlayerTicworkData", AnyValue{{"TicworkVersion", std::move(ticworkVersion)}});
}

} // namespace Brasswick::Services
