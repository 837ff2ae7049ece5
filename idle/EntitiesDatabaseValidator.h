#pragma once
// Checks databases the way the static-data store would see them, without
// loading them: the records are placed under their registration keys in load
// order (content asset first, then the arrays in registration order, each
// database after the one before), the first record of an id per key winning.
// It then lists
//  - dangling references: a record field names an id that no record of the
//    field's types answers (or only one of an excluded type does);
//  - hidden records: a record whose id is already taken under its own record
//    type, so no lookup ever finds it (a tag sharing an id with a rarity);
//  - modifier categories of one kind with the same priority: their records
//    then apply in the byte order of the category ids, which is rarely what
//    the author meant.
// The lookups themselves stay as they are: they warn about a missing id when
// the game asks for it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "idle/EntitiesDatabase.h"

namespace Ticwork {

// Where a record stands: its database, array and index.
struct StaticDataLocation {
    std::string source;
    std::string key;
    size_t index = 0;
    std::string recordId;

    // "Databases/Main: _tagData[2] (id 'fire')"
    std::string Text() const;
};

struct DanglingReference {
    StaticDataLocation record;
    // The field path inside the record, "_stageIds[1]".
    std::string field;
    std::string id;
    // "Ticwork::IStageData", or several joined by " or ", with excluded types after "not".
    std::string expected;

    std::string Text() const;
};

struct HiddenRecord {
    StaticDataLocation record;
    StaticDataLocation keptRecord;
    std::string typeName;

    std::string Text() const;
};

struct EqualPriorityCategories {
    StaticDataLocation record;
    // The first category of the same kind and priority.
    StaticDataLocation sameAs;
    std::string kind;
    int32_t priority = 0;

    std::string Text() const;
};

class EntitiesDatabaseValidator {
public:
    // In load order (the global database first, as the game loads it).
    explicit EntitiesDatabaseValidator(std::vector<std::shared_ptr<const EntitiesDatabase>> databases);

    std::vector<DanglingReference> FindDanglingReferences() const;
    std::vector<HiddenRecord> FindHiddenRecords() const;
    std::vector<EqualPriorityCategories> FindEqualPriorityCategories() const;
    // Every problem above, one line each, then the reading problems of each database.
    std::vector<std::string> Report() const;

private:
    struct Placed {
        StaticDataLocation location;
        std::shared_ptr<IStaticData> record;
        std::shared_ptr<IGuidReferenceableAsset<>> asset;
        Engine::TypeId type;
    };

    void Place(const EntitiesDatabase& database, const std::string& key, size_t index,
               const std::shared_ptr<IGuidReferenceableAsset<>>& asset, const StaticDataRecordType& recordType);
    const Placed* Find(Engine::TypeId key, const std::string& id) const;
    bool Answers(const GuidReferenceAttribute& attribute, const std::string& id) const;

    std::vector<std::shared_ptr<const EntitiesDatabase>> _databases;
    // Every registered record, in registration order.
    std::vector<Placed> _placed;
    // Key type -> id -> index into _placed of the record the store keeps.
    std::unordered_map<Engine::TypeId, std::unordered_map<std::string, size_t>> _kept;
    std::vector<HiddenRecord> _hidden;
};

} // namespace Ticwork
