#pragma once
// The display record of one reward: its currency, amount, amount text,
// title term and image id. Goal claims, ascension and gacha results, prizes,
// store purchases, deals, trades and visitors turn what they grant into a
// list of these through the factories below, one record per entry in source
// order; nothing keeps or caches the lists.
//
// The factories are templates over the collaborators they read, so the
// economy's currency manager, the game's content database, stages, trades
// and store entries are used as they are:
//   currency manager   GetCurrency(id) -> pointer convertible to the ICurrency pointer
//   content database   UpgradeableIdFromCurrencyId(id) -> text (empty for none) or optional text
//   currency amounts   currencyId(), currencyAmount()
//   store rewards      Key(), Value()
//   promo deals        storeProductData()->rewards(), entries with fields key, value
//   trades             inputCurrencyAmount(), outputCurrencyAmount()
//   stages             stageData()->startCurrencyId()
// Entries and collaborators may be values or pointers.
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/RewardBaseData.h"

namespace Ticwork {
class ICurrency;
}

namespace Cindervale {

namespace RewardDetail {

template <class T>
concept PointerLike = requires(const T& p) {
    *p;
    static_cast<bool>(p);
};

template <class T>
bool IsPresent(const T& value) {
    if constexpr (PointerLike<T>)
        return static_cast<bool>(value);
    else
        return true;
}

template <class T>
decltype(auto) Deref(const T& value) {
    if constexpr (PointerLike<T>)
        return *value;
    else
        return (value);
}

template <class T>
std::string Text(const T& value) {
    if constexpr (requires { value.has_value(); *value; })
        return value ? std::string(*value) : std::string();
    else if constexpr (std::is_pointer_v<T>)
        return value != nullptr ? std::string(value) : std::string();
    else
        return std::string(value);
}

} // namespace RewardDetail

class RewardData : public Brasswick::Core::RewardBaseData {
public:
    using List = std::vector<std::shared_ptr<RewardData>>;

    // The translation of RewardTypeString (right-to-left fixed), or the term
    // itself when it has none.
    std::string GetRewardTitle() const override;
    std::string GetRewardDescription() const override;
    // The currency id, never the upgradeable id.
    std::string GetRewardImageId() const override;

    // What the currency manager gave for RewardID, kept as it came (none too).
    const std::shared_ptr<Ticwork::ICurrency>& Currency() const { return _currency; }
    void SetCurrency(std::shared_ptr<Ticwork::ICurrency> currency) { _currency = std::move(currency); }

    // The framework's large-number text (NumberFormatter::FormatDouble, rounded
    // down); a non-finite amount, which has none, is logged and shown plain.
    static std::string LargeAmountText(double amount);
    // The amount's default text: the shortest digits that read back, "." as
    // the decimal point, no grouping, exponent form from 1E+15 on.
    static std::string PlainAmountText(double amount);

    // One record; only the game currency's amount gets the large-number text.
    template <class CurrencyManager, class Database>
    static std::shared_ptr<RewardData> CreateReward(const std::string& rewardId, double amount,
                                                    const std::string& gameCurrencyId,
                                                    const CurrencyManager& currencyManager,
                                                    const Database& databaseService);

    // The game currency is the given stage's start currency; without a stage
    // there is none, and every amount is plain.
    template <class Amounts, class CurrencyManager, class Database, class Stage = std::nullptr_t>
    static List FromTicworkRewardList(const Amounts& list, const CurrencyManager& currencyManager,
                                      const Database& databaseService, const Stage& activeStage = nullptr);

    template <class Rewards, class CurrencyManager, class Database>
    static List FromStoreOfferRewards(const Rewards& rewards, const std::string& gameCurrencyId,
                                      const CurrencyManager& currencyManager, const Database& databaseService);

    template <class Deal, class CurrencyManager, class Database>
    static List FromPromoDeal(const Deal& deal, const CurrencyManager& currencyManager,
                              const Database& databaseService);

    // Exactly one record in each list.
    template <class Trade, class CurrencyManager, class Database>
    static void FromTrade(List& input, List& output, const Trade& trade, const CurrencyManager& currencyManager,
                          const Database& databaseService);

    ENGINE_JSON_FIELDS(RewardData, Brasswick::Core::RewardBaseData)

private:
    // CreateReward's steps after the two look-ups.
    static std::shared_ptr<RewardData> Fill(std::shared_ptr<Ticwork::ICurrency> currency, const std::string& rewardId,
                                            const std::string& upgradeableId, double amount,
                                            const std::string& gameCurrencyId);

    template <class Amount, class CurrencyManager, class Database>
    static std::shared_ptr<RewardData> FromAmount(const Amount& amount, const std::string& gameCurrencyId,
                                                  const CurrencyManager& currencyManager,
                                                  const Database& databaseService);

    std::shared_ptr<Ticwork::ICurrency> _currency;
};
ENGINE_CLASS(RewardData, Brasswick::Core::RewardBaseData);

template <class CurrencyManager, class Database>
std::shared_ptr<RewardData> RewardData::CreateReward(const std::string& rewardId, double amount,
                                                     const std::string& gameCurrencyId,
                                                     const CurrencyManager& currencyManager,
                                                     const Database& databaseService) {
    std::shared_ptr<Ticwork::ICurrency> currency;
    if (RewardDetail::IsPresent(currencyManager))
        currency = RewardDetail::Deref(currencyManager).GetCurrency(rewardId);
    else
        Engine::Log::Error("[RewardData][CreateReward] No currency manager for reward " + rewardId);
    std::string upgradeableId;
    if (RewardDetail::IsPresent(databaseService))
        upgradeableId = RewardDetail::Text(RewardDetail::Deref(databaseService).UpgradeableIdFromCurrencyId(rewardId));
    else
        Engine::Log::Error("[RewardData][CreateReward] No content database for reward " + rewardId);
    return Fill(std::move(currency), rewardId, upgradeableId, amount, gameCurrencyId);
}

template <class Amount, class CurrencyManager, class Database>
std::shared_ptr<RewardData> RewardData::FromAmount(const Amount& amount, const std::string& gameCurrencyId,
                                                   const CurrencyManager& currencyManager,
                                                   const Database& databaseService) {
    const auto& value = RewardDetail::Deref(amount);
    return CreateReward(RewardDetail::Text(value.currencyId()), static_cast<double>(value.currencyAmount()),
                        gameCurrencyId, currencyManager, databaseService);
}

template <class Amounts, class CurrencyManager, class Database, class Stage>
RewardData::List RewardData::FromTicworkRewardList(const Amounts& list, const CurrencyManager& currencyManager,
                                                   const Database& databaseService, const Stage& activeStage) {
    std::string gameCurrencyId;
    if constexpr (!std::is_null_pointer_v<Stage>) {
        if (RewardDetail::IsPresent(activeStage)) {
            const auto& stageData = RewardDetail::Deref(activeStage).stageData();
            if (RewardDetail::IsPresent(stageData))
                gameCurrencyId = RewardDetail::Text(RewardDetail::Deref(stageData).startCurrencyId());
        }
    }
    List records;
    for (const auto& entry : list) {
        if (!RewardDetail::IsPresent(entry))
            continue;
        records.push_back(FromAmount(entry, gameCurrencyId, currencyManager, databaseService));
    }
    return records;
}

template <class Rewards, class CurrencyManager, class Database>
RewardData::List RewardData::FromStoreOfferRewards(const Rewards& rewards, const std::string& gameCurrencyId,
                                                   const CurrencyManager& currencyManager,
                                                   const Database& databaseService) {
    List records;
    for (const auto& entry : rewards) {
        if (!RewardDetail::IsPresent(entry))
            continue;
        const auto& reward = RewardDetail::Deref(entry);
        records.push_back(CreateReward(RewardDetail::Text(reward.Key()), static_cast<double>(reward.Value()),
                                       gameCurrencyId, currencyManager, databaseService));
    }
    return records;
}

template <class Deal, class CurrencyManager, class Database>
RewardData::List RewardData::FromPromoDeal(const Deal& deal, const CurrencyManager& currencyManager,
                                           const Database& databaseService) {
    List records;
    if (!RewardDetail::IsPresent(deal)) {
        Engine::Log::Error("[RewardData][FromPromoDeal] No deal given");
        return records;
    }
    const auto& productData = RewardDetail::Deref(deal).storeProductData();
    if (!RewardDetail::IsPresent(productData)) {
        Engine::Log::Error("[RewardData][FromPromoDeal] The deal has no product data");
        return records;
    }
    for (const auto& entry : RewardDetail::Deref(productData).rewards()) {
        if (!RewardDetail::IsPresent(entry))
            continue;
        const auto& reward = RewardDetail::Deref(entry);
        records.push_back(CreateReward(RewardDetail::Text(reward._key), static_cast<double>(reward._value),
                                       std::string(), currencyManager, databaseService));
    }
    return records;
}

template <class Trade, class CurrencyManager, class Database>
void RewardData::FromTrade(List& input, List& output, const Trade& trade, const CurrencyManager& currencyManager,
                           const Database& databaseService) {
    input.clear();
    output.clear();
    if (!RewardDetail::IsPresent(trade)) {
        Engine::Log::Error("[RewardData][FromTrade] No trade given");
        return;
    }
    const auto& value = RewardDetail::Deref(trade);
    input.push_back(FromAmount(value.inputCurrencyAmount(), std::string(), currencyManager, databaseService));
    output.push_back(FromAmount(value.outputCurrencyAmount(), std::string(), currencyManager, databaseService));
}

} // namespace Cindervale
