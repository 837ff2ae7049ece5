#pragma once
// The game's serializer: every saved record is one compact, uncompressed JSON
// text in the backend client's user-data cache under its saved id, which the
// client uploads to the player's saved data. Each flush then has the client
// bring its local save up to date (BackendClientService::
// KeepDirtyDataInLocalSave), so whatever the backend has not received is on
// disk within a flush, uploads or not: the periodic flush hands the file to
// the client's writer thread, the others return once it is synced. The save
// folder is written only when a stored text does not parse: the text is kept
// aside there as "<id>.corrupt" (the error logged) before the fresh record
// overwrites it.
//
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/JsonSerializer.h"

namespace Brasswick::Core::Backend {
class BackendClientService;
}

namespace Ticwork::Cindervale {

class CindervaleSerializer : public JsonSerializer {
public:
    CindervaleSerializer(std::filesystem::path path, std::shared_ptr<Brasswick::Core::Backend::BackendClientService> backend);

    void SerializeDirty() override;
    void SerializeDirtyInBackground() override;
    bool Serialize(const std::string& savedId, const ISavedData& record) override;
    using ISerializer::Deserialize;
    // False for no text or the empty text; "{}" gives a record of defaults.
    bool Deserialize(const std::string& savedId, ISavedData& record) override;
    void Delete(const std::string& savedId) override;

private:
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> _backendClientService;
};
ENGINE_CLASS(CindervaleSerializer, JsonSerializer);

} // namespace Ticwork::Cindervale
