#pragma once
// The framework's serializer: each saved record is one compact JSON object in
// its own file, "<folder>/<savedId>.json". Writes are atomic (a temporary file
// renamed over the old one), ids are escaped so none can leave the folder, and
// a file that cannot be read is moved aside to "<savedId>.corrupt" (with an
// error in the engine log) before the record starts fresh, so the next save
// never destroys the only copy of a player's data.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/TypeRegistry.h"
#include "idle/Serializer.h"

namespace Ticwork {

class JsonSerializer : public ISerializer {
public:
    // Larger texts are refused as unreadable.
    static constexpr size_t MAX_RECORD_BYTES = 4u * 1024u * 1024u;

    // Creates the folder (and missing parents) when it does not exist.
    explicit JsonSerializer(std::filesystem::path path);

    const std::filesystem::path& path() const { return _path; }

    std::vector<std::shared_ptr<ISavedData>> dirtyData() const override;
    void MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) override;
    void SerializeDirty() override;
    bool Serialize(const std::string& savedId, const ISavedData& record) override;
    using ISerializer::Deserialize;
    bool Deserialize(const std::string& savedId, ISavedData& record) override;
    void Delete(const std::string& savedId) override;

    // The saved-record text of a record: one compact object, keys in
    // declaration order, base fields first.
    static std::string ToText(const ISavedData& record);
    // Parses outside text (size and depth limited) into the record.
    static bool FromText(std::string_view text, ISavedData& record, std::string* error = nullptr);

    // The file of an id; none (logged) for an id no file name can hold.
    std::optional<std::filesystem::path> FileOf(const std::string& savedId) const;

protected:
    // Moves an unreadable file aside and logs why.
    void KeepUnreadable(const std::string& savedId, const std::filesystem::path& file, const std::string& error) const;

private:
    std::filesystem::path _path;
    // In the order marked.
    std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>> _dirtyData;
    std::unordered_set<std::string> _dirtyIds;
};
ENGINE_CLASS(JsonSerializer, ISerializer);

} // namespace Ticwork
