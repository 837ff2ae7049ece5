/*
 * Rebuilds in memory which record each lookup would find, then derives reports from that picture.
 * The constructor walks the databases once and passes each entry to Place, which fills the list of
 * placed records, the per-type id maps and the list of hidden records. After that nothing changes:
 * the Find functions read this state, and Report joins their results into text lines. Everything
 * depends on the order of the databases handed in, because the first record to take an id under a
 * type keeps it.
 */
#include "idle/EntitiesDatabaseValidator.h"

#include <map>
#include <utility>

#include "economy/IModifier.h"

namespace Ticwork {

// Builds the prefix shared by all report lines. An empty source falls back to a generic name, and
// the index is left out for the content key, which holds a single asset rather than an array.
std::string StaticDataLocation::Text() const {
    std::string text = source.empty() ? std::string("Entities Database") : source;
    text += ": " + key;
    if (key != StaticDataRegistry::ContentKey)
        text += "[" + std::to_string(index) + "]";
    text += " (id '" + recordId + "')";
    return text;
}

std::string DanglingReference::Text() const {
    return record.Text() + ": " + field + " names '" + id + "', which is no " + expected;
}

std::string HiddenRecord::Text() const {
    return record.Text() + " is hidden by " + keptRecord.Text() + " under " + typeName +
           ": only the first record of an id is found";
}

std::string EqualPriorityCategories::Text() const {
    return record.Text() + " has priority " + std::to_string(priority) + " like " + sameAs.Text() + ", both " + kind +
           ": their records apply in the byte order of their ids";
}

EntitiesDatabaseValidator::EntitiesDatabaseValidator(std::vector<std::shared_ptr<const EntitiesDatabase>> databases)
    : _databases(std::move(databases)) {
    // Null databases are tolerated here and again in Report. Swapping the order of two databases
    // can change which record counts as hidden and which one answers a reference.
    for (const auto& database : _databases) {
        if (!database)
            continue;
        if (auto content = database->contentDataAsset())
            Place(*database, std::string(StaticDataRegistry::ContentKey), 0, content,
                  *StaticDataRegistry::FindRecordType(StaticDataRegistry::ContentKey));
        for (const StaticDataArrayInfo& info : StaticDataRegistry::ArraysInRegistrationOrder()) {
            const StaticDataRecordType* recordType = StaticDataRegistry::FindRecordType(info.key);
            const std::optional<StaticDataAssetArray>& assets = database->Array(info.key);
            // An array that is absent, as opposed to empty, places nothing.
            if (!recordType || !assets)
                continue;
            for (size_t i = 0; i < assets->size(); ++i)
                Place(*database, std::string(info.key), i, (*assets)[i], *recordType);
        }
    }
}

void EntitiesDatabaseValidator::Place(const EntitiesDatabase& database, const std::string& key, size_t index,
                                      const std::shared_ptr<IGuidReferenceableAsset<>>& asset,
                                      const StaticDataRecordType& recordType) {
    // Entries the load skips (empty, foreign) were reported when the database was read.
    if (!asset || !recordType.holds(*asset))
        return;
    const StaticDataAssetClass* assetClass = StaticDataRegistry::FindAssetClassOf(*asset);
    std::shared_ptr<IStaticData> record = assetClass ? assetClass->record(*asset) : nullptr;
    // From here on, every placed entry has a non-null record and asset, so the later passes
    // dereference both without testing them.
    if (!record)
        return;
    const size_t placed = _placed.size();
    _placed.push_back({{database.source(), key, index, record->id()}, record, asset, recordType.type});

    // A record is entered under its own registered type and under each interface of that type, so
    // a reference typed by an interface can find it too.
    std::vector<Engine::TypeId> keys{recordType.type};
    const auto& interfaces = Engine::Types::Interfaces(recordType.type);
    keys.insert(keys.end(), interfaces.begin(), interfaces.end());
    for (Engine::TypeId keyType : keys) {
        // emplace leaves an existing entry alone, which is what makes the first record win. The
        // map stores an index, not a pointer, because _placed may reallocate while it still grows.
        // A clash under an interface alone is not reported, since the record can still be found
        // under its own type.
        auto [kept, isNew] = _kept[keyType].emplace(record->id(), placed);
        if (!isNew && keyType == recordType.type)
            _hidden.push_back({_placed[placed].location, _placed[kept->second].location,
                               std::string(keyType.QualifiedName())});
    }
}

const EntitiesDatabaseValidator::Placed* EntitiesDatabaseValidator::Find(Engine::TypeId key,
                                                                        const std::string& id) const {
    auto byType = _kept.find(key);
    if (byType == _kept.end())
        return nullptr;
    auto found = byType->second.find(id);
    return found == byType->second.end() ? nullptr : &_placed[found->second];
}

// A reference is answered when at least one of its allowed types leads to a record that is not
// excluded. An attribute without types accepts any record, by searching under IStaticData.
bool EntitiesDatabaseValidator::Answers(const GuidReferenceAttribute& attribute, const std::string& id) const {
    std::vector<Engine::TypeId> types = attribute.types();
    if (types.empty())
        types.push_back(Engine::Types::Of<IStaticData>());
    for (Engine::TypeId type : types) {
        const Placed* found = Find(type, id);
        if (!found)
            continue;
        // Exclusion is tested on the record's runtime type, not on the key it was found under, so
        // a record found through an interface can still be ruled out. It then counts as no answer
        // for that type, and the next type is tried.
        const Engine::TypeId actual = Engine::Types::OfObject(*found->record);
        bool excluded = false;
        for (Engine::TypeId exclude : attribute.excludes())
            excluded = excluded || Engine::Types::IsA(actual, exclude);
        if (!excluded)
            return true;
    }
    return false;
}

namespace {

// Describes what a reference would have accepted. Types A and B with exclusions C and D give "A or
// B (not C, not D)"; no types and no exclusions give "record".
std::string Expected(const GuidReferenceAttribute& attribute) {
    std::string text;
    for (Engine::TypeId type : attribute.types())
        text += (text.empty() ? "" : " or ") + std::string(type.QualifiedName());
    if (text.empty())
        text = "record";
    for (size_t i = 0; i < attribute.excludes().size(); ++i)
        text += (i == 0 ? " (not " : ", not ") + std::string(attribute.excludes()[i].QualifiedName());
    if (!attribute.excludes().empty())
        text += ")";
    return text;
}

} // namespace

std::vector<DanglingReference> EntitiesDatabaseValidator::FindDanglingReferences() const {
    std::vector<DanglingReference> dangling;
    // Hidden records are walked as well, so their broken references are listed even though lookups
    // return another record.
    for (const Placed& placed : _placed) {
        const StaticDataAssetClass* assetClass = StaticDataRegistry::FindAssetClassOf(*placed.asset);
        // An asset class without a references function has no references to check.
        if (!assetClass || !assetClass->references)
            continue;
        GuidReferences references;
        assetClass->references(*placed.asset, references);
        for (const GuidReference& reference : references.references())
            if (!Answers(reference.attribute, reference.id))
                dangling.push_back({placed.location, reference.field, reference.id, Expected(reference.attribute)});
    }
    return dangling;
}

std::vector<HiddenRecord> EntitiesDatabaseValidator::FindHiddenRecords() const {
    return _hidden;
}

std::vector<EqualPriorityCategories> EntitiesDatabaseValidator::FindEqualPriorityCategories() const {
    // Each later category is compared with the first one only: ids a, b and c of one kind, all
    // with priority 5, give two entries, b against a and c against a. The map may hold pointers
    // into _placed because this const method never resizes it.
    std::vector<EqualPriorityCategories> found;
    // (kind, priority) -> the first category placed with them.
    std::map<std::pair<Engine::TypeId, int32_t>, const Placed*> first;
    for (const Placed& placed : _placed) {
        auto category = std::dynamic_pointer_cast<IModifierCategoryData>(placed.record);
        if (!category)
            continue;
        // The kind is the runtime type, so categories of different classes may share a priority
        // without being listed.
        const Engine::TypeId kind = Engine::Types::OfObject(*category);
        auto [at, isNew] = first.emplace(std::make_pair(kind, category->priority()), &placed);
        // A second record of the same id is hidden, reported as such.
        if (!isNew && at->second->location.recordId != placed.location.recordId)
            found.push_back({placed.location, at->second->location, std::string(kind.QualifiedName()),
                             category->priority()});
    }
    return found;
}

std::vector<std::string> EntitiesDatabaseValidator::Report() const {
    std::vector<std::string> lines;
    for (const DanglingReference& reference : FindDanglingReferences())
        lines.push_back(reference.Text());
    for (const HiddenRecord& hidden : _hidden)
        lines.push_back(hidden.Text());
    for (const EqualPriorityCategories& equal : FindEqualPriorityCategories())
        lines.push_back(equal.Text());
    for (const auto& database : _databases)
        if (database)
            lines.insert(lines.end(), database->problems().begin(), database->problems().end());
    return lines;
}

} // namespace Ticwork
