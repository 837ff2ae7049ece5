#pragma once
// A process-wide list of service objects beside the container. Lookups answer
// the first listed object that is a T, so every type involved must be
// declared in the type registry.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kernel/Exceptions.h"

namespace Brasswick::Core {

class ServiceLocator {
public:
    template <class T>
    static std::shared_ptr<T> Add(std::shared_ptr<T> service) {
        return AddRaw(std::move(service));
    }

    // Moves an object already listed to the end.
    template <class T>
    static std::shared_ptr<T> AddAndRemoveIfExist(std::shared_ptr<T> service) {
        Remove(service);
        return AddRaw(std::move(service));
    }

    template <class T>
    static std::shared_ptr<T> AddRaw(std::shared_ptr<T> service) {
        Services().push_back(MakeEntry(service));
        return service;
    }

    // The first listed T; none is an Exception.
    template <class T>
    static std::shared_ptr<T> Get() {
        for (const Entry& entry : Services())
            if (std::shared_ptr<void> found = Engine::Types::Cast(entry.object, entry.type, Engine::Types::Of<T>()))
                return std::shared_ptr<T>(found, static_cast<T*>(found.get()));
        throw Exception("Failed to get service of type: " + std::string(Engine::Types::Of<T>().QualifiedName()));
    }

    template <class T>
    static std::vector<std::shared_ptr<T>> GetAll() {
        std::vector<std::shared_ptr<T>> all;
        for (const Entry& entry : Services())
            if (std::shared_ptr<void> found = Engine::Types::Cast(entry.object, entry.type, Engine::Types::Of<T>()))
                all.push_back(std::shared_ptr<T>(found, static_cast<T*>(found.get())));
        return all;
    }

    template <class T>
    static bool Has() {
        for (const Entry& entry : Services())
            if (Engine::Types::IsA(entry.type, Engine::Types::Of<T>()))
                return true;
        return false;
    }

    // Removes that object (the first time it is listed); absent: nothing.
    template <class T>
    static void Remove(const std::shared_ptr<T>& service) {
        if (!service)
            return;
        RemoveObject(MakeEntry(service).object.get());
    }

    // Empties the list (tests).
    static void Clear();
    static size_t Count();

private:
    struct Entry {
        // The whole object and its class.
        std::shared_ptr<void> object;
        Engine::TypeId type;
    };

    template <class T>
    static Entry MakeEntry(const std::shared_ptr<T>& service) {
        Entry entry{std::shared_ptr<void>(service, static_cast<void*>(service.get())), Engine::Types::Of<T>()};
        if constexpr (std::is_polymorphic_v<T>) {
            if (service) {
                Engine::TypeId actual = Engine::Types::OfObject(*service);
                if (actual != entry.type)
                    entry = Entry{std::shared_ptr<void>(service, dynamic_cast<void*>(service.get())), actual};
            }
        }
        return entry;
    }

    static std::vector<Entry>& Services();
    static void RemoveObject(const void* object);
};

} // namespace Brasswick::Core
