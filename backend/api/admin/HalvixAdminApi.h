#pragma once
// The administration endpoint set: manages the title itself (catalogue,
// stores, statistic definitions, currencies, title data, cloud-code
// revisions, content versions and files, players) with the title's secret
// key instead of a player session. Every endpoint posts its record to
// "/Admin/" + its name with the headers "X-SecretKey" and "TitleId"; the file
// upload is a multipart form. Without a key nothing is sent: the misuse goes
// to OnExceptionOccured and the call gives no result.
//
// The key is never part of the program: the no-argument form reads it from
// the administrator's environment (HalvixSettings::ReadAdminSecretKey), and
// the log masks it from then on. No text this class writes names it.
#include "backend/api/ApiEvent.h"
#include "backend/api/BackendException.h"
#include "backend/api/BaseApi.h"
#include "backend/api/admin/AdminModels.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

// The admin endpoint set in slot order: X(method = endpoint name, request record, result record).
#define HALVIX_ADMIN_ENDPOINTS(X)                                                                   \
    X(DeletePlayer, DeletePlayerRequest, DeletePlayerResult)                                        \
    X(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)                               \
    X(SetCatalogItems, UpdateCatalogItemsRequest, UpdateCatalogItemsResult)                         \
    X(UpdateCatalogItems, UpdateCatalogItemsRequest, UpdateCatalogItemsResult)                      \
    X(GetCloudCodeRevision, GetCloudCodeRevisionRequest, GetCloudCodeRevisionResult)                \
    X(GetCloudCodeVersions, GetCloudCodeVersionsRequest, GetCloudCodeVersionsResult)                \
    X(AddVirtualCurrencyTypes, AddVirtualCurrencyTypesRequest, BlankResult)                         \
    X(ListVirtualCurrencyTypes, ListVirtualCurrencyTypesRequest, ListVirtualCurrencyTypesResult)    \
    X(GetPlayerStatisticDefinitions, GetPlayerStatisticDefinitionsRequest,                          \
      GetPlayerStatisticDefinitionsResult)                                                          \
    X(CreatePlayerStatisticDefinition, CreatePlayerStatisticDefinitionRequest,                      \
      CreatePlayerStatisticDefinitionResult)                                                        \
    X(UpdatePlayerStatisticDefinition, UpdatePlayerStatisticDefinitionRequest,                      \
      UpdatePlayerStatisticDefinitionResult)                                                        \
    X(UpdateStoreItems, UpdateStoreItemsRequest, UpdateStoreItemsResult)                            \
    X(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult)                                     \
    X(GetTitleData, GetTitleDataRequest, GetTitleDataResult)                                        \
    X(SetTitleData, SetTitleDataRequest, SetTitleDataResult)                                        \
    X(SetMultipleTitleData, SetMultipleTitleDataRequest, SetMultipleTitleDataResult)                \
    X(GetTitleInternalData, GetTitleDataRequest, GetTitleDataResult)                                \
    X(SetTitleInternalData, SetTitleDataRequest, SetTitleDataResult)                                \
    X(CreateContentManagementVersion, CreateContentManagementVersionRequest,                        \
      CreateContentManagementVersionResult)

namespace Brasswick::Core::Halvix {

class HalvixAdminApi : public Common::BaseApi {
public:
    static constexpr const char* kAdminPrefix = "/Admin/";
    using ExceptionHandler = Engine::Delegate<void(const Common::BackendException&)>;

    // The settings of the environment in use (HalvixSettings::Load: address,
    // title id, time-out, retries) and the key from the administrator's
    // environment. Throws the settings error when the settings do not load.
    HalvixAdminApi();
    // Time-out and retries keep the pipeline's defaults.
    HalvixAdminApi(std::string url, std::string titleId, std::string secretKey);

    void AddOnExceptionOccured(const ExceptionHandler& handler) { _onExceptionOccured.Add(handler); }
    void RemoveOnExceptionOccured(const ExceptionHandler& handler) { _onExceptionOccured.Remove(handler); }

#define HALVIX_ADMIN_DECLARE_(method, Request, Result)                 \
    Engine::Task<std::shared_ptr<Admin::Models::Result>> method(       \
        std::shared_ptr<Admin::Models::Request> request);
    HALVIX_ADMIN_ENDPOINTS(HALVIX_ADMIN_DECLARE_)
#undef HALVIX_ADMIN_DECLARE_

    // One file as the form Version, Folder, FileName, then the file part "file".
    Engine::Task<std::shared_ptr<Admin::Models::UploadContentManagementFileResult>> UploadContentManagementFile(
        std::string version, std::string folder, std::string file, std::string fileName);

    // The set's senders: "/Admin/" is put in front of a bare endpoint name.
    template <Common::ResultRecord T, class TRequest>
    Engine::Task<std::shared_ptr<T>> Post(std::string endpoint, std::shared_ptr<TRequest> request);
    template <Common::ResultRecord T>
    Engine::Task<std::shared_ptr<T>> PostForm(std::string endpoint, std::vector<Engine::HttpFormPart> form);

    bool HasSecretKey() const { return !_secretKey.empty(); }

private:
    // False (and the misuse raised) when there is no key.
    bool CheckSecretKey(const std::string& endpoint) const;
    std::string Path(const std::string& endpoint) const;
    Common::RequestHeaders Headers() const;

    Common::ApiEvent<const Common::BackendException&> _onExceptionOccured;
    std::string _secretKey;
};
ENGINE_CLASS(HalvixAdminApi, Common::BaseApi);

template <Common::ResultRecord T, class TRequest>
Engine::Task<std::shared_ptr<T>> HalvixAdminApi::Post(std::string endpoint, std::shared_ptr<TRequest> request) {
    if (!CheckSecretKey(endpoint)) co_return nullptr;
    co_return co_await BaseApi::Post<T>(Path(endpoint), std::move(request), Headers(), 0);
}

template <Common::ResultRecord T>
Engine::Task<std::shared_ptr<T>> HalvixAdminApi::PostForm(std::string endpoint, std::vector<Engine::HttpFormPart> form) {
    if (!CheckSecretKey(endpoint)) co_return nullptr;
    co_return co_await BaseApi::PostForm<T>(Path(endpoint), std::move(form), Headers(), 0);
}

} // namespace Brasswick::Core::Halvix
