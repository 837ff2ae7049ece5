/*
 * Turns static deal records into the runtime entities that work with them. CreateEntity calls the
 * virtual MakeDeal, which each derived record overrides to pick its entity type, and all four
 * versions go through MakeDealOf, which looks up the saved record and passes it on together with
 * the static one. The registrations at the end tie the record assets to their database array.
 */
#include "store/promotions/PromoDealData.h"

#include "idle/SavedDataManager.h"
#include "idle/StaticDataRegistration.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealSavedData.h"

namespace Ticwork::Cindervale {

namespace {

using Entity = std::shared_ptr<IEntityController>;

template <class TDeal>
Entity MakeDealOf(const std::shared_ptr<IDependencyContainer>& container, PromoDealData& record) {
    // The record hands itself out as a shared pointer, which both the saved data manager and the
    // new entity receive.
    std::shared_ptr<IPromoDealData> self = record.SharedAs<IPromoDealData>();
    // Stays null when there is no container or no ISavedDataManager is bound; the entity is then
    // still built, but without a saved record.
    std::shared_ptr<PromoDealSavedData> saved;
    if (container && container->IsBound<ISavedDataManager>())
        saved = container->Resolve<ISavedDataManager>()->GetSavedData<PromoDealSavedData>(record.id(), self);
    return std::make_shared<TDeal>(container, record.id(), self, saved);
}

} // namespace

// The texts stay empty and the perceived value multiplier stays 1 here; SetTexts can fill the
// texts afterwards. The duration is stored unchecked, since its range is tested when the deal is
// switched on.
PromoDealData::PromoDealData(std::string id, std::string productClass, std::string priceCurrencyCode, float priceValue,
                             std::vector<Brasswick::Core::Store::StoreProductReward> rewards, int32_t duration,
                             bool oneTime)
    : StoreProductData(std::move(id), std::move(productClass), std::move(priceCurrencyCode), priceValue,
                       std::move(rewards)),
      _oneTime(oneTime),
      _duration(duration) {}

void PromoDealData::SetTexts(std::string description, std::string buttonName) {
    _description = std::move(description);
    _buttonName = std::move(buttonName);
}

std::shared_ptr<ISavedData> PromoDealData::CreateSavedData(const std::string& savedId,
                                                           const IDependencyContainer& container) {
    return std::make_shared<PromoDealSavedData>(savedId, container);
}

Engine::Task<Entity> PromoDealData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    return Engine::Task<Entity>::FromResult(MakeDeal(container));
}

Entity PromoDealData::MakeDeal(const std::shared_ptr<IDependencyContainer>& container) {
    return MakeDealOf<PromoDeal>(container, *this);
}

Entity StagePromoDealData::MakeDeal(const std::shared_ptr<IDependencyContainer>& container) {
    return MakeDealOf<StagePromoDeal>(container, *this);
}

Entity GoalPromoDealData::MakeDeal(const std::shared_ptr<IDependencyContainer>& container) {
    return MakeDealOf<GoalPromoDeal>(container, *this);
}

Entity StoreBannerPromoDealData::MakeDeal(const std::shared_ptr<IDependencyContainer>& container) {
    return MakeDealOf<StoreBannerPromoDeal>(container, *this);
}

TICWORK_STATIC_DATA_ARRAY(IPromoDealData, "_promoDealData");
TICWORK_STATIC_DATA_ASSET(PromoDealDataAsset);
TICWORK_STATIC_DATA_ASSET(StagePromoDealDataAsset);
TICWORK_STATIC_DATA_ASSET(GoalPromoDealDataAsset);
TICWORK_STATIC_DATA_ASSET(StoreBannerPromoDealDataAsset);

} // namespace Ticwork::Cindervale
