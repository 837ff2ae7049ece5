#pragma once
// A registry of classes known by name and by C++ type: the component classes and the data-asset
// classes both register through one of these when their libraries load.
#include "engine/core/Log.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace Serialized {
std::string TypeName(const std::type_info& type);
}

// Entry has `std::string name` and `const std::type_info* type`.
template <class Entry>
class NamedClassRegistry {
public:
    // `owner` prefixes the error text; `namedMacro` is the registration form that picks another name.
    NamedClassRegistry(std::string owner, std::string namedMacro)
        : _owner(std::move(owner)), _namedMacro(std::move(namedMacro)) {}

    // Registering the same class under the same name again is a no-op; a clash of names or a
    // second name for one class is logged and refused.
    bool Add(Entry entry) {
        const std::type_info* nameTakenBy = nullptr;
        std::string registeredAs;
        {
            std::lock_guard lock(_mutex);
            auto byName = _byName.find(entry.name);
            auto byType = _byType.find(std::type_index(*entry.type));
            if (byName != _byName.end()) {
                if (*byName->second->type == *entry.type) return true;
                nameTakenBy = byName->second->type;
            } else if (byType != _byType.end()) {
                registeredAs = byType->second->name;
            } else {
                auto owned = std::make_unique<Entry>(std::move(entry));
                _byName.emplace(owned->name, owned.get());
                _byType.emplace(std::type_index(*owned->type), owned.get());
                _classes.push_back(std::move(owned));
                return true;
            }
        }
        // Type names may look this registry up again, so the text is made outside the lock.
        const std::string problem =
            nameTakenBy != nullptr
                ? "the name '" + entry.name + "' is taken by " + Serialized::TypeName(*nameTakenBy) + "; " +
                      Serialized::TypeName(*entry.type) + " is not registered (use " + _namedMacro + ")"
                : Serialized::TypeName(*entry.type) + " is already registered as '" + registeredAs +
                      "', not also as '" + entry.name + "'";
        Log::Error(_owner + ": " + problem);
        return false;
    }

    const Entry* Find(std::string_view name) const {
        std::lock_guard lock(_mutex);
        auto it = _byName.find(name);
        return it == _byName.end() ? nullptr : it->second;
    }

    const Entry* FindByType(const std::type_info& type) const {
        std::lock_guard lock(_mutex);
        auto it = _byType.find(std::type_index(type));
        return it == _byType.end() ? nullptr : it->second;
    }

    std::vector<std::string> Names() const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> names;
        for (const auto& [name, entry] : _byName) names.push_back(name);
        return names;
    }

private:
    std::string _owner;
    std::string _namedMacro;
    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<Entry>> _classes;
    std::map<std::string, const Entry*, std::less<>> _byName;
    std::unordered_map<std::type_index, const Entry*> _byType;
};

} // namespace Engine
