#pragma once
// An in-memory table of loaded data assets by a text id the filler chooses
// (the GUID for levels, MetadataId for props). Tables are only added to or
// cleared, and list their entries in the order they were added.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/DataReference.h"
#include "kernel/Exceptions.h"

namespace Brasswick::Core {

template <class T>
class ObjectDatabase {
public:
    virtual ~ObjectDatabase() = default;

    // An id already present throws ArgumentException and leaves the table unchanged.
    void AddObject(const std::string& id, std::shared_ptr<T> data) {
        if (_index.count(id) != 0)
            throw ArgumentException("An item with the same key has already been added. Key: " + id);
        _index.emplace(id, _objects.size());
        _objects.emplace_back(id, std::move(data));
    }

    bool Contains(const std::string& id) const { return _index.count(id) != 0; }

    // The entry, or null when the id is absent.
    std::shared_ptr<T> FetchObject(const std::string& id) const {
        auto found = _index.find(id);
        return found == _index.end() ? nullptr : _objects[found->second].second;
    }

    // The entries whose ids are the references' GUIDs, in the references'
    // order; references to ids not in the table are skipped.
    std::vector<std::shared_ptr<T>> GetObjectsFromReferences(
        const std::vector<std::shared_ptr<DataReference>>& references) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& reference : references) {
            if (!reference)
                continue;
            auto entry = _index.find(reference->ReferenceGUID);
            if (entry != _index.end())
                found.push_back(_objects[entry->second].second);
        }
        return found;
    }

    // A new list of every entry in the order added.
    std::vector<std::shared_ptr<T>> GetAllObjects() const {
        std::vector<std::shared_ptr<T>> all;
        all.reserve(_objects.size());
        for (const auto& entry : _objects)
            all.push_back(entry.second);
        return all;
    }

    size_t Count() const { return _objects.size(); }

    void Clear() {
        _objects.clear();
        _index.clear();
    }

private:
    std::vector<std::pair<std::string, std::shared_ptr<T>>> _objects;
    std::unordered_map<std::string, size_t> _index;
};

} // namespace Brasswick::Core
