/*
 * Reads a JSON document of static data into one slot per registered array plus a single content
 * asset, then registers the records with a static-data manager. The resource and file loaders hand
 * their text to FromText, which parses it for FromJson; ReadDocument then walks the keys and
 * ReadEntry turns each entry into an asset. A bad entry is reported and becomes null instead of
 * failing the document. Load comes after reading and registers the content record before the
 * arrays. StaticDataRegistry supplies the keys, asset classes and record types, so it must be
 * filled before a document is read.
 */
#include "idle/EntitiesDatabase.h"

#include "engine/core/Awaiters.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/assets/Resources.h"

#include <unordered_map>

namespace Ticwork {

namespace {

// Keys that begin with two slashes are notes in the document and are skipped silently; a key with
// one slash is reported as unknown like any other.
bool IsCommentKey(std::string_view key) {
    return key.size() >= 2 && key[0] == '/' && key[1] == '/';
}

// Array returns a reference, so an unknown key needs an empty value that outlives the call.
const std::optional<StaticDataAssetArray>& NoArray() {
    static const std::optional<StaticDataAssetArray> none;
    return none;
}

// The authored id of an entry, for reports; empty when it has none.
std::string AuthoredId(const Engine::Json::Value& entry) {
    // ReadEntry calls this before it has checked anything, so each level's shape is tested before
    // the code looks inside it.
    if (!entry.is_object())
        return {};
    auto data = entry.find("_data");
    if (data == entry.end() || !data->is_object())
        return {};
    auto id = data->find("_id");
    if (id == data->end() || !id->is_string())
        return {};
    return id->get<std::string>();
}

} // namespace

// The slots start without assets, which means absent. That differs from a present array with no
// entries, and AddArray treats the two differently.
std::vector<EntitiesDatabase::Slot> EntitiesDatabase::EmptySlots() {
    std::vector<Slot> slots;
    slots.reserve(StaticDataRegistry::Arrays().size());
    for (const StaticDataArrayInfo& info : StaticDataRegistry::Arrays())
        slots.push_back(Slot{std::string(info.key)});
    return slots;
}

EntitiesDatabase::Slot* EntitiesDatabase::FindSlot(std::string_view key) {
    for (Slot& slot : _slots)
        if (slot.key == key)
            return &slot;
    return nullptr;
}

const EntitiesDatabase::Slot* EntitiesDatabase::FindSlot(std::string_view key) const {
    for (const Slot& slot : _slots)
        if (slot.key == key)
            return &slot;
    return nullptr;
}

// An unknown key and an absent array look the same to the caller. For a known key the reference
// points into the slot, so a later SetArray changes what it shows.
const std::optional<StaticDataAssetArray>& EntitiesDatabase::Array(std::string_view key) const {
    const Slot* slot = FindSlot(key);
    return slot ? slot->assets : NoArray();
}

bool EntitiesDatabase::SetArray(std::string_view key, std::optional<StaticDataAssetArray> assets) {
    Slot* slot = FindSlot(key);
    if (!slot) {
        Engine::Log::Error("[EntitiesDatabase] There is no array '" + std::string(key) + "' in an Entities Database.");
        return false;
    }
    slot->assets = std::move(assets);
    return true;
}

// The stored asset is handed out only if a record type is plugged in for the content key and
// accepts it. A null result therefore does not mean that _contentData is empty, and Load tells the
// two cases apart.
std::shared_ptr<IGuidReferenceableAsset<>> EntitiesDatabase::contentDataAsset() const {
    if (!_contentData)
        return nullptr;
    const StaticDataRecordType* contentType = StaticDataRegistry::FindRecordType(StaticDataRegistry::ContentKey);
    if (!contentType || !contentType->holds(*_contentData))
        return nullptr;
    return _contentData;
}

// --- reading -----------------------------------------------------------------

void EntitiesDatabase::Report(bool dropped, std::string_view key, std::optional<size_t> index,
                              std::string_view recordId, std::string_view message) {
    // With source data.json, key items, index 2 and id a1 the text reads: data.json: items[2] (id
    // 'a1'): message. The index and the id are left out when there is none.
    std::string text = _source.empty() ? std::string("Entities Database") : _source;
    text += ": ";
    text += key;
    if (index)
        text += "[" + std::to_string(*index) + "]";
    if (!recordId.empty())
        text += " (id '" + std::string(recordId) + "')";
    text += ": ";
    text += message;
    // Skipped entries and unusable arrays are logged as errors, the remaining findings as
    // warnings. Both kinds are also kept in _problems, and the text is moved there last because
    // the log calls still need it.
    if (dropped)
        Engine::Log::Error("[EntitiesDatabase] " + text);
    else
        Engine::Log::Warning("[EntitiesDatabase] " + text);
    _problems.push_back(std::move(text));
}

std::shared_ptr<IGuidReferenceableAsset<>> EntitiesDatabase::ReadEntry(const StaticDataArrayInfo& info,
                                                                       std::optional<size_t> index,
                                                                       const Engine::Json::Value& entry) {
    // Taken before the checks so that a failure such as a missing type can still name the record.
    const std::string recordId = AuthoredId(entry);
    auto fail = [&](const std::string& message) -> std::shared_ptr<IGuidReferenceableAsset<>> {
        Report(true, info.key, index, recordId, message + "; the entry is skipped");
        return nullptr;
    };
    if (entry.is_null())
        return fail("the entry is empty");
    if (!entry.is_object())
        return fail(Engine::Json::Detail::Expected("an object with \"type\" and \"_data\"", entry));
    // An unknown key only warns, and reading goes on.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "type" && it.key() != "_data" && !IsCommentKey(it.key()))
            Report(false, info.key, index, recordId, "unknown key '" + it.key() + "' is ignored");

    auto type = entry.find("type");
    if (type == entry.end())
        return fail("missing \"type\" (the data-asset class)");
    if (!type->is_string())
        return fail("\"type\": " + Engine::Json::Detail::Expected("string", *type));
    const std::string& typeName = type->get_ref<const std::string&>();
    const StaticDataAssetClass* assetClass = StaticDataRegistry::FindAssetClass(typeName);
    if (!assetClass)
        return fail("unknown data-asset class '" + typeName + "'");

    // The record type is compared by name while no record type is plugged in.
    const StaticDataRecordType* recordType = StaticDataRegistry::FindRecordType(info.key);
    const bool fits = recordType ? assetClass->recordInterface == recordType->type
                                 : assetClass->recordInterface.QualifiedName() == info.recordTypeName;
    // Without this check an asset filed under the wrong key would reach the addArray of a record
    // type it does not belong to.
    if (!fits)
        return fail("the data-asset class '" + typeName + "' holds " +
                    std::string(assetClass->recordInterface.QualifiedName()) + " records, but " +
                    std::string(info.key) + " holds " + std::string(info.recordTypeName) + " records");

    auto data = entry.find("_data");
    if (data == entry.end())
        return fail("missing \"_data\" (the record)");
    if (!data->is_object())
        return fail("\"_data\": " + Engine::Json::Detail::Expected("object", *data));
    // An empty string or a number counts as no id: 12 is refused here, while "12" passes.
    auto id = data->find("_id");
    if (id == data->end() || !id->is_string() || id->get_ref<const std::string&>().empty())
        return fail("the record has no \"_id\"");

    std::string error;
    std::vector<std::string> warnings;
    std::shared_ptr<IGuidReferenceableAsset<>> asset = assetClass->read(*data, error, warnings);
    // Warnings are reported before the result is tested, so they are not lost when the read fails.
    for (const std::string& warning : warnings)
        Report(false, info.key, index, recordId, warning);
    if (!asset)
        return fail(error);
    return asset;
}

void EntitiesDatabase::ReadDocument(const Engine::Json::Value& json) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Engine::Json::Value& value = it.value();
        if (IsCommentKey(key))
            continue;
        const StaticDataArrayInfo* info = StaticDataRegistry::FindKey(key);
        if (!info) {
            Report(false, key, std::nullopt, "", "unknown key is ignored");
            continue;
        }
        // The single key holds one entry object, not an array. Both null and an entry that fails
        // leave no content asset.
        if (info->single) {
            _contentData = value.is_null() ? nullptr : ReadEntry(*info, std::nullopt, value);
            continue;
        }
        // The pointer is used unchecked below, so _slots must have a slot for each
        // non-array-exempt key: every key the registry knows that is not single.
        Slot* slot = FindSlot(key);
        // Null makes the array absent, whereas an empty JSON array ends below as a present array
        // of size zero.
        if (value.is_null()) {
            slot->assets.reset();
            continue;
        }
        if (!value.is_array()) {
            Report(true, key, std::nullopt, "",
                   Engine::Json::Detail::Expected("array", value) + "; the array is treated as absent");
            slot->assets.reset();
            continue;
        }
        StaticDataAssetArray assets;
        assets.reserve(value.size());
        std::unordered_map<std::string, size_t> firstIndex;
        for (size_t i = 0; i < value.size(); ++i) {
            std::shared_ptr<IGuidReferenceableAsset<>> asset = ReadEntry(*info, i, value[i]);
            if (asset) {
                const std::string id = asset->id();
                // emplace keeps the earlier index when the id is already there. For ids a, b, a
                // the third entry is reported as a duplicate of index 0, yet all three stay in the
                // array.
                auto [first, isNew] = firstIndex.emplace(id, i);
                if (!isNew)
                    Report(false, key, i, id,
                           "duplicate id (first at index " + std::to_string(first->second) +
                               "); the first record is the one found");
            }
            // Failed entries are stored as null, so positions match the document: good, bad, good
            // gives three elements with null at index 1. Code that walks the array must expect
            // nulls.
            assets.push_back(std::move(asset));
        }
        slot->assets = std::move(assets);
    }
}

// Only a document that is not an object gives null. Otherwise a database is returned even if every
// entry in it was skipped.
std::shared_ptr<EntitiesDatabase> EntitiesDatabase::FromJson(const Engine::Json::Value& json, std::string source) {
    if (!json.is_object()) {
        Engine::Log::Error("[EntitiesDatabase] " + source + ": " + Engine::Json::Detail::Expected("object", json) +
                           "; nothing is loaded");
        return nullptr;
    }
    auto database = std::make_shared<EntitiesDatabase>(std::move(source));
    database->ReadDocument(json);
    return database;
}

std::shared_ptr<EntitiesDatabase> EntitiesDatabase::FromText(std::string_view text, std::string source) {
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(text);
    if (!parsed) {
        Engine::Log::Error("[EntitiesDatabase] " + source + ": " + parsed.error + "; nothing is loaded");
        return nullptr;
    }
    return FromJson(parsed.value, std::move(source));
}

// A resource without text gives null and no message from here, while FromFile logs an error when
// it cannot read.
std::shared_ptr<EntitiesDatabase> EntitiesDatabase::FromResource(std::string_view path) {
    std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text)
        return nullptr;
    return FromText(*text, std::string(path));
}

std::shared_ptr<EntitiesDatabase> EntitiesDatabase::FromFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error, Engine::Resources::MaxJsonBytes);
    if (!text) {
        Engine::Log::Error("[EntitiesDatabase] cannot read " + file.string() + ": " + error);
        return nullptr;
    }
    return FromText(*text, file.string());
}

// The parameters are taken by value because the coroutine suspends and must not depend on the
// caller's objects. The result is empty when there is no service or nothing is found, and null
// databases are filtered out, so callers can use each element directly.
Engine::Task<std::vector<std::shared_ptr<EntitiesDatabase>>> EntitiesDatabase::FromArchive(
    std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService, std::string bundleName) {
    if (!assetBundleService) {
        Engine::Log::Error("[EntitiesDatabase] no asset archive service to read '" + bundleName + "' from");
        co_return std::vector<std::shared_ptr<EntitiesDatabase>>{};
    }
    std::optional<std::vector<std::shared_ptr<EntitiesDatabase>>> found =
        co_await assetBundleService->GetAllAssetsAsync<EntitiesDatabase>(bundleName);
    if (!found)
        co_return std::vector<std::shared_ptr<EntitiesDatabase>>{};
    std::vector<std::shared_ptr<EntitiesDatabase>> databases;
    for (auto& database : *found)
        if (database)
            databases.push_back(std::move(database));
    co_return databases;
}

// --- loading -----------------------------------------------------------------

Engine::Task<void> EntitiesDatabase::AddArray(const StaticDataArrayInfo& info) {
    const std::optional<StaticDataAssetArray>& assets = Array(info.key);
    if (const StaticDataRecordType* recordType = StaticDataRegistry::FindRecordType(info.key))
        return recordType->addArray(*this, assets);
    // Nothing can be registered without the record type.
    const std::string name = _source.empty() ? std::string("the Entities Database") : _source;
    // Without a record type, an absent array warns, an empty one passes silently, and one with
    // three elements warns that 3 entries are not loaded. Null elements are included in that
    // number.
    if (!assets)
        Engine::Log::Warning("[EntitiesDatabase] The data-asset array " + std::string(info.key) + " is absent in " +
                             name + "; nothing is registered for it.");
    else if (!assets->empty())
        Engine::Log::Warning("[EntitiesDatabase] No record type is registered for " + std::string(info.key) + " (" +
                             std::string(info.recordTypeName) + "); its " + std::to_string(assets->size()) +
                             " entries in " + name + " are not loaded.");
    // A finished task lets Load wait for this array in the same way as for the others.
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> EntitiesDatabase::Load(std::shared_ptr<IStaticDataManager> manager) {
    if (!manager) {
        TicworkLog::LogException(ArgumentNullException("The Entities Database " + _source +
                                                       " was given no static-data store to load into."));
        co_return;
    }
    // Kept alive while the arrays register, should the caller let go.
    std::shared_ptr<EntitiesDatabase> self = weak_from_this().lock();
    _staticDataManager = manager;
    if (std::shared_ptr<IGuidReferenceableAsset<>> content = contentDataAsset()) {
        // The record type needs no null check, since contentDataAsset returns an asset only after
        // finding it. The content record is awaited before any array is added.
        co_await StaticDataRegistry::FindRecordType(StaticDataRegistry::ContentKey)->addSingle(*manager, content);
    } else if (_contentData) {
        Engine::Log::Warning("[EntitiesDatabase] " + _source +
                             ": the content asset holds no content record; the database is loaded as a global one.");
    }
    // Each array is registered before the next starts: this order decides
    // which record a shared key keeps.
    std::vector<Engine::Task<void>> adds;
    for (const StaticDataArrayInfo& info : StaticDataRegistry::ArraysInRegistrationOrder())
        adds.push_back(AddArray(info));
    // Load completes only once the tasks of all arrays have, so whoever awaits it can then rely on
    // registration having run its course.
    co_await Engine::WhenAll(std::move(adds));
}

} // namespace Ticwork
