#pragma once
// A saveable pointer to one data asset: only the asset's GUID text, so it can
// live in the user record and be resolved again through a table keyed by GUID
// (ObjectDatabase::GetObjectsFromReferences). References are made fresh and
// never shared; two are the same when their GUID texts are.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class DataReference {
public:
    // The empty text for a reference created empty.
    std::string ReferenceGUID;

    // A new reference to the asset; an absent asset gives an empty reference.
    template <class T>
    static std::shared_ptr<DataReference> GetReferenceFromObject(const std::shared_ptr<T>& dataObject) {
        auto reference = std::make_shared<DataReference>();
        if (dataObject)
            reference->ReferenceGUID = dataObject->GUID;
        return reference;
    }

    // One new reference per asset, in order.
    template <class T>
    static std::vector<std::shared_ptr<DataReference>> GetReferencesFromDataObjects(
        const std::vector<std::shared_ptr<T>>& objects) {
        std::vector<std::shared_ptr<DataReference>> references;
        references.reserve(objects.size());
        for (const auto& object : objects)
            references.push_back(GetReferenceFromObject(object));
        return references;
    }

    bool operator==(const DataReference& other) const { return ReferenceGUID == other.ReferenceGUID; }

    ENGINE_JSON_BASE(DataReference, ReferenceGUID)
};
ENGINE_CLASS(DataReference);

} // namespace Brasswick::Core
