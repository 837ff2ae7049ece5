#include "idle/JsonSerializer.h"

#include "engine/Files.h"
#include "engine/JsonLimits.h"
#include "engine/Log.h"

namespace Ticwork {

namespace {

constexpr const char* RECORD_EXTENSION = ".json";
constexpr const char* UNREADABLE_EXTENSION = ".corrupt";

std::string Bold(const std::string& text) {
    return "<b>" + text + "</b>";
}

} // namespace

JsonSerializer::JsonSerializer(std::filesystem::path path) : _path(std::move(path)) {
    std::string error;
    if (!Engine::Files::Exists(_path) && !Engine::Files::CreateDirectories(_path, &error))
        Engine::Log::Error("The save folder " + Bold(_path.string()) + " could not be created: " + error);
}

std::vector<std::shared_ptr<ISavedData>> JsonSerializer::dirtyData() const {
    std::vector<std::shared_ptr<ISavedData>> records;
    records.reserve(_dirtyData.size());
    for (const auto& entry : _dirtyData)
        records.push_back(entry.second);
    return records;
}

void JsonSerializer::MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) {
    if (!record) {
        Engine::Log::Error("No saved record was given to mark " + Bold(savedId) + " dirty.");
        return;
    }
    if (_dirtyIds.insert(savedId).second)
        _dirtyData.emplace_back(savedId, record);
}

void JsonSerializer::SerializeDirty() {
    if (_dirtyData.empty())
        return;
    // A write that throws leaves the whole set for the next flush.
    const auto pending = _dirtyData;
    std::unordered_set<std::string> written;
    for (const auto& [savedId, record] : pending)
        if (Serialize(savedId, *record))
            written.insert(savedId);

    std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>> kept;
    for (auto& entry : _dirtyData) {
        if (written.count(entry.first) != 0)
            _dirtyIds.erase(entry.first);
        else
            kept.push_back(std::move(entry));
    }
    _dirtyData = std::move(kept);
}

std::optional<std::filesystem::path> JsonSerializer::FileOf(const std::string& savedId) const {
    std::optional<std::filesystem::path> file = Engine::Files::SafeJoin(_path, savedId, RECORD_EXTENSION);
    if (!file)
        Engine::Log::Error("The saved id " + Bold(savedId) + " cannot be used as a file name.");
    return file;
}

std::string JsonSerializer::ToText(const ISavedData& record) {
    return Engine::Json::Dump(record.WriteJson());
}

bool JsonSerializer::FromText(std::string_view text, ISavedData& record, std::string* error) {
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(text, MAX_RECORD_BYTES, Engine::Json::Limits{}.maxDepth);
    if (!parsed) {
        if (error)
            *error = parsed.error;
        return false;
    }
    Engine::Json::JsonResult read = record.ReadJson(parsed.value);
    if (!read) {
        if (error)
            *error = read.error;
        return false;
    }
    return true;
}

bool JsonSerializer::Serialize(const std::string& savedId, const ISavedData& record) {
    std::optional<std::filesystem::path> file = FileOf(savedId);
    if (!file)
        return false;
    std::string error;
    if (!Engine::Files::WriteAllTextAtomic(*file, ToText(record), &error)) {
        Engine::Log::Error("Saved record " + Bold(savedId) + " could not be written: " + error);
        return false;
    }
    return true;
}

bool JsonSerializer::Deserialize(const std::string& savedId, ISavedData& record) {
    std::optional<std::filesystem::path> file = FileOf(savedId);
    if (!file || !Engine::Files::Exists(*file))
        return false;
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(*file, &error, MAX_RECORD_BYTES);
    if (!text) {
        KeepUnreadable(savedId, *file, error.empty() ? "it is larger than the record limit" : error);
        return false;
    }
    if (!FromText(*text, record, &error)) {
        KeepUnreadable(savedId, *file, error);
        return false;
    }
    return true;
}

void JsonSerializer::KeepUnreadable(const std::string& savedId, const std::filesystem::path& file,
                                    const std::string& error) const {
    std::string message = "Saved record " + Bold(savedId) + " could not be read (" + error + ")";
    std::optional<std::filesystem::path> aside = Engine::Files::SafeJoin(_path, savedId, UNREADABLE_EXTENSION);
    std::string moveError;
    if (aside && Engine::Files::Move(file, *aside, &moveError))
        message += "; its text was kept in " + Bold(aside->filename().string()) + " and the record starts fresh.";
    else
        message += "; its text could not be kept aside (" + moveError + ") and the record starts fresh.";
    Engine::Log::Error(message);
}

void JsonSerializer::Delete(const std::string& savedId) {
    std::optional<std::filesystem::path> file = FileOf(savedId);
    if (!file)
        return;
    std::string error;
    if (!Engine::Files::Delete(*file, &error))
        Engine::Log::Error("Saved record " + Bold(savedId) + " could not be deleted: " + error);
}

} // namespace Ticwork
