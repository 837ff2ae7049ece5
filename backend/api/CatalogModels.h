/*
 * Holds the records that BaseApi::Post turns into JSON for the catalog, inventory and store calls,
 * and fills from their answers. Records derived from RequestCommon are bodies to send, those
 * derived from ResultCommon are what a call's task gives, and the others travel nested inside
 * results. Nothing here checks or computes a value, so ranges are up to the code that fills or
 * reads a record. A member takes part in the JSON only if its class's ENGINE_JSON list names it,
 * so a new field needs both its declaration and its entry there.
 */
#pragma once
// Catalog, inventory and store records.
#include "backend/api/ClientModelTypes.h"

namespace Brasswick::Core::Halvix::Client::Models {

class CatalogItemBundleInfo {
public:
    List<std::string> BundledItems;
    List<std::string> BundledResultTables;
    Map<uint32_t> BundledVirtualCurrencies;
    ENGINE_JSON_BASE(CatalogItemBundleInfo, BundledItems, BundledResultTables, BundledVirtualCurrencies)
};
ENGINE_CLASS(CatalogItemBundleInfo);

class CatalogItemConsumableInfo {
public:
    // Optional keeps an absent count apart from a count of 0, so test for a value before reading
    // it.
    std::optional<uint32_t> UsageCount;
    std::optional<uint32_t> UsagePeriod;
    Text UsagePeriodGroup;
    ENGINE_JSON_BASE(CatalogItemConsumableInfo, UsageCount, UsagePeriod, UsagePeriodGroup)
};
ENGINE_CLASS(CatalogItemConsumableInfo);

class CatalogItemContainerInfo {
public:
    List<std::string> ItemContents;
    Text KeyItemId;
    List<std::string> ResultTableContents;
    Map<uint32_t> VirtualCurrencyContents;
    ENGINE_JSON_BASE(CatalogItemContainerInfo, ItemContents, KeyItemId, ResultTableContents, VirtualCurrencyContents)
};
ENGINE_CLASS(CatalogItemContainerInfo);

// Bundle, Consumable and Container are independent pointers: nothing here makes them exclude each
// other, so test each for null before use.
class CatalogItem {
public:
    std::shared_ptr<CatalogItemBundleInfo> Bundle;
    bool CanBecomeCharacter = false;
    Text CatalogVersion;
    std::shared_ptr<CatalogItemConsumableInfo> Consumable;
    std::shared_ptr<CatalogItemContainerInfo> Container;
    Text CustomData;
    Text Description;
    Text DisplayName;
    int32_t InitialLimitedEditionCount = 0;
    bool IsLimitedEdition = false;
    bool IsStackable = false;
    bool IsTradable = false;
    Text ItemClass;
    Text ItemId;
    Text ItemImageUrl;
    Map<uint32_t> RealCurrencyPrices;
    List<std::string> Tags;
    Map<uint32_t> VirtualCurrencyPrices;
    ENGINE_JSON_BASE(CatalogItem, Bundle, CanBecomeCharacter, CatalogVersion, Consumable, Container, CustomData,
                     Description, DisplayName, InitialLimitedEditionCount, IsLimitedEdition, IsStackable, IsTradable,
                     ItemClass, ItemId, ItemImageUrl, RealCurrencyPrices, Tags, VirtualCurrencyPrices)
};
ENGINE_CLASS(CatalogItem);

class GetCatalogItemsRequest : public RequestCommon {
public:
    Text CatalogVersion;
    ENGINE_JSON_FIELDS(GetCatalogItemsRequest, RequestCommon, CatalogVersion)
};
ENGINE_CLASS(GetCatalogItemsRequest, RequestCommon);

// The entire catalog arrives in one answer, which must stay within BaseApi::MaxAnswerBytes (16 *
// 1024 * 1024 = 16777216 bytes). If the data cannot be read into this record, ParseResponse drops
// what was read so far and gives a fresh record with BackendError set, so a partly filled catalog
// is not handed on.
class GetCatalogItemsResult : public ResultCommon {
public:
    Text CatalogVersion;
    List<std::shared_ptr<CatalogItem>> Catalog;
    ENGINE_JSON_FIELDS(GetCatalogItemsResult, ResultCommon, CatalogVersion, Catalog)
};
ENGINE_CLASS(GetCatalogItemsResult, ResultCommon);

class ItemInstance {
public:
    Text Annotation;
    List<std::string> BundleContents;
    Text BundleParent;
    Text CatalogVersion;
    // A map of texts here, but a single text in CatalogItem and a free JSON tree in StoreItem;
    // code for one CustomData does not fit the others.
    Map<std::string> CustomData;
    Text DisplayName;
    std::optional<HalvixDateTime> Expiration;
    Text ItemClass;
    Text ItemId;
    Text ItemInstanceId;
    std::optional<HalvixDateTime> PurchaseDate;
    std::optional<int32_t> RemainingUses;
    Text UnitCurrency;
    uint32_t UnitPrice = 0;
    std::optional<int32_t> UsesIncrementedBy;
    ENGINE_JSON_BASE(ItemInstance, Annotation, BundleContents, BundleParent, CatalogVersion, CustomData, DisplayName,
                     Expiration, ItemClass, ItemId, ItemInstanceId, PurchaseDate, RemainingUses, UnitCurrency,
                     UnitPrice, UsesIncrementedBy)
};
ENGINE_CLASS(ItemInstance);

class VirtualCurrencyRechargeTime {
public:
    int32_t RechargeMax = 0;
    HalvixDateTime RechargeTime;
    int32_t SecondsToRecharge = 0;
    ENGINE_JSON_BASE(VirtualCurrencyRechargeTime, RechargeMax, RechargeTime, SecondsToRecharge)
};
ENGINE_CLASS(VirtualCurrencyRechargeTime);

class GetUserInventoryRequest : public RequestCommon {
public:
    ENGINE_JSON_FIELDS(GetUserInventoryRequest, RequestCommon)
};
ENGINE_CLASS(GetUserInventoryRequest, RequestCommon);

class GetUserInventoryResult : public ResultCommon {
public:
    // After a network failure this list is absent, while a player who owns nothing can have a
    // present list of length 0. Look at BackendError first, or a failed call reads as an empty
    // inventory.
    List<std::shared_ptr<ItemInstance>> Inventory;
    // Signed, while the price maps are unsigned. Comparing the two directly converts the balance
    // to unsigned: -5 becomes 4294967291 and seems to cover any ordinary price. Widen both to
    // int64_t first.
    Map<int32_t> VirtualCurrency;
    // Nothing ties these keys to those of VirtualCurrency, so use find() and expect a key that is
    // in only one of the maps; the pointer found may be null too.
    Map<std::shared_ptr<VirtualCurrencyRechargeTime>> VirtualCurrencyRechargeTimes;
    ENGINE_JSON_FIELDS(GetUserInventoryResult, ResultCommon, Inventory, VirtualCurrency, VirtualCurrencyRechargeTimes)
};
ENGINE_CLASS(GetUserInventoryResult, ResultCommon);

class ConsumeItemRequest : public RequestCommon {
public:
    Text CharacterId;
    // Starts at 0 and has no absent state, so a caller that forgets to set it sends a count of 0.
    int32_t ConsumeCount = 0;
    Text ItemInstanceId;
    ENGINE_JSON_FIELDS(ConsumeItemRequest, RequestCommon, CharacterId, ConsumeCount, ItemInstanceId)
};
ENGINE_CLASS(ConsumeItemRequest, RequestCommon);

class ConsumeItemResult : public ResultCommon {
public:
    Text ItemInstanceId;
    // Plain, unlike the optional of the same name in ItemInstance: a 0 here may also be the
    // default of a result that was made for a failed call.
    int32_t RemainingUses = 0;
    ENGINE_JSON_FIELDS(ConsumeItemResult, ResultCommon, ItemInstanceId, RemainingUses)
};
ENGINE_CLASS(ConsumeItemResult, ResultCommon);

class GetCharacterInventoryRequest : public RequestCommon {
public:
    Text CatalogVersion;
    Text CharacterId;
    ENGINE_JSON_FIELDS(GetCharacterInventoryRequest, RequestCommon, CatalogVersion, CharacterId)
};
ENGINE_CLASS(GetCharacterInventoryRequest, RequestCommon);

// Repeats the three inventory fields of GetUserInventoryResult without sharing a base with it, so
// a change to one has to be made in the other as well.
class GetCharacterInventoryResult : public ResultCommon {
public:
    Text CharacterId;
    List<std::shared_ptr<ItemInstance>> Inventory;
    Map<int32_t> VirtualCurrency;
    Map<std::shared_ptr<VirtualCurrencyRechargeTime>> VirtualCurrencyRechargeTimes;
    ENGINE_JSON_FIELDS(GetCharacterInventoryResult, ResultCommon, CharacterId, Inventory, VirtualCurrency,
                       VirtualCurrencyRechargeTimes)
};
ENGINE_CLASS(GetCharacterInventoryResult, ResultCommon);

class StoreItem {
public:
    AnyValue CustomData;
    std::optional<uint32_t> DisplayPosition;
    Text ItemId;
    Map<uint32_t> RealCurrencyPrices;
    // Same shape as the price maps of CatalogItem, so the two can be compared key by key. Subtract
    // in a wider signed type: 80 - 100 in uint32_t gives 4294967276.
    Map<uint32_t> VirtualCurrencyPrices;
    ENGINE_JSON_BASE(StoreItem, CustomData, DisplayPosition, ItemId, RealCurrencyPrices, VirtualCurrencyPrices)
};
ENGINE_CLASS(StoreItem);

class StoreMarketingModel {
public:
    Text Description;
    Text DisplayName;
    AnyValue Metadata;
    ENGINE_JSON_BASE(StoreMarketingModel, Description, DisplayName, Metadata)
};
ENGINE_CLASS(StoreMarketingModel);

class GetStoreItemsRequest : public RequestCommon {
public:
    Text CatalogVersion;
    Text StoreId;
    ENGINE_JSON_FIELDS(GetStoreItemsRequest, RequestCommon, CatalogVersion, StoreId)
};
ENGINE_CLASS(GetStoreItemsRequest, RequestCommon);

class GetStoreItemsResult : public ResultCommon {
public:
    Text CatalogVersion;
    std::shared_ptr<StoreMarketingModel> MarketingData;
    // SourceType::Admin is 0, so only the optional tells "no source given" from Admin.
    std::optional<SourceType> Source;
    List<std::shared_ptr<StoreItem>> Store;
    Text StoreId;
    ENGINE_JSON_FIELDS(GetStoreItemsResult, ResultCommon, CatalogVersion, MarketingData, Source, Store, StoreId)
};
ENGINE_CLASS(GetStoreItemsResult, ResultCommon);

class PurchaseItemRequest : public RequestCommon {
public:
    Text CatalogVersion;
    Text CharacterId;
    Text ItemId;
    // One signed amount, where the price maps hold unsigned ones: a map value above 2147483647
    // does not fit and must be caught before it is copied here.
    int32_t Price = 0;
    Text StoreId;
    Text VirtualCurrency;
    ENGINE_JSON_FIELDS(PurchaseItemRequest, RequestCommon, CatalogVersion, CharacterId, ItemId, Price, StoreId,
                       VirtualCurrency)
};
ENGINE_CLASS(PurchaseItemRequest, RequestCommon);

class PurchaseItemResult : public ResultCommon {
public:
    List<std::shared_ptr<ItemInstance>> Items;
    ENGINE_JSON_FIELDS(PurchaseItemResult, ResultCommon, Items)
};
ENGINE_CLASS(PurchaseItemResult, ResultCommon);

} // namespace Brasswick::Core::Halvix::Client::Models
