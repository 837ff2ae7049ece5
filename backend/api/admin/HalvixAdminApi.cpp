#include "backend/api/admin/HalvixAdminApi.h"

#include "backend/api/HalvixSettings.h"
#include "engine/io/Secrets.h"

#include <utility>

namespace Brasswick::Core::Halvix {

using namespace Admin::Models;
using Common::BackendException;
using Common::ExceptionCode;

namespace {
constexpr const char* kSecretSlot = "secret key";
}

HalvixAdminApi::HalvixAdminApi() {
    std::shared_ptr<const HalvixSettings> settings = HalvixSettings::Load();
    _url = settings->httpUrl;
    _titleId = settings->titleId;
    _requestTimeOut = settings->requestTimeOut;
    _requestRetries = settings->requestRetries;
    // Never the asset's: the key lives only in the administrator's environment.
    _secretKey = HalvixSettings::ReadAdminSecretKey();
}

HalvixAdminApi::HalvixAdminApi(std::string url, std::string titleId, std::string secretKey)
    : _secretKey(std::move(secretKey)) {
    _url = std::move(url);
    _titleId = std::move(titleId);
    if (!_secretKey.empty()) Engine::Secrets::Set(kSecretSlot, _secretKey);
}

bool HalvixAdminApi::CheckSecretKey(const std::string& endpoint) const {
    if (!_secretKey.empty()) return true;
    _onExceptionOccured.Raise(BackendException(endpoint, ExceptionCode::DeveloperKeyNotSet,
                                               BackendException::DefaultMessage(ExceptionCode::DeveloperKeyNotSet)));
    return false;
}

std::string HalvixAdminApi::Path(const std::string& endpoint) const {
    return endpoint.find(kAdminPrefix) == std::string::npos ? kAdminPrefix + endpoint : endpoint;
}

Common::RequestHeaders HalvixAdminApi::Headers() const {
    return {{"X-SecretKey", _secretKey}, {"TitleId", _titleId}};
}

#define HALVIX_ADMIN_DEFINE_(method, Request, Result)                                                  \
    Engine::Task<std::shared_ptr<Result>> HalvixAdminApi::method(std::shared_ptr<Request> request) {  \
        return Post<Result>(#method, std::move(request));                                              \
    }
HALVIX_ADMIN_ENDPOINTS(HALVIX_ADMIN_DEFINE_)
#undef HALVIX_ADMIN_DEFINE_

Engine::Task<std::shared_ptr<UploadContentManagementFileResult>> HalvixAdminApi::UploadContentManagementFile(
    std::string version, std::string folder, std::string file, std::string fileName) {
    std::vector<Engine::HttpFormPart> form;
    form.push_back({"Version", "", "", std::move(version)});
    form.push_back({"Folder", "", "", std::move(folder)});
    form.push_back({"FileName", "", "", fileName});
    form.push_back({"file", std::move(fileName), "multipart/form-data", std::move(file)});
    return PostForm<UploadContentManagementFileResult>("UploadContentManagementFile", std::move(form));
}

} // namespace Brasswick::Core::Halvix
