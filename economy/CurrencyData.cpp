/*
 * Builds a live Currency from its static record. CreateEntity resolves the managers from the
 * container, looks up the rarity and tags by id, gets the saved record under the currency's own id
 * and passes them all to the entity. DeclareGuidReferences states which kind of record each id
 * field has to name.
 */
#include "economy/CurrencyData.h"

#include "economy/Currency.h"
#include "economy/CurrencySavedData.h"
#include "idle/EventManager.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

CurrencyData::CurrencyData(std::string id, std::string rarityId, bool isContentSpecific, bool defaultAvailable,
                           double customExchangeValue, std::vector<std::string> tagIds)
    : _id(std::move(id)),
      _rarityId(std::move(rarityId)),
      _tagIds(std::move(tagIds)),
      _isContentSpecific(isContentSpecific),
      _customExchangeValue(customExchangeValue),
      _defaultAvailable(defaultAvailable) {}

std::shared_ptr<ISavedData> CurrencyData::CreateSavedData(const std::string& savedId,
                                                          const IDependencyContainer& container) {
    // The authored default availability is passed on here, so a new saved record can start from
    // it.
    return std::make_shared<CurrencySavedData>(savedId, container, _defaultAvailable);
}

Engine::Task<std::shared_ptr<IEntityController>> CurrencyData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    auto staticDataManager = container->Resolve<IStaticDataManager>();
    auto savedDataManager = container->Resolve<ISavedDataManager>();
    // The same pointer goes to the entity as its data and to the saved-data manager with the id.
    std::shared_ptr<ICurrencyData> self = SharedAs<ICurrencyData>();

    CurrencyParameters parameters;
    parameters.instanceId = _id;
    parameters.currencyData = self;
    // No rarity id means no lookup: rarityData stays null, Currency adds no rarity tag, and its
    // exchange value has no default to fall back on.
    if (!_rarityId.empty())
        parameters.rarityData = staticDataManager->GetData<IRarityData>(_rarityId);
    // The rarity need not be listed in _tagIds, because the Currency constructor appends it to
    // these tags.
    parameters.tagDatas = staticDataManager->GetDataForIds<ITagData>(_tagIds);
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.currencySavedData = savedDataManager->GetSavedData<ICurrencySavedData>(_id, self);
    co_return std::make_shared<Currency>(std::move(parameters));
}

void CurrencyData::DeclareGuidReferences(GuidReferences& references) const {
    references.Add("_rarityId", _rarityId, GuidReferenceAttribute({Engine::Types::Of<IRarityData>()}));
    references.Add("_tagIds", _tagIds, GuidReferenceAttribute({Engine::Types::Of<ITagData>()}));
}

TICWORK_STATIC_DATA_ARRAY(ICurrencyData, "_currencyData");
TICWORK_STATIC_DATA_ASSET(CurrencyDataAsset);

} // namespace Ticwork
