/*
 * Packs the archives of a data folder into a scratch folder, opens them with the game's loader and
 * compares what the records name with what the archives, databases, texts and resources hold.
 * Check builds one Checker and runs it once. Its steps share state and depend on their order:
 * packing fills the archive list, then the texts and databases are read, and the record checks
 * look things up in all of these. Findings are collected as faults instead of thrown, so one does
 * not hide the next; a failed bake or pack is what ends a run early. Meanwhile the engine's
 * resource root points at the checked folder.
 */
#include "tests/game/PackCheck.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "assets/AssetBundleLoader.h"
#include "assets/CindervaleImageService.h"
#include "assets/ObjectImageMap.h"
#include "economy/ICharacter.h"
#include "economy/IProducerData.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/assets/Archive.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/assets/AtlasBaker.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/text/Localization.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CurrencyAssetData.h"
#include "gameplay/UnitInstanceBase.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/StaticDataRegistry.h"
#include "kernel/GameplayConfig.h"
#include "kernel/KernelServicesTestSupport.h"
#include "progression/events/IEventContent.h"
#include "progression/rewards/GachaReward.h"
#include "stage/AttractionData.h"
#include "stage/AttractionInstance.h"
#include "stage/CindervaleLevelData.h"
#include "stage/DragonData.h"
#include "stage/EventMap.h"
#include "stage/GachaChestInstance.h"
#include "stage/VisitorRecords.h"
#include "ui/core/UIService.h"

namespace PackCheck {

// An empty id keeps its place between the colons: a failed pack reads "Archives: : does not pack:
// ...".
std::string Fault::Text() const { return file + ": " + id + ": " + problem; }

namespace {

namespace fs = std::filesystem;
using Brasswick::Core::AssetType;
using Brasswick::Core::AssetBundles::LoadedBundle;
using Cindervale::AttractionData;
using Cindervale::DragonData;
using Json = Engine::Json::Value;

// Points the resources at the checked folder while the check runs and puts the data root back
// afterwards, the engine's caches emptied both times: nothing read from either folder outlives
// the check.
class DataRootScope {
public:
    // The old root is saved in the initializer, before SetRoot replaces it; read any later, the
    // destructor would put the checked folder back.
    explicit DataRootScope(const fs::path& dataFolder) : _previous(Engine::Resources::DataRoot()) {
        ClearCaches();
        Engine::Resources::SetRoot(dataFolder);
    }
    ~DataRootScope() {
        ClearCaches();
        Engine::Resources::SetRoot(_previous);
    }
    // A copy would put the old root back when it dies, in the middle of the check that the
    // original still covers.
    DataRootScope(const DataRootScope&) = delete;
    DataRootScope& operator=(const DataRootScope&) = delete;

private:
    // All three go together: a template or data asset left in its own cache would still carry
    // content read under the other root.
    static void ClearCaches() {
        Engine::Template::ClearCache();
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
    }
    fs::path _previous;
};

// A folder of its own under the temporary folder, removed with it.
class ScratchFolder {
public:
    // The process id separates test processes that run at once, the counter separates folders
    // within one process: the second folder of process 4711 ends in "-4711-1". Emptying the path
    // first removes what an earlier process with the same id may have left, so that no stale
    // archive gets into the check.
    ScratchFolder() {
        static std::atomic<int> count{0};
        _path = fs::temp_directory_path() /
                ("cindervale-pack-check-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    // Uses the overload that reports through an error code, since an exception leaving a
    // destructor would end the program.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// An opened archive under its manifest name. The name may contain a slash, as those starting with
// an image definition do, and lookups compare it whole.
struct Packed {
    std::string name;
    std::shared_ptr<LoadedBundle> bundle;

    Engine::Archive& archive() const { return bundle->Source(); }
    // The path shown in faults: the entry "x.json" of the archive "hd/a" becomes
    // "Archives/hd/a/x.json". It names a place for the reader and is not opened.
    std::string File(const Engine::Archive::Asset& asset) const { return "Archives/" + name + "/" + asset.entry; }
    // The kind has to match as well as the name: a data asset called "nest" does not answer a
    // request for the template "nest".
    bool Holds(const std::string& asset, const char* kind) const {
        const Engine::Archive::Asset* found = bundle->Source().FindAsset(asset);
        return found != nullptr && found->kind == kind;
    }
};

// A game record of an archive, built by the game's loader.
template <class T> struct Record {
    // Points into the checker's archive list, so a record is valid only until that list changes or
    // is cleared.
    const Packed* archive = nullptr;
    std::string file;
    std::shared_ptr<T> data;
};

// A static-data record of a database, and the database file that holds it.
struct StaticRecord {
    std::shared_ptr<Ticwork::IStaticData> data;
    std::string file;
};
using StaticIndex = std::map<std::string, StaticRecord>;

// The databases one content is validated with. The archive is null and the file empty when the
// folder has global databases but no content, so a user of either has to allow for that.
struct ContentDatabases {
    const Packed* archive = nullptr;
    std::string file;
    // The global databases, then the content's: the order the game loads them in.
    std::vector<std::shared_ptr<const Ticwork::EntitiesDatabase>> databases;

    // The records of one array over every database, the first of an id kept.
    StaticIndex Index(std::string_view key) const {
        // Databases are visited in load order, so a global record wins over a content record of
        // the same id, and the index keeps the global record's file for the fault text.
        StaticIndex index;
        for (const auto& database : databases) {
            const auto& assets = database->Array(key);
            // A database need not have the array; it then adds nothing to the index.
            if (!assets) continue;
            for (const auto& asset : *assets) {
                // Null entries, assets without a registered class and classes that give no record
                // are left out. The checks therefore see such a record just as they see an absent
                // one.
                const Ticwork::StaticDataAssetClass* assetClass =
                    asset ? Ticwork::StaticDataRegistry::FindAssetClassOf(*asset) : nullptr;
                std::shared_ptr<Ticwork::IStaticData> record = assetClass ? assetClass->record(*asset) : nullptr;
                // try_emplace leaves an existing entry alone, which is what makes the first
                // database win; an assignment would let the last one win.
                if (record) index.try_emplace(record->id(), StaticRecord{record, database->source()});
            }
        }
        return index;
    }
};

// Two ids give "[a, b]", an empty list gives "[]", so a fault can show that a list is empty.
std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
    return "[" + text + "]";
}

// Calls `visit(key, value)` for every string of the document, with the key of the object member
// (or array) it stands in, and `reference(path)` for every {"asset": path}.
void Walk(const Json& json, const std::string& key,
          const std::function<void(const std::string&, const std::string&)>& visit,
          const std::function<void(const std::string&)>& reference) {
    if (json.is_object()) {
        // Only an object whose single member is a string called "asset" is a reference. With a
        // second member beside it, the object is walked like any other and the string reaches
        // `visit` under the key "asset".
        if (json.size() == 1 && json.contains("asset") && json["asset"].is_string()) {
            reference(json["asset"].get<std::string>());
            // Stops here so that the path is not also offered to `visit` as a text.
            return;
        }
        for (const auto& [member, value] : json.items()) Walk(value, member, visit, reference);
    } else if (json.is_array()) {
        // Elements take the key of their array: both strings of "LocTagSequence": ["a", "b"] are
        // visited as "LocTagSequence", which lets NamesTerm recognize them.
        for (const auto& value : json) Walk(value, key, visit, reference);
    } else if (json.is_string()) {
        visit(key, json.get<std::string>());
    }
}

// Whether a string is a term the record names: the values of term fields and every "TXT_" key.
bool NamesTerm(const std::string& key, const std::string& value) {
    // An unset term field is not a reference to a term; whether a name is compulsory is decided by
    // the nest and dragon checks.
    if (value.empty()) return false;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It applies under any key.
    if (value.rfind("TXT_", 0) == 0) return true;
    // The length is compared first, because for a key shorter than the ending the subtraction
    // would wrap around to a huge position.
    const auto endsWith = [&](std::string_view end) {
        return key.size() >= end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
    };
    static const std::set<std::string, std::less<>> textFields = {"LocTagSequence", "_title", "_description",
                                                                  "_displayName", "_buttonName"};
    // "NameLocId" counts through its ending, whereas the names in the set have to match whole.
    return endsWith("LocId") || textFields.count(key) != 0;
}

// Serves a single Run: the steps append to the contents and faults without emptying them first.
class Checker {
public:
    Checker(fs::path dataFolder, std::optional<fs::path> artFolder)
        : _data(std::move(dataFolder)), _art(std::move(artFolder)) {}

    std::vector<Fault> Run() {
        // Declared before the scratch folder and so destroyed after it, on the early return as
        // well: the packed files go first, then the old data root comes back.
        DataRootScope root(_data);
        ScratchFolder packed;
        // Without packed archives the later checks would report everything as absent, so the run
        // ends with the one fault that explains it.
        if (!Pack(packed.path())) return Sorted();
        // Has to come before the assets are built, since that step already looks up English texts.
        _texts.LoadFromFolder(_data / "Localization");
        BuildEveryAsset();
        // Fills the contents that the database, nest, chest and day gate checks loop over; earlier
        // than this those loops would find nothing to do.
        ReadDatabases();
        CheckDatabases();
        for (const ContentDatabases& content : _contents) CheckNestsAndDragons(content);
        CheckChestsAndLevels();
        CheckImageRecords();
        CheckResourceSprites();
        CheckDayGates();
        // Built objects go before the archives they were made from.
        _archives.clear();
        // Faults are plain strings, so they outlast the archives just released and the scratch
        // folder about to be removed.
        return Sorted();
    }

private:
    // Keeps a fault equal to an earlier one out of the list. Several checks rely on this: each
    // sprite lookup asks for its atlas again and would otherwise repeat the same missing atlas for
    // every sprite.
    void Add(std::string file, std::string id, std::string problem) {
        Fault fault{std::move(file), std::move(id), std::move(problem)};
        if (std::find(_faults.begin(), _faults.end(), fault) == _faults.end()) _faults.push_back(std::move(fault));
    }

    std::vector<Fault> Sorted() {
        // Orders by file, then id, then problem, so the report does not depend on the order in
        // which the checks ran.
        std::sort(_faults.begin(), _faults.end(), [](const Fault& a, const Fault& b) {
            return std::tie(a.file, a.id, a.problem) < std::tie(b.file, b.id, b.problem);
        });
        return _faults;
    }

    // The archives as the pack tool packs them, opened as the game opens them.
    // With art, the archives the build packs: baked with the art first.
    bool Pack(const fs::path& output) {
        std::string error;
        // Starts as the data folder's own archives; with art it is redirected to a baked copy in
        // the scratch folder, beside the "packed" output.
        fs::path sources = _data / "Archives";
        if (_art) {
            sources = output / "baked";
            if (!Engine::AtlasBaker::Bake(_data / "Archives", *_art, sources, &error)) {
                // Packing the unbaked sources instead would check archives other than those asked
                // for, so a failed bake ends the run.
                Add("Archives", "", "does not bake with the art: " + error);
                return false;
            }
        }
        std::optional<Engine::ArchiveManifest> manifest =
            Engine::ArchivePacker::Pack(sources, output / "packed", &error);
        if (!manifest) {
            Add("Archives", "", "does not pack: " + error);
            return false;
        }
        // An archive that does not open costs one fault and is left out, while the others are
        // still checked. Pack then still returns true, and records that need something from that
        // archive add faults of their own.
        for (const Engine::ArchiveManifest::Entry& entry : manifest->Entries()) {
            std::shared_ptr<Engine::Archive> archive =
                Engine::Archive::Open((output / "packed" / entry.name).string(), &error);
            if (!archive) {
                Add("Archives/" + entry.name, entry.name, "does not open once packed: " + error);
                continue;
            }
            // The one place where the list grows. Records and contents keep pointers to its
            // elements, which a later push_back could leave dangling.
            _archives.push_back({entry.name, std::make_shared<LoadedBundle>(std::move(archive))});
        }
        return true;
    }

    // Gives null for an unknown name; callers turn that into a fault in their own words.
    const Packed* Archive(std::string_view name) const {
        for (const Packed& packed : _archives)
            if (packed.name == name) return &packed;
        return nullptr;
    }

    // Builds the records of type T from one archive, or from all of them when `only` is null. A
    // caller whose archive lookup may have failed has to test for null itself, or it gets the
    // records of every archive.
    template <class T> std::vector<Record<T>> Records(const Packed* only = nullptr) const {
        std::vector<Record<T>> records;
        for (const Packed& packed : _archives) {
            if (only != nullptr && &packed != only) continue;
            // The cast to T rests on Get having been asked for T. An asset for which Get gives
            // nothing is passed over silently, because loading faults are gathered in
            // BuildEveryAsset.
            for (const Engine::Archive::Asset& asset : packed.archive().Assets())
                if (asset.kind == "data")
                    if (auto object = packed.bundle->Get(asset.name, AssetType::Of<T>()))
                        records.push_back({&packed, packed.File(asset), std::static_pointer_cast<T>(object)});
        }
        return records;
    }

    // Gives nothing when the entry cannot be read or is not JSON, and records the fault itself, so
    // callers just skip the asset. The same asset may be parsed in two steps; Add drops the
    // repeated fault.
    std::optional<Json> Parse(const Packed& packed, const Engine::Archive::Asset& asset) {
        std::string error;
        std::optional<std::string> text = packed.archive().ReadBytes(asset.entry, &error);
        // The false argument turns parse exceptions off: broken text comes back as a discarded
        // value, which is tested next. The error text is filled by the read, so it is appended
        // only when there is one.
        Json json = text ? Json::parse(*text, nullptr, false) : Json();
        if (!text || json.is_discarded()) {
            Add(packed.File(asset), asset.name, "is not readable JSON" + (error.empty() ? "" : ": " + error));
            return std::nullopt;
        }
        return json;
    }

    // A term that exists with an empty English text counts as absent, since it would show nothing
    // on screen.
    bool HasTerm(const std::string& term) const {
        const std::optional<std::string> english = _texts.TryTranslate(term, "en");
        return english && !english->empty();
    }

    // Every asset built by the game's loader (a data asset with the references it names, a
    // template with its components, an atlas with its sprites); the assets' references and
    // terms looked up one by one, so that a fault names what is missing.
    void BuildEveryAsset() {
        // What the loader says goes to the faults, not to the test's output.
        ::KernelServicesTest::LogRecorder log;
        for (const Packed& packed : _archives) {
            for (const Engine::Archive::Asset& asset : packed.archive().Assets()) {
                // The manifest kind is neither parsed nor built here.
                if (asset.kind == "manifest") continue;
                const std::string file = packed.File(asset);
                // Set once a fault has named a missing reference of this asset. The loader's own
                // errors about the asset are then left out, as they would mostly repeat that cause
                // in vaguer words.
                bool named = false;
                // Only these two kinds are walked as JSON; the others are just loaded below.
                if (asset.kind == "data" || asset.kind == "template")
                    if (std::optional<Json> json = Parse(packed, asset)) {
                        Walk(
                            *json, "",
                            [&](const std::string& key, const std::string& value) {
                                if (NamesTerm(key, value) && !HasTerm(value))
                                    Add(file, value, "names the term " + value + ", which has no English text");
                            },
                            [&](const std::string& path) {
                                // A reference is met by a data asset of the same archive or by the
                                // resources. An asset that exists only in another archive does not
                                // count.
                                if (packed.Holds(path, "data") || Engine::Resources::Exists(path)) return;
                                named = true;
                                Add(file, path,
                                    "names the asset " + path + ", which neither its archive nor the resources hold");
                            });
                    }
                // Emptied before each load so that the lines read afterwards belong to this asset
                // and not to the one before.
                log.Clear();
                // The result is dropped: the call is made for the log lines it leaves behind.
                packed.bundle->Get(asset.name, AssetType{});
                for (const auto& line : log.Lines())
                    if (!named &&
                        (line.level == Engine::LogLevel::Error || line.level == Engine::LogLevel::Exception)) {
                        // The first error stands for the asset; further lines often follow from
                        // it. Warnings do not count as faults.
                        Add(file, asset.name, "does not load: " + line.text);
                        break;
                    }
            }
        }
    }

    // Sorts the databases into global ones and contents, then builds one set for each content.
    // Both lists are completed first, because a content's archive may come before the archive of a
    // global database.
    void ReadDatabases() {
        std::vector<std::shared_ptr<const Ticwork::EntitiesDatabase>> globals;
        struct Content {
            const Packed* archive;
            std::string file;
            std::shared_ptr<const Ticwork::EntitiesDatabase> database;
        };
        std::vector<Content> contents;
        for (const Packed& packed : _archives)
            for (const Engine::Archive::Asset& asset : packed.archive().Assets()) {
                if (asset.kind != "data") continue;
                std::optional<Json> json = Parse(packed, asset);
                // The object test has to come before value(), which throws on any other kind of
                // JSON. Unreadable assets are passed over without a new fault, as Parse has
                // already added one.
                if (!json || !json->is_object() || json->value("type", "") != "EntitiesDatabase") continue;
                const std::string file = packed.File(asset);
                // Without a "database" member FromJson is given a null value, and whatever it
                // refuses is reported below.
                std::shared_ptr<const Ticwork::EntitiesDatabase> database =
                    Ticwork::EntitiesDatabase::FromJson(json->value("database", Json()), file);
                if (!database) {
                    Add(file, asset.name, "is no database");
                    continue;
                }
                // What tells the two apart is the content data asset: a database that names one
                // belongs to a content, the rest are global.
                if (database->contentDataAsset())
                    contents.push_back({&packed, file, database});
                else
                    globals.push_back(database);
            }
        // With the globals g1, g2 and the contents c1, c2 the sets are [g1, g2, c1] and [g1, g2,
        // c2]. The content's own database is always the last, which CheckDayGates uses, and two
        // contents never see each other's records.
        for (const Content& content : contents) {
            ContentDatabases read{content.archive, content.file, globals};
            read.databases.push_back(content.database);
            _contents.push_back(std::move(read));
        }
        // Global databases without a content are still validated, as one set with no archive. With
        // no databases at all the list stays empty.
        if (_contents.empty() && !globals.empty()) _contents.push_back({nullptr, "", globals});
    }

    void CheckDatabases() {
        // The globals are validated again with each content, because a reference may be met only
        // by the whole set. Their own faults come up each time and are kept once by Add.
        for (const ContentDatabases& content : _contents) {
            const Ticwork::EntitiesDatabaseValidator validator(content.databases);
            for (const Ticwork::DanglingReference& reference : validator.FindDanglingReferences())
                Add(reference.record.source, reference.record.recordId,
                    reference.field + " names '" + reference.id + "', which is no " + reference.expected);
            for (const Ticwork::HiddenRecord& hidden : validator.FindHiddenRecords())
                Add(hidden.record.source, hidden.record.recordId,
                    "is hidden by " + hidden.keptRecord.Text() + " under " + hidden.typeName);
            for (const Ticwork::EqualPriorityCategories& equal : validator.FindEqualPriorityCategories())
                Add(equal.record.source, equal.record.recordId,
                    "has the priority " + std::to_string(equal.priority) + " of " + equal.sameAs.Text() +
                        ": their records apply in the byte order of their ids");
            // Problems noted while a database was read concern the file as a whole, so they carry
            // no record id.
            for (const auto& database : content.databases)
                for (const std::string& problem : database->problems()) Add(database->source(), "", problem);
        }
    }

    // The atlas of an image definition ("hd", "ld"); none, reported once, when it is missing.
    std::shared_ptr<Engine::SpriteAtlas> Atlas(const std::string& definition, const std::string& name) {
        // The definition is the first part of the archive name: "hd" leads to an archive called
        // "hd/...".
        const std::string archiveName = definition + "/" + Brasswick::Core::ImageService::bundled_atlases;
        const Packed* packed = Archive(archiveName);
        // A missing archive and a missing atlas inside it both end as null and give the same
        // fault, so callers test the returned pointer and add nothing about the atlas.
        std::shared_ptr<void> atlas =
            packed ? packed->bundle->Get(name, AssetType::Of<Engine::SpriteAtlas>()) : nullptr;
        if (!atlas)
            Add("Archives/" + archiveName, name, "is missing: the " + definition + " images have no such atlas");
        return std::static_pointer_cast<Engine::SpriteAtlas>(atlas);
    }

    static std::vector<std::string> Definitions() {
        return {Brasswick::Core::ImageService::hightDefinitionSuffix,
                Brasswick::Core::ImageService::lowDefinitionSuffix};
    }

    // A sprite of the named atlas, or of any atlas of the definition when `atlas` is empty.
    void NeedSprite(const std::string& file, const std::string& sprite, const std::string& atlas = {}) {
        // An empty name means that no sprite is set, which is allowed here.
        if (sprite.empty()) return;
        static const char* const every[] = {Brasswick::Core::ImageService::kIconsUIAtlasName,
                                            Cindervale::CindervaleImageService::kAttractionsUIAtlasName,
                                            Cindervale::CindervaleImageService::kDragonsUIAtlasName};
        // The sprite has to be found in each definition separately: one that is in "hd" but not in
        // "ld" gives a fault for "ld".
        for (const std::string& definition : Definitions()) {
            std::vector<std::string> atlases = atlas.empty()
                                                   ? std::vector<std::string>(std::begin(every), std::end(every))
                                                   : std::vector<std::string>{atlas};
            bool found = false;
            std::string withoutArt;
            // The loop goes on after a match so that Atlas is asked for each name and reports any
            // that is missing, but once the sprite is found no other sheet is searched.
            for (const std::string& name : atlases)
                if (auto sheet = Atlas(definition, name); sheet && !found && sheet->FindSprite(sprite) != nullptr) {
                    found = true;
                    // Tested only when the check was given art. The sprite's entry exists then,
                    // but its atlas has no texture, which gets a fault of its own instead of "does
                    // not hold".
                    if (_art && sheet->texturePath().empty()) withoutArt = name;
                }
            if (!found)
                Add(file, sprite,
                    "names the sprite " + sprite + ", which " +
                        (atlas.empty() ? "no " + definition + " atlas holds"
                                       : "the " + definition + " atlas " + atlas + " does not hold"));
            else if (!withoutArt.empty())
                Add(file, sprite,
                    "names the sprite " + sprite + ", which has no art: the art has no folder for the " + definition +
                        " atlas " + withoutArt);
        }
    }

    // An archive that is not there and an archive without the template give the same fault; the
    // kind is compared too, so a data asset of that name is not enough.
    void NeedTemplate(const std::string& file, const std::string& name, const char* archive) {
        const Packed* packed = Archive(archive);
        if (!packed || !packed->Holds(name, "template"))
            Add(file, name, "names the template " + name + ", which the archive " + archive + " does not hold");
    }

    void CheckNestsAndDragons(const ContentDatabases& content) {
        // A set of global databases alone has no archive, and so no nests or dragons to compare
        // with it.
        if (content.archive == nullptr) return;
        // Indexed once per content, since each dragon and nest below looks several ids up.
        const StaticIndex generators = content.Index("_generatorData");
        const StaticIndex characters = content.Index("_characterData");
        const StaticIndex cards = content.Index("_upgradeableCurrencyData");
        // Limited to the content's own archive: a nest that lists a dragon of another content is
        // reported as listing one without a record.
        const std::vector<Record<AttractionData>> nests = Records<AttractionData>(content.archive);
        const std::vector<Record<DragonData>> dragons = Records<DragonData>(content.archive);

        // Both maps point into `dragons`, which therefore must not change for the rest of the
        // method. emplace keeps the first dragon of an id or number and reports the later ones.
        std::map<std::string, const Record<DragonData>*> dragonById;
        std::map<int32_t, const Record<DragonData>*> dragonByNumber;
        for (const Record<DragonData>& dragon : dragons) {
            const DragonData& data = *dragon.data;
            if (auto [kept, isNew] = dragonById.emplace(data.MetadataId, &dragon); !isNew)
                Add(dragon.file, data.MetadataId,
                    "has the id of the dragon in " + kept->second->file + ", which the content keeps");
            if (!data.ModelData) {
                Add(dragon.file, data.MetadataId, "has no model");
                // The checks that follow read the model. The dragon stays in dragonById, so nests
                // that list it are not blamed as well.
                continue;
            }
            if (auto [kept, isNew] = dragonByNumber.emplace(data.ModelData->DragonIndex, &dragon); !isNew)
                Add(dragon.file, data.MetadataId,
                    "has the number " + data.IndexAsString() + " of " + kept->second->data->MetadataId +
                        ": the two share every image and animation");
            if (data.ModelData->NameLocId.empty()) Add(dragon.file, data.MetadataId, "has no name term");
            NeedTemplate(dragon.file, data.ModelData->TemplateName,
                         Brasswick::Core::Objects::UnitInstanceBase::ModelBundleName);
            for (const std::string& sprite :
                 {data.HeadShotName(), data.PortraitName(), data.OutlinePortraitName(), data.StonePortraitName()})
                NeedSprite(dragon.file, sprite, Cindervale::CindervaleImageService::kDragonsUIAtlasName);
            // The animations are separate archives, one for each definition; here only their
            // presence is checked.
            for (const std::string& definition : Definitions())
                if (!Archive(definition + "/" + data.AnimationBundleName()))
                    Add(dragon.file, data.MetadataId,
                        "has no animation archive " + definition + "/" + data.AnimationBundleName());
            if (!cards.count(data.CurrencyId()))
                Add(dragon.file, data.MetadataId, "has no card: the databases hold no card " + data.CurrencyId());
            auto character = characters.find(data.MetadataId);
            // A record of that id which is no character gives null in the cast and is reported
            // just like an absent one.
            auto characterData = character == characters.end()
                                     ? nullptr
                                     : std::dynamic_pointer_cast<Ticwork::ICharacterData>(character->second.data);
            if (!characterData) {
                Add(dragon.file, data.MetadataId, "has no character record in the databases");
            } else {
                const auto& ids = characterData->associatedUpgradeableCurrencyIds();
                // The link is checked from the character's side too: the card may exist in the
                // databases and still not be named by the character that should use it.
                if (std::find(ids.begin(), ids.end(), data.CurrencyId()) == ids.end())
                    Add(character->second.file, data.MetadataId,
                        "does not name its dragon's card " + data.CurrencyId());
            }
        }

        // Remembers the first nest to list each dragon. After the loop, a regular dragon that is
        // not in this map is one that no nest lists.
        std::map<std::string, const Record<AttractionData>*> nestOfDragon;
        for (const Record<AttractionData>& nest : nests) {
            const AttractionData& data = *nest.data;
            const std::string& id = data.MetadataId;
            if (data.AssociatedDragons.empty()) Add(nest.file, id, "lists no dragon: it stands empty on its days");
            // Only the model's own checks are skipped; the card, the dragons and the generator are
            // looked up by id and still checked.
            if (!data.ModelData) {
                Add(nest.file, id, "has no model");
            } else {
                if (data.ModelData->NameLocId.empty()) Add(nest.file, id, "has no name term");
                NeedTemplate(nest.file, data.ModelData->TemplateName, Cindervale::AttractionInstance::kModelBundleName);
                NeedSprite(nest.file, data.ModelData->PortraitName,
                           Cindervale::CindervaleImageService::kAttractionsUIAtlasName);
                NeedSprite(nest.file, data.ModelData->IconName,
                           Cindervale::CindervaleImageService::kAttractionsUIAtlasName);
            }
            if (!cards.count(data.CurrencyId()))
                Add(nest.file, id, "has no card: the databases hold no card " + data.CurrencyId());
            // Collects the cards of the listed dragons that have a record, for the comparison with
            // the generator. A dragon without a record is reported once and adds no card.
            std::vector<std::string> dragonCards;
            for (const std::string& dragonId : data.AssociatedDragons) {
                auto dragon = dragonById.find(dragonId);
                if (dragon == dragonById.end()) {
                    Add(nest.file, id, "lists the dragon " + dragonId + ", which has no record in its archive");
                    continue;
                }
                dragonCards.push_back(dragon->second->data->CurrencyId());
                if (dragon->second->data->AttractionType != AttractionData::eAttractionType::Regular)
                    Add(nest.file, id,
                        "lists the dragon " + dragonId + ", whose AttractionType " +
                            std::to_string(static_cast<int32_t>(dragon->second->data->AttractionType)) +
                            " is not Regular: nests hold regular dragons");
                // A dragon listed twice by the same nest is reported too, with the nest's own file
                // as the first.
                if (auto [first, isNew] = nestOfDragon.emplace(dragonId, &nest); !isNew)
                    Add(nest.file, id,
                        "lists the dragon " + dragonId + ", which " + first->second->file +
                            " lists first: a dragon lives in the first nest that lists it only");
            }
            // The generator record shares the nest's id; there is no separate field that links the
            // two.
            auto generator = generators.find(id);
            auto generatorData = generator == generators.end()
                                     ? nullptr
                                     : std::dynamic_pointer_cast<Ticwork::IBaseCollectorData>(generator->second.data);
            if (!generatorData) {
                Add(nest.file, id, "has no generator record in the databases");
                // The comparisons below need the generator's lists, so without them the nest is
                // finished here.
                continue;
            }
            // Compares the two lists element by element, so the order counts: [a, b] against [b,
            // a] is a fault.
            if (generatorData->associatedCharacterIds() != data.AssociatedDragons)
                Add(generator->second.file, id,
                    "names the characters " + Joined(generatorData->associatedCharacterIds()) + ", its nest (" +
                        nest.file + ") the dragons " + Joined(data.AssociatedDragons));
            // The nest's own card joins those of its dragons, ahead of them. Each has to be named
            // by the generator, but here neither the order nor extra cards in the generator
            // matter.
            dragonCards.insert(dragonCards.begin(), data.CurrencyId());
            const auto& currencies = generatorData->associatedUpgradeableCurrencyIds();
            for (const std::string& card : dragonCards)
                if (std::find(currencies.begin(), currencies.end(), card) == currencies.end())
                    Add(generator->second.file, id, "does not name the card " + card + " of its nest or its dragons");
        }
        // Runs after all nests have been read, since any of them may list the dragon. Dragons of
        // other attraction types are not expected in a nest and are passed over.
        for (const Record<DragonData>& dragon : dragons)
            if (dragon.data->AttractionType == AttractionData::eAttractionType::Regular &&
                !nestOfDragon.count(dragon.data->MetadataId))
                Add(dragon.file, dragon.data->MetadataId,
                    "is a nest dragon that no nest lists: it never comes on stage");
    }

    void CheckChestsAndLevels() {
        for (const Record<Cindervale::GachaChestData>& chest : Records<Cindervale::GachaChestData>()) {
            NeedTemplate(chest.file, chest.data->ChestTemplateName, Cindervale::GachaChestInstance::ChestBundle);
            // No atlas is given, so a match in any of the atlases will do.
            NeedSprite(chest.file, chest.data->ChestIconName);
            for (const ContentDatabases& content : _contents) {
                // A chest is compared with the databases of its own archive; one in an archive
                // without a content gets no reward check.
                if (content.archive != chest.archive) continue;
                const StaticIndex rewards = content.Index("_rewardData");
                auto reward = rewards.find(chest.data->GUID);
                // The reward has to exist under the chest's GUID and be a gacha reward; another
                // kind of reward with that id is reported the same way.
                if (reward == rewards.end() ||
                    !std::dynamic_pointer_cast<Ticwork::IGachaRewardData>(reward->second.data))
                    Add(chest.file, chest.data->GUID, "is the chest of no gacha reward of " + content.file);
            }
        }
        // Holds bare scene names: the path "Scenes/Level1.scene" is stored as "Level1", the form
        // in which a level names it. Scenes of all archives are gathered first, because a level
        // and its scene may be in different ones.
        std::set<std::string> scenes;
        for (const Packed& packed : _archives)
            for (const std::string& path : packed.archive().ScenePaths()) scenes.insert(fs::path(path).stem().string());
        for (const Record<Cindervale::CindervaleLevelData>& level : Records<Cindervale::CindervaleLevelData>())
            if (!scenes.count(level.data->SceneName))
                Add(level.file, level.data->SceneName,
                    "names the scene " + level.data->SceneName + ", which no archive holds");
    }

    void CheckImageRecords() {
        for (const auto& currency : Records<Ticwork::Cindervale::CurrencyAssetData>())
            for (const std::string& sprite :
                 {currency.data->GameCurrencyImageName, currency.data->SoftCurrencyImageName})
                NeedSprite(currency.file, sprite);
        // Only the sprite side of each pair is checked; whether the keys name existing currencies,
        // tags or rewards is not looked at.
        for (const auto& map : Records<Cindervale::ObjectImageMap>())
            for (const auto* images : {&map.data->CurrencyImageMap, &map.data->ModifierCategoryImageMap,
                                       &map.data->TagIdImageMap, &map.data->StoreImageMap, &map.data->RewardImageMap})
                for (const auto& [key, sprite] : *images) NeedSprite(map.file, sprite);
        for (const auto& map : Records<Cindervale::EventMap>()) {
            // The default overlay is checked together with the mapped ones. Empty names are passed
            // over, and a name used twice gives one fault.
            std::vector<std::string> overlays{map.data->DefaultLoadingOverlay};
            for (const auto& [key, overlay] : map.data->LoadingOverlayMap) overlays.push_back(overlay);
            for (const std::string& overlay : overlays)
                if (!overlay.empty() &&
                    !Engine::Resources::Exists(std::string(Brasswick::UI::UIService::OverlaysFolder) + overlay))
                    Add(map.file, overlay, "names the overlay " + overlay + ", which the resources do not hold");
        }
    }

    // The plain sprite names ("_sprite": "nest_bowl") of the game's prefabs and skeletons and of the
    // archives' templates and scenes; names of an atlas tag or a loose PNG are the engine's to find.
    void CheckResourceSprites() {
        // These files are read from the data folder itself and not from the packed archives, so
        // faults show their source path.
        std::vector<fs::path> files;
        for (const char* folder : {"Resources/Prefabs", "Resources/Skeletons", "Archives"}) {
            // A data folder need not have all three; the error code keeps an absent one from
            // throwing.
            std::error_code ec;
            if (!fs::is_directory(_data / folder, ec)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(_data / folder))
                if (entry.is_regular_file() &&
                    (entry.path().extension() == ".json" || entry.path().extension() == ".scene"))
                    files.push_back(entry.path());
        }
        // Directory iteration promises no order, so the paths are sorted to make each run visit
        // them alike.
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            const auto text = Engine::Files::ReadAllText(path);
            // A file that could not be read gets an empty result, which fails the test below just
            // as broken JSON does.
            auto parsed = text ? Engine::Json::ParseLimited(*text) : Engine::Json::ParseResult{};
            if (!parsed) continue; // the packer and the archive loader report unreadable files
            // Relative to the data folder and with forward slashes, so the fault text does not
            // depend on where the folder lies.
            const std::string file = fs::relative(path, _data).generic_string();
            // A std::function, because the lambda calls itself by name and so needs a declared
            // type.
            std::function<void(const Json&)> visit = [&](const Json& value) {
                if (value.is_object()) {
                    for (auto it = value.begin(); it != value.end(); ++it) {
                        if (it.key() == "_sprite" && it->is_string()) {
                            const std::string name = it->get<std::string>();
                            // "nest_bowl" is looked up in the atlases, while a name with a slash
                            // or a colon is left alone.
                            if (name.find_first_of("/:") == std::string::npos) NeedSprite(file, name);
                        }
                        // Goes into each member, "_sprite" included, so nested objects are reached
                        // at any depth. Plain values fall through both tests and end the
                        // recursion.
                        visit(*it);
                    }
                } else if (value.is_array()) {
                    for (const Json& item : value) visit(item);
                }
            };
            visit(parsed.value);
        }
    }

    // A gate opens on the first day whose index reaches it. The days of a main content are its
    // regular days, then its end-game days in turn, the first of them counted with the last
    // regular day's index: the highest index is (regular days - 1) + (end-game days - 1).
    void CheckDayGates() {
        using Config = Brasswick::Core::GameplayConfig;
        // Pairs each name with a pointer to its field, so one loop reads all gates and the fault
        // can still name the setting. A new gate is covered by adding a row here.
        static const std::pair<const char*, int32_t Config::*> gates[] = {
            {"MinDayIndexForAdRewards", &Config::MinDayIndexForAdRewards},
            {"MinDayIndexForTrades", &Config::MinDayIndexForTrades},
            {"MinDayIndexForEvents", &Config::MinDayIndexForEvents},
            {"MinDayForGameplayActionArrows", &Config::MinDayForGameplayActionArrows},
            {"MinDayIndexForShowNews", &Config::MinDayIndexForShowNews},
            {"MinDayIndexForShowCompensations", &Config::MinDayIndexForShowCompensations},
            {"MinDayForStoreTutorial", &Config::MinDayForStoreTutorial},
            {"MinDayForSpellbooks", &Config::MinDayForSpellbooks},
            {"StageToBeginDownloadingAssetBundles", &Config::StageToBeginDownloadingAssetBundles}};
        const Packed* configs = Archive(Brasswick::Core::AssetBundleNames::config_files);
        const std::vector<Record<Config>> tunings = Records<Config>(configs);
        // Both tests are needed: with a null archive Records searches every archive and may well
        // return a configuration from elsewhere.
        if (configs == nullptr || tunings.empty()) {
            Add(std::string("Archives/") + Brasswick::Core::AssetBundleNames::config_files, "GameplayConfig",
                "is missing: the game keeps its built-in tuning");
            return;
        }
        for (const ContentDatabases& content : _contents) {
            // The last database of a set is the content's own. In a set of globals alone the last
            // one has no content asset, so the content is skipped below. Sets are never empty,
            // which back() requires.
            const auto asset = content.databases.back()->contentDataAsset();
            const Ticwork::StaticDataAssetClass* assetClass =
                asset ? Ticwork::StaticDataRegistry::FindAssetClassOf(*asset) : nullptr;
            auto main = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContentData>(
                assetClass ? assetClass->record(*asset) : nullptr);
            // Event worlds open every gate.
            if (!main || std::dynamic_pointer_cast<Ticwork::IEventContentData>(main)) continue;
            const int32_t regular = static_cast<int32_t>(main->stageIds().size());
            const int32_t endGame = static_cast<int32_t>(main->endGameStageIds().size());
            // With 5 regular and 3 end-game days the last index is 4 + 2 = 6: a gate at 6 opens,
            // one at 7 is reported. With no end-game days it is 4. The max keeps an empty list
            // from subtracting a day.
            const int32_t last = std::max(regular - 1, 0) + std::max(endGame - 1, 0);
            // Each configuration record is compared with each main content, so a gate that suits a
            // long content is still reported for a shorter one.
            for (const Record<Config>& tuning : tunings)
                for (const auto& [name, field] : gates)
                    if ((*tuning.data).*field > last)
                        Add(tuning.file, name,
                            "opens on day index " + std::to_string((*tuning.data).*field) + ", which " + main->id() +
                                " never reaches: its " + std::to_string(regular) + " days and " +
                                std::to_string(endGame) + " end-game days in turn end at index " +
                                std::to_string(last));
        }
    }

    fs::path _data;
    std::optional<fs::path> _art;
    // Loaded once in Run and read by HasTerm, which asks for English only.
    Engine::LocalizationManager _texts;
    std::vector<Packed> _archives;
    // One entry for each content, or a single one without an archive. The entries point into the
    // archive list and are not to be followed once Run has cleared it.
    std::vector<ContentDatabases> _contents;
    std::vector<Fault> _faults;
};

} // namespace

// Each call starts with a new Checker, so no fault or archive carries over from an earlier one.
// Without an art folder the baking step and the test for missing art are left out.
std::vector<Fault> Check(const std::filesystem::path& dataFolder, const std::optional<std::filesystem::path>& artFolder) {
    return Checker(dataFolder, artFolder).Run();
}

} // namespace PackCheck
