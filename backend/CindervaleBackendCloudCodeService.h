#pragma once
// The game's four cloud functions. The backend computes purchase and event
// rewards here, so the store and the live-event claim take what these answer.
#include "backend/BackendCloudCodeService.h"
#include "backend/CloudFunctionModels.h"

#include <memory>
#include <string>

namespace Brasswick::Services {

class CindervaleBackendCloudCodeService : public BackendCloudCodeService {
public:
    CindervaleBackendCloudCodeService() = default;

    // "calculatePurchaseRewards" {ContentId, ProductId}.
    Engine::Task<std::shared_ptr<CloudCodeResponse<Models::PurchaseOfferResponse>>> CalculatePurchaseRewards(
        std::string contentId, std::string productId);
    // "calculateEventRewards" {ContentId, EventSettingId, LiveEventId}.
    Engine::Task<std::shared_ptr<CloudCodeResponse<Models::CalculateEventRewardsResponse>>> CalculateEventRewards(
        std::string contentId, std::string eventSettingsId, std::string liveEventId);
    // "getPlayerMainGameContent" {ContentId, PlayerId}.
    Engine::Task<std::shared_ptr<CloudCodeResponse<Models::ContentInfo>>> GetPlayerMainGameContent(
        std::string contentId, std::string playerId);
    // "migratePlayerTicworkData" {TicworkVersion}.
    Engine::Task<std::shared_ptr<CloudCodeEmptyResponse>> MigrateTicworkPlayerData(std::string ticworkVersion);
};
ENGINE_CLASS(CindervaleBackendCloudCodeService, BackendCloudCodeService);

} // namespace Brasswick::Services
