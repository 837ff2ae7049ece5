/*
 * Turns static-data records into entities. CreateEntity resolves the static-data manager, looks up
 * the records its ids refer to, gathers them in a parameters struct and moves that into the new
 * entity; LeaderBoardRewardsData needs no lookup and hands over itself. Nothing is awaited here,
 * so results and failures both come back as finished tasks. The entities later derive their
 * staticDataId from the records they hold.
 */
#include "game/content/GameRecords.h"

#include "economy/ICurrency.h"
#include "economy/IUpgradeableCurrency.h"
#include "idle/EntityCache.h"
#include "idle/IStageData.h"
#include "idle/RarityData.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork::Cindervale {

namespace {

using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;

// The static-data manager of the container, or a failed task naming the record.
std::shared_ptr<IStaticDataManager> StaticData(const std::shared_ptr<IDependencyContainer>& container) {
    // Null when the container holds no manager; the callers check for that and answer with
    // NoStaticData.
    return ::Ticwork::ResolveOrNull<IStaticDataManager>(container);
}

// The exception travels inside the returned task and is not thrown out of CreateEntity itself.
EntityTask NoStaticData(const std::string& className, const std::string& id) {
    return EntityTask::FromException(std::make_exception_ptr(DataException(
        "[" + className + "][Create] <b>" + id + "</b>: the container holds no static-data manager.")));
}

// A null record gives an empty id, so an entity whose stage or rarity was not found can still be
// asked for its staticDataId.
std::string IdOf(const std::shared_ptr<IStaticData>& record) { return record ? record->id() : std::string(); }

} // namespace

// The pointer handed to the cache aliases an empty shared_ptr: it points at this entity but owns
// nothing, so releasing it never deletes the entity. It serves only to identify the entity for the
// removal and does not extend its lifetime.
void GameRecordEntity::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (entityCache)
        entityCache->RemoveEntity(std::shared_ptr<IEntityController>(std::shared_ptr<IEntityController>(), this));
}

std::string StoreCard::staticDataId() const { return IdOf(_parameters.stageData); }
std::string StoreCardRarityProgression::staticDataId() const { return IdOf(_parameters.rarityData); }
std::string Achievement::staticDataId() const { return IdOf(_parameters.stageData); }
std::string LeaderBoardRewards::instanceId() const { return _parameters.data ? _parameters.data->id() : std::string(); }

EntityTask StoreCardData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<IStaticDataManager> data = StaticData(container);
    if (!data)
        return NoStaticData("StoreCardData", _id);
    StoreCardParameters parameters;
    parameters.instanceId = _id;
    parameters.stageData = data->GetData<IStageData>(_stageId);
    parameters.upgradeableCurrencyDatas = data->GetDataForIds<IUpgradeableCurrencyData>(_upgradeableCurrencyIds);
    return EntityTask::FromResult(std::make_shared<StoreCard>(std::move(parameters)));
}

EntityTask StoreCardRarityProgressionData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<IStaticDataManager> data = StaticData(container);
    if (!data)
        return NoStaticData("StoreCardRarityProgressionData", _id);
    StoreCardRarityProgressionParameters parameters;
    parameters.instanceId = _id;
    parameters.rarityData = data->GetData<IRarityData>(_rarityId);
    parameters.currencyData = data->GetData<ICurrencyData>(_currencyId);
    // Both numbers are copied into the entity, where Price combines them: with exchangeValue 10
    // and multiplier 5, the price after 3 purchases is 10 + 3 * 5 = 25.
    parameters.exchangeValue = _exchangeValue;
    parameters.multiplier = _multiplier;
    return EntityTask::FromResult(std::make_shared<StoreCardRarityProgression>(std::move(parameters)));
}

EntityTask LeaderBoardRewardsData::CreateEntity(std::shared_ptr<IDependencyContainer>) {
    LeaderBoardRewardsParameters parameters;
    // The entity shares this record instead of copying its bands, so the record must already be
    // owned by a shared_ptr; otherwise the task fails below.
    parameters.data = SharedAs<LeaderBoardRewardsData>();
    if (!parameters.data)
        return EntityTask::FromException(std::make_exception_ptr(
            DataException("[LeaderBoardRewardsData][Create] <b>" + _id + "</b>: the record is not shared.")));
    return EntityTask::FromResult(std::make_shared<LeaderBoardRewards>(std::move(parameters)));
}

EntityTask AchievementData::CreateEntity(std::shared_ptr<IDependencyContainer> container) {
    std::shared_ptr<IStaticDataManager> data = StaticData(container);
    if (!data)
        return NoStaticData("AchievementData", _id);
    AchievementParameters parameters;
    parameters.instanceId = _id;
    parameters.stageData = data->GetData<IStageData>(_stageId);
    // Of the record's four platform ids only this one reaches the entity.
    parameters.platformId = _googleDevId;
    return EntityTask::FromResult(std::make_shared<Achievement>(std::move(parameters)));
}

std::string LeaderBoardRewards::GetPrizeImageFromPosition(int position) const {
    if (!_parameters.data)
        return {};
    const auto& ranks = _parameters.data->ranks();
    // Both ends of a band count, and where bands overlap the lower index wins. With bands 1 to 1
    // and 2 to 3, position 3 falls in index 1 and gets the silver image, while position 4 gets the
    // empty string.
    for (std::size_t index = 0; index < ranks.size(); ++index)
        if (ranks[index].initialPosition() <= position && position <= ranks[index].finalPosition())
            return GetRankPrizeImage(static_cast<int>(index));
    return {};
}

std::string LeaderBoardRewards::GetRankPrizeImage(int rankIndex) {
    static const char* const images[] = {"ui_icon_present_gold",      "ui_icon_present_silver",
                                         "ui_icon_present_bronze",    "ui_icon_present_generic_1",
                                         "ui_icon_present_generic_2", "ui_icon_present_generic_3",
                                         "ui_icon_present_generic_4"};
    // Taken from the array itself, so adding an image also moves the point where the fallback
    // starts. With these seven, index 6 is the last one found in the array and 7 gets the
    // fallback.
    constexpr int count = static_cast<int>(sizeof(images) / sizeof(images[0]));
    return rankIndex >= 0 && rankIndex < count ? images[rankIndex] : "ui_icon_present_generic_5";
}

TICWORK_STATIC_DATA_ARRAY(StoreCardData, "_storeCardData");
TICWORK_STATIC_DATA_ASSET(StoreCardDataAsset);
TICWORK_STATIC_DATA_ARRAY(StoreCardRarityProgressionData, "_storeCardRarityProgressionData");
TICWORK_STATIC_DATA_ASSET(StoreCardRarityProgressionDataAsset);
TICWORK_STATIC_DATA_ARRAY(LeaderBoardRewardsData, "_leaderBoardRewardsData");
TICWORK_STATIC_DATA_ASSET(LeaderBoardRewardsDataAsset);
TICWORK_STATIC_DATA_ARRAY(AchievementData, "_achievementData");
TICWORK_STATIC_DATA_ASSET(AchievementDataAsset);

} // namespace Ticwork::Cindervale
