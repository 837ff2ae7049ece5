/*
 * Builds the storage key of each saved record and keeps the backend client's user data in step
 * with the app's life cycle. SetSaveKeyPrefix stores a prefix that GetSavedData later joins to
 * content-specific ids, so it has to run before such records are requested, and OnClearContent
 * empties it again. ClearSavedData works from the ids passed to it rather than from the stored
 * prefix. A null backend client is tolerated throughout: the pause and termination hooks then only
 * run the base behaviour.
 */
#include "game/main/CindervaleSavedDataManager.h"

#include <algorithm>
#include <cctype>

#include "backend/BackendClientService.h"
#include "engine/core/Log.h"

namespace Ticwork::Cindervale {

CindervaleSavedDataManager::CindervaleSavedDataManager(
    std::shared_ptr<IDependencyContainer> dependencyContainer,
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> backend)
    : SavedDataManager(std::move(dependencyContainer)), _backendClientService(std::move(backend)) {}

std::string CindervaleSavedDataManager::GetSaveKeyPrefix(const std::string& contentId, const std::string& eventId) {
    // An empty id counts as blank too, because all_of is true for an empty range. The unsigned
    // char parameter matters: isspace is undefined for negative char values, which non-ASCII bytes
    // can be.
    const bool blank = std::all_of(eventId.begin(), eventId.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    return blank ? contentId : contentId + "_" + eventId;
}

void CindervaleSavedDataManager::SetSaveKeyPrefix(const std::string& contentId, const std::string& eventId) {
    _saveKeyPrefix = GetSaveKeyPrefix(contentId, eventId);
}

std::string CindervaleSavedDataManager::SavedIdFor(const std::string& prefix, const std::string& instanceId,
                                                   bool isContentSpecific) {
    // Without the empty-prefix test an id such as "gold" would become "_gold". With the prefix
    // "farm_spring" it becomes "farm_spring_gold".
    if (!isContentSpecific || prefix.empty())
        return instanceId;
    return prefix + "_" + instanceId;
}

std::shared_ptr<ISavedData> CindervaleSavedDataManager::GetSavedData(const std::string& instanceId,
                                                                     bool isContentSpecific,
                                                                     const std::shared_ptr<ISavedDataProvider>& data) {
    if (isContentSpecific && _saveKeyPrefix.empty())
        Engine::Log::Error("[CindervaleSavedDataManager] The content-specific record <b>" + instanceId +
                           "</b> was asked for before the content's save-key prefix was set; it keeps its plain id.");
    // The id is final here: the base adds no prefix of its own.
    return SavedDataManager::GetSavedData(SavedIdFor(_saveKeyPrefix, instanceId, isContentSpecific), false, data);
}

std::vector<std::string> CindervaleSavedDataManager::KeysToClear(const std::vector<std::string>& storedKeys,
                                                                 const std::string& contentId,
                                                                 const std::string& eventId) {
    // The closing underscore keeps longer event ids out: for "farm" and "spring" the start is
    // "farm_spring_", which matches "farm_spring_gold" but not "farm_spring2_gold".
    const std::string start = GetSaveKeyPrefix(contentId, eventId) + "_";
    std::vector<std::string> keys;
    for (const std::string& key : storedKeys)
        if (key.rfind(start, 0) == 0)
            keys.push_back(key);
    // The two bare ids are added without looking them up in storedKeys, so the result can name
    // keys that are not stored.
    keys.push_back(contentId);
    keys.push_back(eventId);
    return keys;
}

// The ids are taken by value so that the coroutine holds its own copies, whatever becomes of the
// caller's strings.
Engine::Task<void> CindervaleSavedDataManager::ClearSavedData(std::string contentId, std::string eventId) {
    if (contentId.empty() || eventId.empty()) {
        Engine::Log::Error("[CindervaleSavedDataManager][ClearSavedData] Both a content id and an event id are "
                           "needed; nothing was deleted.");
        co_return;
    }
    if (!_backendClientService) {
        Engine::Log::Error("[CindervaleSavedDataManager][ClearSavedData] No backend client; nothing was deleted.");
        co_return;
    }
    // The key list is built before anything is removed, since it is derived from the client's own
    // stored keys.
    const std::vector<std::string> keys = KeysToClear(_backendClientService->UserDataKeys(), contentId, eventId);
    for (const std::string& key : keys)
        ForgetSavedData(key);
    _backendClientService->RemoveUserData(keys);
    co_await _backendClientService->SaveDirtyUserData();
}

void CindervaleSavedDataManager::OnClearContent(ClearContentPlayerEvent& event) {
    SavedDataManager::OnClearContent(event);
    // Cleared after the base call, so the old prefix is still in place while the base handles the
    // event.
    _saveKeyPrefix.clear();
}

void CindervaleSavedDataManager::OnPauseChanged(bool paused) {
    SavedDataManager::OnPauseChanged(paused);
    if (!_backendClientService)
        return;
    if (paused)
        _backendClientService->SaveDirtyDataToLocalSave();
    else
        _backendClientService->LoadDirtyDataFromLocalSave();
}

void CindervaleSavedDataManager::OnApplicationTerminated() {
    SavedDataManager::OnApplicationTerminated();
    if (_backendClientService)
        _backendClientService->SaveDirtyDataToLocalSave();
}

} // namespace Ticwork::Cindervale
