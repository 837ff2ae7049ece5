#pragma once
// The static record of a currency, authored in the entities database's
// "_currencyData" array:
//
//     {"type": "CurrencyDataAsset",
//      "_data": {"_id": "coins", "_rarityId": "", "_tagIds": ["shrd_tag_currency_game"],
//                "_isContentSpecific": true, "_customExchangeValue": 0, "_defaultAvailable": true}}
//
// Its entity is a Currency with the saved record of the same id (prefixed by
// the content id when content-specific).
#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrency.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork {

class GuidReferences;

class CurrencyData : public virtual ICurrencyData {
public:
    CurrencyData() = default;
    CurrencyData(std::string id, std::string rarityId, bool isContentSpecific, bool defaultAvailable,
                 double customExchangeValue, std::vector<std::string> tagIds);

    const std::string& id() const override { return _id; }
    const std::string& rarityId() const override { return _rarityId; }
    const std::vector<std::string>& tagIds() const override { return _tagIds; }
    bool isContentSpecific() const override { return _isContentSpecific; }
    double customExchangeValue() const override { return _customExchangeValue; }
    bool defaultAvailable() const override { return _defaultAvailable; }

    // A new CurrencySavedData: amount 0, not obtained, available as defaultAvailable.
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // A Currency with its rarity, tags and saved record; completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::string _rarityId;
    std::vector<std::string> _tagIds;
    bool _isContentSpecific = true;
    double _customExchangeValue = 0;
    bool _defaultAvailable = false;

    ENGINE_JSON_BASE(CurrencyData, _id, _rarityId, _tagIds, _isContentSpecific, _customExchangeValue, _defaultAvailable)
};
ENGINE_CLASS(CurrencyData, ICurrencyData);

class CurrencyDataAsset final : public StaticDataAsset<CurrencyData, ICurrencyData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(CurrencyDataAsset);

} // namespace Ticwork
