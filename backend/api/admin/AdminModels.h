#pragma once
// The records the administration endpoint set sends and receives. Plain data
// on the pipeline's JSON (field names as keys, in declaration order; absent
// values as null; enumerations as their integers). Records whose fields are
// the client's exactly (catalogue items, store items, title data, store
// reads) are the client's records under their admin names.
#include "backend/api/CatalogModels.h"
#include "backend/api/ClientModelTypes.h"
#include "backend/api/TitleDataModels.h"
#include "backend/api/admin/StatisticAggregationMethod.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Brasswick::Core::Halvix::Admin::Models {

using Client::Models::AnyValue;
using Client::Models::HalvixDateTime;
using Client::Models::List;
using Client::Models::Map;
using Client::Models::RequestCommon;
using Client::Models::ResultCommon;
using Client::Models::Text;

using Client::Models::SourceType;
using CatalogItem = Client::Models::CatalogItem;
using CatalogItemBundleInfo = Client::Models::CatalogItemBundleInfo;
using CatalogItemConsumableInfo = Client::Models::CatalogItemConsumableInfo;
using CatalogItemContainerInfo = Client::Models::CatalogItemContainerInfo;
using StoreItem = Client::Models::StoreItem;
using StoreMarketingModel = Client::Models::StoreMarketingModel;
using GetCatalogItemsRequest = Client::Models::GetCatalogItemsRequest;
using GetStoreItemsRequest = Client::Models::GetStoreItemsRequest;
using GetStoreItemsResult = Client::Models::GetStoreItemsResult;
using GetTitleDataRequest = Client::Models::GetTitleDataRequest;
using GetTitleDataResult = Client::Models::GetTitleDataResult;

enum class StatisticResetIntervalOption { Never = 0, Hour = 1, Day = 2, Week = 3, Month = 4 };

// Nested records ------------------------------------------------------------------

class CloudCodeFile {
public:
    Text FileContents;
    Text Filename;
    ENGINE_JSON_BASE(CloudCodeFile, FileContents, Filename)
};
ENGINE_CLASS(CloudCodeFile);

class CloudCodeVersionStatus {
public:
    int32_t LatestRevision = 0;
    int32_t PublishedRevision = 0;
    int32_t Version = 0;
    ENGINE_JSON_BASE(CloudCodeVersionStatus, LatestRevision, PublishedRevision, Version)
};
ENGINE_CLASS(CloudCodeVersionStatus);

class VirtualCurrencyData {
public:
    Text CurrencyCode;
    Text DisplayName;
    std::optional<int32_t> InitialDeposit;
    std::optional<int32_t> RechargeMax;
    std::optional<int32_t> RechargeRate;
    ENGINE_JSON_BASE(VirtualCurrencyData, CurrencyCode, DisplayName, InitialDeposit, RechargeMax, RechargeRate)
};
ENGINE_CLASS(VirtualCurrencyData);

class PlayerStatisticDefinition {
public:
    std::optional<StatisticAggregationMethod> AggregationMethod;
    uint32_t CurrentVersion = 0;
    Text StatisticName;
    std::optional<StatisticResetIntervalOption> VersionChangeInterval;
    ENGINE_JSON_BASE(PlayerStatisticDefinition, AggregationMethod, CurrentVersion, StatisticName,
                     VersionChangeInterval)
};
ENGINE_CLASS(PlayerStatisticDefinition);

// Requests and results ------------------------------------------------------------

#define HALVIX_ADMIN_EMPTY_RECORD_(Name, Base) \
    class Name : public Base {                 \
    public:                                    \
        ENGINE_JSON_FIELDS(Name, Base)         \
    };                                         \
    ENGINE_CLASS(Name, Base)

class DeletePlayerRequest : public RequestCommon {
public:
    Text PlayerId;
    ENGINE_JSON_FIELDS(DeletePlayerRequest, RequestCommon, PlayerId)
};
ENGINE_CLASS(DeletePlayerRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(DeletePlayerResult, ResultCommon);

class GetCatalogItemsResult : public ResultCommon {
public:
    List<std::shared_ptr<CatalogItem>> Catalog;
    ENGINE_JSON_FIELDS(GetCatalogItemsResult, ResultCommon, Catalog)
};
ENGINE_CLASS(GetCatalogItemsResult, ResultCommon);

class UpdateCatalogItemsRequest : public RequestCommon {
public:
    List<std::shared_ptr<CatalogItem>> Catalog;
    Text CatalogVersion;
    std::optional<bool> SetAsDefaultCatalog;
    ENGINE_JSON_FIELDS(UpdateCatalogItemsRequest, RequestCommon, Catalog, CatalogVersion, SetAsDefaultCatalog)
};
ENGINE_CLASS(UpdateCatalogItemsRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(UpdateCatalogItemsResult, ResultCommon);

class GetCloudCodeRevisionRequest : public RequestCommon {
public:
    std::optional<int32_t> Revision;
    std::optional<int32_t> Version;
    ENGINE_JSON_FIELDS(GetCloudCodeRevisionRequest, RequestCommon, Revision, Version)
};
ENGINE_CLASS(GetCloudCodeRevisionRequest, RequestCommon);

class GetCloudCodeRevisionResult : public ResultCommon {
public:
    HalvixDateTime CreatedAt;
    List<std::shared_ptr<CloudCodeFile>> Files;
    bool IsPublished = false;
    int32_t Revision = 0;
    int32_t Version = 0;
    ENGINE_JSON_FIELDS(GetCloudCodeRevisionResult, ResultCommon, CreatedAt, Files, IsPublished, Revision, Version)
};
ENGINE_CLASS(GetCloudCodeRevisionResult, ResultCommon);

HALVIX_ADMIN_EMPTY_RECORD_(GetCloudCodeVersionsRequest, RequestCommon);

class GetCloudCodeVersionsResult : public ResultCommon {
public:
    List<std::shared_ptr<CloudCodeVersionStatus>> Versions;
    ENGINE_JSON_FIELDS(GetCloudCodeVersionsResult, ResultCommon, Versions)
};
ENGINE_CLASS(GetCloudCodeVersionsResult, ResultCommon);

class AddVirtualCurrencyTypesRequest : public RequestCommon {
public:
    List<std::shared_ptr<VirtualCurrencyData>> VirtualCurrencies;
    ENGINE_JSON_FIELDS(AddVirtualCurrencyTypesRequest, RequestCommon, VirtualCurrencies)
};
ENGINE_CLASS(AddVirtualCurrencyTypesRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(BlankResult, ResultCommon);

HALVIX_ADMIN_EMPTY_RECORD_(ListVirtualCurrencyTypesRequest, RequestCommon);

class ListVirtualCurrencyTypesResult : public ResultCommon {
public:
    List<std::shared_ptr<VirtualCurrencyData>> VirtualCurrencies;
    ENGINE_JSON_FIELDS(ListVirtualCurrencyTypesResult, ResultCommon, VirtualCurrencies)
};
ENGINE_CLASS(ListVirtualCurrencyTypesResult, ResultCommon);

HALVIX_ADMIN_EMPTY_RECORD_(GetPlayerStatisticDefinitionsRequest, RequestCommon);

class GetPlayerStatisticDefinitionsResult : public ResultCommon {
public:
    List<std::shared_ptr<PlayerStatisticDefinition>> Statistics;
    ENGINE_JSON_FIELDS(GetPlayerStatisticDefinitionsResult, ResultCommon, Statistics)
};
ENGINE_CLASS(GetPlayerStatisticDefinitionsResult, ResultCommon);

class CreatePlayerStatisticDefinitionRequest : public RequestCommon {
public:
    std::optional<StatisticAggregationMethod> AggregationMethod;
    Text StatisticName;
    std::optional<StatisticResetIntervalOption> VersionChangeInterval;
    ENGINE_JSON_FIELDS(CreatePlayerStatisticDefinitionRequest, RequestCommon, AggregationMethod, StatisticName,
                       VersionChangeInterval)
};
ENGINE_CLASS(CreatePlayerStatisticDefinitionRequest, RequestCommon);

class CreatePlayerStatisticDefinitionResult : public ResultCommon {
public:
    std::shared_ptr<PlayerStatisticDefinition> Statistic;
    ENGINE_JSON_FIELDS(CreatePlayerStatisticDefinitionResult, ResultCommon, Statistic)
};
ENGINE_CLASS(CreatePlayerStatisticDefinitionResult, ResultCommon);

// The same fields as the creation's.
class UpdatePlayerStatisticDefinitionRequest : public CreatePlayerStatisticDefinitionRequest {
public:
    ENGINE_JSON_FIELDS(UpdatePlayerStatisticDefinitionRequest, CreatePlayerStatisticDefinitionRequest)
};
ENGINE_CLASS(UpdatePlayerStatisticDefinitionRequest, CreatePlayerStatisticDefinitionRequest);

class UpdatePlayerStatisticDefinitionResult : public CreatePlayerStatisticDefinitionResult {
public:
    ENGINE_JSON_FIELDS(UpdatePlayerStatisticDefinitionResult, CreatePlayerStatisticDefinitionResult)
};
ENGINE_CLASS(UpdatePlayerStatisticDefinitionResult, CreatePlayerStatisticDefinitionResult);

class UpdateStoreItemsRequest : public RequestCommon {
public:
    Text CatalogVersion;
    std::shared_ptr<StoreMarketingModel> MarketingData;
    List<std::shared_ptr<StoreItem>> Store;
    Text StoreId;
    ENGINE_JSON_FIELDS(UpdateStoreItemsRequest, RequestCommon, CatalogVersion, MarketingData, Store, StoreId)
};
ENGINE_CLASS(UpdateStoreItemsRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(UpdateStoreItemsResult, ResultCommon);

class SetTitleDataRequest : public RequestCommon {
public:
    Text Key;
    Text Value;
    ENGINE_JSON_FIELDS(SetTitleDataRequest, RequestCommon, Key, Value)
};
ENGINE_CLASS(SetTitleDataRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(SetTitleDataResult, ResultCommon);

class SetMultipleTitleDataRequest : public RequestCommon {
public:
    Text Version;
    Map<std::string> Data;
    ENGINE_JSON_FIELDS(SetMultipleTitleDataRequest, RequestCommon, Version, Data)
};
ENGINE_CLASS(SetMultipleTitleDataRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(SetMultipleTitleDataResult, ResultCommon);

class CreateContentManagementVersionRequest : public RequestCommon {
public:
    Text Version;
    ENGINE_JSON_FIELDS(CreateContentManagementVersionRequest, RequestCommon, Version)
};
ENGINE_CLASS(CreateContentManagementVersionRequest, RequestCommon);
HALVIX_ADMIN_EMPTY_RECORD_(CreateContentManagementVersionResult, ResultCommon);

// Its request is a multipart form (HalvixAdminApi::UploadContentManagementFile).
HALVIX_ADMIN_EMPTY_RECORD_(UploadContentManagementFileResult, ResultCommon);

#undef HALVIX_ADMIN_EMPTY_RECORD_

} // namespace Brasswick::Core::Halvix::Admin::Models
