#pragma once
// The game's saved-data manager: the saved id of every record. A record
// whose static data is content-specific is kept under "<prefix>_<id>", where
// the prefix is the content id in the main world and "<content>_<event>"
// inside a live event, so the same record keeps its own progress per content
// and per event; every other record keeps its plain instance id. The main
// object sets the prefix while it sets a content up; it is dropped when the
// content is cleared.
//
// It also hands the backend client's unsent entries to the local save when
// the app pauses or ends (and takes them back on resume), and deletes every
// record of a finished live event. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedDataManager.h"

namespace Brasswick::Core::Backend {
class BackendClientService;
}

namespace Ticwork::Cindervale {

class CindervaleSavedDataManager : public SavedDataManager {
public:
    CindervaleSavedDataManager(std::shared_ptr<IDependencyContainer> dependencyContainer,
                               std::shared_ptr<Brasswick::Core::Backend::BackendClientService> backend);

    void SetSaveKeyPrefix(const std::string& contentId, const std::string& eventId);
    const std::string& saveKeyPrefix() const { return _saveKeyPrefix; }

    // The content id alone when the event id is empty or only white space.
    static std::string GetSaveKeyPrefix(const std::string& contentId, const std::string& eventId);
    // The saved id of a record under the prefix.
    static std::string SavedIdFor(const std::string& prefix, const std::string& instanceId, bool isContentSpecific);
    // The stored keys that belong to the content and event: the two ids
    // themselves and every key that starts with "<content>_<event>_".
    static std::vector<std::string> KeysToClear(const std::vector<std::string>& storedKeys, const std::string& contentId,
                                                const std::string& eventId);

    using ISavedDataManager::GetSavedData;
    // A content-specific record asked for before the prefix is set is an
    // error in the engine log and keeps its plain id.
    std::shared_ptr<ISavedData> GetSavedData(const std::string& instanceId, bool isContentSpecific,
                                             const std::shared_ptr<ISavedDataProvider>& data) override;

    // Deletes the event's records from the cache, the backend client's cache
    // and (through the next upload) the backend.
    Engine::Task<void> ClearSavedData(std::string contentId, std::string eventId);

    void OnClearContent(ClearContentPlayerEvent& event) override;
    void OnPauseChanged(bool paused) override;
    void OnApplicationTerminated() override;

private:
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> _backendClientService;
    std::string _saveKeyPrefix;
};
ENGINE_CLASS(CindervaleSavedDataManager, SavedDataManager);

} // namespace Ticwork::Cindervale
