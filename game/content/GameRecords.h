#pragma once
// Designer-authored records of the game that the framework loads like its own
// static data: the cards a stage's card store may offer, the price rule of a
// card rarity, a live event's leaderboard prize table and the platform
// achievement a stage unlocks. Each family has a record (<X>Data), its data
// asset, the entity's construction values (<X>Parameters) and the entity.
//
// The entity's staticDataId is the id the entity cache finds it by: the stage
// for store cards and achievements, the rarity for rarity progressions, the
// record itself for leaderboard rewards.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/StaticData.h"

namespace Ticwork {
class ICurrencyData;
class IRarityData;
class IStageData;
class IUpgradeableCurrencyData;
} // namespace Ticwork

namespace Ticwork::Cindervale {

// An entity that only removes itself from the entity cache when cleaned up.
class GameRecordEntity : public virtual IEntityController {
public:
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
};
ENGINE_INTERFACE(GameRecordEntity, IEntityController);

// Store cards.

struct StoreCardParameters {
    std::string instanceId;
    std::shared_ptr<IStageData> stageData;
    std::vector<std::shared_ptr<IUpgradeableCurrencyData>> upgradeableCurrencyDatas;
};

class StoreCard : public GameRecordEntity {
public:
    explicit StoreCard(StoreCardParameters parameters) : _parameters(std::move(parameters)) {}
    std::string instanceId() const override { return _parameters.instanceId; }
    // The stage's id (none when the stage has no record).
    std::string staticDataId() const override;
    const std::shared_ptr<IStageData>& stageData() const { return _parameters.stageData; }
    const std::vector<std::shared_ptr<IUpgradeableCurrencyData>>& upgradeableCurrencyDatas() const {
        return _parameters.upgradeableCurrencyDatas;
    }

private:
    StoreCardParameters _parameters;
};
ENGINE_CLASS(StoreCard, GameRecordEntity);

class StoreCardData : public virtual IEntityData {
public:
    StoreCardData() = default;
    StoreCardData(std::string id, std::string stageId, std::vector<std::string> upgradeableCurrencyIds,
                  bool isContentSpecific = false)
        : _id(std::move(id)), _stageId(std::move(stageId)), _upgradeableCurrencyIds(std::move(upgradeableCurrencyIds)),
          _isContentSpecific(isContentSpecific) {}

    const std::string& id() const override { return _id; }
    const std::string& stageId() const { return _stageId; }
    const std::vector<std::string>& upgradeableCurrencyIds() const { return _upgradeableCurrencyIds; }
    bool isContentSpecific() const override { return _isContentSpecific; }
    // The stage record and the card records (ids without a record left out).
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    std::string _stageId;
    std::vector<std::string> _upgradeableCurrencyIds;
    bool _isContentSpecific = false;
    ENGINE_JSON_BASE(StoreCardData, _id, _stageId, _upgradeableCurrencyIds, _isContentSpecific)
};
ENGINE_CLASS(StoreCardData, IEntityData);

class StoreCardDataAsset final : public StaticDataAsset<StoreCardData, StoreCardData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(StoreCardDataAsset);

// How often one offered card was bought since it was offered; kept in the
// content's saved record under the keys "_id" and "_purchaseCount".
class StoreCardSavedData {
public:
    StoreCardSavedData() = default;
    StoreCardSavedData(std::string id, int purchaseCount) : _id(std::move(id)), _purchaseCount(purchaseCount) {}
    const std::string& id() const { return _id; }
    int purchaseCount() const { return _purchaseCount; }
    void Purchase() { ++_purchaseCount; }

private:
    std::string _id;
    int _purchaseCount = 0;

public:
    ENGINE_JSON_BASE(StoreCardSavedData, _id, _purchaseCount)
};

// Rarity progressions: a card of the rarity costs exchangeValue + purchases x multiplier.

struct StoreCardRarityProgressionParameters {
    std::string instanceId;
    std::shared_ptr<IRarityData> rarityData;
    std::shared_ptr<ICurrencyData> currencyData;
    int exchangeValue = 0;
    int multiplier = 0;
};

class StoreCardRarityProgression : public GameRecordEntity {
public:
    explicit StoreCardRarityProgression(StoreCardRarityProgressionParameters parameters)
        : _parameters(std::move(parameters)) {}
    std::string instanceId() const override { return _parameters.instanceId; }
    // The rarity's id.
    std::string staticDataId() const override;
    const std::shared_ptr<IRarityData>& rarityData() const { return _parameters.rarityData; }
    const std::shared_ptr<ICurrencyData>& currencyData() const { return _parameters.currencyData; }
    int exchangeValue() const { return _parameters.exchangeValue; }
    int multiplier() const { return _parameters.multiplier; }
    // The price after that many earlier purchases.
    int Price(int purchaseCount) const { return exchangeValue() + purchaseCount * multiplier(); }

private:
    StoreCardRarityProgressionParameters _parameters;
};
ENGINE_CLASS(StoreCardRarityProgression, GameRecordEntity);

class StoreCardRarityProgressionData : public virtual IEntityData {
public:
    StoreCardRarityProgressionData() = default;
    StoreCardRarityProgressionData(std::string id, std::string rarityId, std::string currencyId, int exchangeValue,
                                   int multiplier)
        : _id(std::move(id)), _rarityId(std::move(rarityId)), _currencyId(std::move(currencyId)),
          _exchangeValue(exchangeValue), _multiplier(multiplier) {}

    const std::string& id() const override { return _id; }
    const std::string& rarityId() const { return _rarityId; }
    const std::string& currencyId() const { return _currencyId; }
    int exchangeValue() const { return _exchangeValue; }
    int multiplier() const { return _multiplier; }
    bool isContentSpecific() const override { return _isContentSpecific; }
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    std::string _rarityId;
    std::string _currencyId;
    int _exchangeValue = 0;
    int _multiplier = 0;
    bool _isContentSpecific = false;
    ENGINE_JSON_BASE(StoreCardRarityProgressionData, _id, _rarityId, _currencyId, _exchangeValue, _multiplier,
                     _isContentSpecific)
};
ENGINE_CLASS(StoreCardRarityProgressionData, IEntityData);

class StoreCardRarityProgressionDataAsset final
    : public StaticDataAsset<StoreCardRarityProgressionData, StoreCardRarityProgressionData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(StoreCardRarityProgressionDataAsset);

// Leaderboard rewards.

// One prize band: the positions initialPosition to finalPosition (inclusive).
class LeaderBoardRewardsRankData {
public:
    LeaderBoardRewardsRankData() = default;
    LeaderBoardRewardsRankData(std::string id, int initialPosition, int finalPosition, std::vector<std::string> prizes,
                               std::string description = {})
        : _id(std::move(id)), _description(std::move(description)), _initialPosition(initialPosition),
          _finalPosition(finalPosition), _prizes(std::move(prizes)) {}
    const std::string& id() const { return _id; }
    const std::string& description() const { return _description; }
    int initialPosition() const { return _initialPosition; }
    int finalPosition() const { return _finalPosition; }
    const std::vector<std::string>& prizes() const { return _prizes; }

private:
    std::string _id;
    std::string _description;
    int _initialPosition = 0;
    int _finalPosition = 0;
    std::vector<std::string> _prizes;

public:
    ENGINE_JSON_BASE(LeaderBoardRewardsRankData, _id, _description, _initialPosition, _finalPosition, _prizes)
};

class LeaderBoardRewardsData : public virtual IEntityData {
public:
    LeaderBoardRewardsData() = default;
    LeaderBoardRewardsData(std::string id, std::vector<LeaderBoardRewardsRankData> ranks)
        : _id(std::move(id)), _ranks(std::move(ranks)) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    // Prize bands, best first.
    const std::vector<LeaderBoardRewardsRankData>& ranks() const { return _ranks; }
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    std::vector<LeaderBoardRewardsRankData> _ranks;
    ENGINE_JSON_BASE(LeaderBoardRewardsData, _id, _ranks)
};
ENGINE_CLASS(LeaderBoardRewardsData, IEntityData);

class LeaderBoardRewardsDataAsset final : public StaticDataAsset<LeaderBoardRewardsData, LeaderBoardRewardsData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(LeaderBoardRewardsDataAsset);

struct LeaderBoardRewardsParameters {
    std::shared_ptr<LeaderBoardRewardsData> data;
};

class LeaderBoardRewards : public GameRecordEntity {
public:
    explicit LeaderBoardRewards(LeaderBoardRewardsParameters parameters) : _parameters(std::move(parameters)) {}
    std::string instanceId() const override;
    std::string staticDataId() const override { return instanceId(); }
    const std::shared_ptr<LeaderBoardRewardsData>& data() const { return _parameters.data; }

    // The image of the first band holding the position; "" when none does.
    std::string GetPrizeImageFromPosition(int position) const;
    // The present image of a band by its index: gold, silver, bronze, then
    // generic 1 to 4; every other index (also a negative one) generic 5.
    static std::string GetRankPrizeImage(int rankIndex);

private:
    LeaderBoardRewardsParameters _parameters;
};
ENGINE_CLASS(LeaderBoardRewards, GameRecordEntity);

// Achievements.

struct AchievementParameters {
    std::string instanceId;
    std::shared_ptr<IStageData> stageData;
    std::string platformId;
};

class Achievement : public GameRecordEntity {
public:
    explicit Achievement(AchievementParameters parameters) : _parameters(std::move(parameters)) {}
    std::string instanceId() const override { return _parameters.instanceId; }
    // The stage's id.
    std::string staticDataId() const override;
    const std::shared_ptr<IStageData>& stageData() const { return _parameters.stageData; }
    // Empty when the record names none; the achievement service passes it over then.
    const std::string& platformId() const { return _parameters.platformId; }

private:
    AchievementParameters _parameters;
};
ENGINE_CLASS(Achievement, GameRecordEntity);

class AchievementData : public virtual IEntityData {
public:
    AchievementData() = default;
    AchievementData(std::string id, std::string stageId, std::string googleDevId)
        : _id(std::move(id)), _stageId(std::move(stageId)), _googleDevId(std::move(googleDevId)) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return true; }
    const std::string& stageId() const { return _stageId; }
    const std::string& appleDevId() const { return _appleDevId; }
    const std::string& googleDevId() const { return _googleDevId; }
    const std::string& appleProdId() const { return _appleProdId; }
    const std::string& googleProdId() const { return _googleProdId; }
    // The platform id is the development id of the Google set-up.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    std::string _stageId;
    std::string _appleDevId;
    std::string _googleDevId;
    std::string _appleProdId;
    std::string _googleProdId;
    ENGINE_JSON_BASE(AchievementData, _id, _stageId, _appleDevId, _googleDevId, _appleProdId, _googleProdId)
};
ENGINE_CLASS(AchievementData, IEntityData);

class AchievementDataAsset final : public StaticDataAsset<AchievementData, AchievementData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(AchievementDataAsset);

} // namespace Ticwork::Cindervale
