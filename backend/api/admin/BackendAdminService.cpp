#include "backend/api/admin/BackendAdminService.h"

#include "backend/api/ErrorCode.h"
#include "engine/core/Log.h"
#include "kernel/Exceptions.h"

#include <utility>

namespace Brasswick::Core::Backend {

using namespace Halvix::Admin::Models;
using Halvix::HalvixAdminApi;

std::shared_ptr<HalvixAdminApi> BackendAdminService::GetAdminApi() {
    auto api = std::make_shared<HalvixAdminApi>();
    api->AddOnExceptionOccured(HalvixAdminApi::ExceptionHandler(&BackendAdminService::OnExceptionOccured));
    return api;
}

void BackendAdminService::OnErrorOccured(const Halvix::Common::BackendError& error) {
    Engine::Log::Error("[BackendAdminService] AdminApi " + error.ApiEndpoint.value_or(std::string()) +
                       " OnErrorOccured error: " + Halvix::Common::ErrorCodeText(error.Code) +
                       " - message: " + error.Message.value_or(std::string()) + "\n" + error.GenerateErrorReport());
}

void BackendAdminService::OnExceptionOccured(const Halvix::Common::BackendException& exception) {
    throw Exception("[BackendAdminService] AdminApi " + exception.ApiEndpoint.value_or(std::string()) +
                    " OnExceptionOccured error: " + Halvix::Common::BackendException::CodeName(exception.Code) +
                    " - message: " + exception.what());
}

bool BackendAdminService::Succeeded(const Halvix::Common::ResultCommon* result) {
    // No record at all is a success whose data was null: a refused call
    // throws (OnExceptionOccured) and a failed one carries its error.
    if (!result || !result->BackendError) return true;
    OnErrorOccured(*result->BackendError);
    return false;
}

Engine::Task<bool> BackendAdminService::DeletePlayer(std::string playerId) {
    auto request = std::make_shared<DeletePlayerRequest>();
    request->PlayerId = std::move(playerId);
    std::shared_ptr<HalvixAdminApi> api = GetAdminApi();
    std::shared_ptr<DeletePlayerResult> result = co_await api->DeletePlayer(request);
    co_return Succeeded(result.get());
}

Engine::Task<std::shared_ptr<SetTitleDataResult>> BackendAdminService::SetTitleData(std::string key, std::string value) {
    auto request = std::make_shared<SetTitleDataRequest>();
    request->Key = std::move(key);
    request->Value = std::move(value);
    std::shared_ptr<HalvixAdminApi> api = GetAdminApi();
    std::shared_ptr<SetTitleDataResult> result = co_await api->SetTitleData(request);
    if (!Succeeded(result.get())) co_return nullptr;
    co_return result ? result : std::make_shared<SetTitleDataResult>();
}

Engine::Task<bool> BackendAdminService::SetMultipleTitleData(std::string version,
                                                             std::map<std::string, std::string> data) {
    auto request = std::make_shared<SetMultipleTitleDataRequest>();
    request->Version = std::move(version);
    request->Data = std::move(data);
    std::shared_ptr<HalvixAdminApi> api = GetAdminApi();
    std::shared_ptr<SetMultipleTitleDataResult> result = co_await api->SetMultipleTitleData(request);
    co_return Succeeded(result.get());
}

Engine::Task<bool> BackendAdminService::UploadContentManagementFile(std::string version) {
    auto request = std::make_shared<CreateContentManagementVersionRequest>();
    request->Version = std::move(version);
    std::shared_ptr<HalvixAdminApi> api = GetAdminApi();
    std::shared_ptr<CreateContentManagementVersionResult> result = co_await api->CreateContentManagementVersion(request);
    co_return Succeeded(result.get());
}

Engine::Task<bool> BackendAdminService::UploadContentManagementFile(std::string version, std::string folder,
                                                                    std::string file, std::string fileName) {
    std::shared_ptr<HalvixAdminApi> api = GetAdminApi();
    std::shared_ptr<UploadContentManagementFileResult> result = co_await api->UploadContentManagementFile(
        std::move(version), std::move(folder), std::move(file), std::move(fileName));
    co_return Succeeded(result.get());
}

} // namespace Brasswick::Core::Backend
