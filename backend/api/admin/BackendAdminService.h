#pragma once
// Five administration operations with error logging, each on a fresh
// endpoint set (so the settings and the key are read anew every time). A
// server, HTTP or network failure is logged as one error line and reported in
// the result; a missing secret key fails the operation with
// "[BackendAdminService] AdminApi <endpoint> OnExceptionOccured error:
// DeveloperKeyNotSet - message: ...". Nothing written names the key.
#include "backend/api/BackendError.h"
#include "backend/api/BackendException.h"
#include "backend/api/admin/HalvixAdminApi.h"
#include "engine/core/Task.h"

#include <map>
#include <memory>
#include <string>

namespace Brasswick::Core::Backend {

class BackendAdminService {
public:
    BackendAdminService() = delete;

    // The no-argument endpoint set with OnExceptionOccured handled here.
    static std::shared_ptr<Halvix::HalvixAdminApi> GetAdminApi();

    // True when the answer carries no error, also when its data is empty.
    static Engine::Task<bool> DeletePlayer(std::string playerId);
    // None when the answer carries an error.
    static Engine::Task<std::shared_ptr<Halvix::Admin::Models::SetTitleDataResult>> SetTitleData(std::string key,
                                                                                                 std::string value);
    // The three below answer whether the backend took the change (false: logged).
    static Engine::Task<bool> SetMultipleTitleData(std::string version, std::map<std::string, std::string> data);
    // Creates the content-management version.
    static Engine::Task<bool> UploadContentManagementFile(std::string version);
    // Uploads one file into a version's folder.
    static Engine::Task<bool> UploadContentManagementFile(std::string version, std::string folder, std::string file,
                                                          std::string fileName);

    // One error line: the endpoint, the error code, the message and the report.
    static void OnErrorOccured(const Halvix::Common::BackendError& error);
    // Throws Exception "[BackendAdminService] AdminApi <endpoint> OnExceptionOccured error: <code> - message: <message>".
    [[noreturn]] static void OnExceptionOccured(const Halvix::Common::BackendException& exception);

private:
    // False (logged) for an answer with an error.
    static bool Succeeded(const Halvix::Common::ResultCommon* result);
};

} // namespace Brasswick::Core::Backend
