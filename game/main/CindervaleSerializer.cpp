/*
 * Redirects the base serializer's record storage into the backend client's user-data cache.
 * Serialize and Deserialize convert between record and text with the base's helpers, while the two
 * flush methods run the base flush and then have the client update its local save. Without a
 * client nothing is stored or read, and of the record methods only Serialize logs that.
 */
#include "game/main/CindervaleSerializer.h"

#include "backend/BackendClientService.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace Ticwork::Cindervale {

CindervaleSerializer::CindervaleSerializer(std::filesystem::path path,
                                           std::shared_ptr<Brasswick::Core::Backend::BackendClientService> backend)
    : JsonSerializer(std::move(path)), _backendClientService(std::move(backend)) {}

void CindervaleSerializer::SerializeDirty() {
    // The base flush goes first, so that any text it stores through Serialize is already in the
    // client's cache when the local save is updated.
    JsonSerializer::SerializeDirty();
    if (_backendClientService)
        _backendClientService->KeepDirtyDataInLocalSave(true);
}

void CindervaleSerializer::SerializeDirtyInBackground() {
    JsonSerializer::SerializeDirtyInBackground();
    if (_backendClientService)
        _backendClientService->KeepDirtyDataInLocalSave(false);
}

bool CindervaleSerializer::Serialize(const std::string& savedId, const ISavedData& record) {
    if (!_backendClientService) {
        Engine::Log::Error("[CindervaleSerializer] No backend client: the saved record <b>" + savedId +
                           "</b> was not stored.");
        return false;
    }
    _backendClientService->UpdateUserData(savedId, ToText(record), false);
    return true;
}

bool CindervaleSerializer::Deserialize(const std::string& savedId, ISavedData& record) {
    if (!_backendClientService)
        return false;
    const std::string text = _backendClientService->GetUserData(savedId, false);
    // Empty text means there is no record, so it returns without an error or a ".corrupt" copy.
    if (text.empty())
        return false;
    std::string error;
    if (FromText(text, record, &error))
        return true;
    std::string message = "[CindervaleSerializer] The saved record <b>" + savedId + "</b> could not be read (" + error + ")";
    std::string writeError;
    std::optional<std::filesystem::path> aside = Engine::Files::SafeJoin(path(), savedId, ".corrupt");
    // When SafeJoin yields no path the write is skipped and writeError stays empty, which is why
    // the message below adds a reason only if there is one.
    if (aside && Engine::Files::WriteAllTextAtomic(*aside, text, &writeError))
        message += "; its text was kept in " + aside->string();
    else
        message += "; its text could not be kept aside" + (writeError.empty() ? std::string() : ": " + writeError);
    Engine::Log::Error(message + ". The record starts afresh.");
    return false;
}

void CindervaleSerializer::Delete(const std::string& savedId) {
    if (_backendClientService)
        _backendClientService->RemoveUserData(savedId);
}

} // namespace Ticwork::Cindervale
