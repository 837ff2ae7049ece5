#pragma once
// Which record fields name other records. The game never follows these at
// run time (lookups report a missing id themselves); the entities-database
// validator uses them to list ids that name nothing.
//
// A record class lists its id fields in a const member function the
// registration finds on its own:
//
//     void DeclareGuidReferences(GuidReferences& references) const {
//         references.Add("_stageIds", _stageIds, GuidReferenceAttribute({Engine::Types::Of<IStageData>()}));
//     }
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

// The record types the ids of a field may name (any record when empty), and
// the types to leave out of those.
class GuidReferenceAttribute {
public:
    GuidReferenceAttribute() = default;
    explicit GuidReferenceAttribute(std::vector<Engine::TypeId> types) : _types(std::move(types)) {}
    GuidReferenceAttribute(std::vector<Engine::TypeId> types, std::vector<Engine::TypeId> excludes)
        : _types(std::move(types)), _excludes(std::move(excludes)) {}

    const std::vector<Engine::TypeId>& types() const { return _types; }
    const std::vector<Engine::TypeId>& excludes() const { return _excludes; }

private:
    std::vector<Engine::TypeId> _types;
    std::vector<Engine::TypeId> _excludes;
};

// One id named by one field of a record.
struct GuidReference {
    // "_stageIds[2]", "_ascensionRewardGroups[0]._rewardIds[1]"
    std::string field;
    std::string id;
    GuidReferenceAttribute attribute;
};

class GuidReferences {
public:
    // Empty ids are left out: an unset optional reference names nothing.
    void Add(const std::string& field, const std::string& id, const GuidReferenceAttribute& attribute) {
        if (!id.empty())
            _references.push_back({field, id, attribute});
    }
    void Add(const std::string& field, const std::vector<std::string>& ids, const GuidReferenceAttribute& attribute) {
        for (size_t i = 0; i < ids.size(); ++i)
            Add(field + "[" + std::to_string(i) + "]", ids[i], attribute);
    }

    const std::vector<GuidReference>& references() const { return _references; }

private:
    std::vector<GuidReference> _references;
};

} // namespace Ticwork
