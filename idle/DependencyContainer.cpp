/*
 * Keeps one map from type key to type-erased pointer, which the header's typed templates fill and
 * read back with a static cast.
 */
#include "idle/DependencyContainer.h"

namespace Ticwork {

void DependencyContainer::BindInstance(Engine::TypeId type, std::shared_ptr<void> instance, bool hasValue) {
    // An aliased pointer can be null yet still share ownership; resetting it stores an entry that
    // keeps nothing alive.
    if (!hasValue)
        instance.reset();
    _dependencies.insert_or_assign(type, std::move(instance));
}

std::shared_ptr<void> DependencyContainer::ResolveInstance(Engine::TypeId type) const {
    auto found = _dependencies.find(type);
    if (found == _dependencies.end())
        throw KeyNotFoundException("The given key '" + std::string(type.QualifiedName()) +
                                   "' was not present in the dictionary.");
    return found->second;
}

void DependencyContainer::UnBindType(Engine::TypeId type) {
    _dependencies.erase(type);
}

bool DependencyContainer::Contains(Engine::TypeId type) const {
    return _dependencies.count(type) != 0;
}

} // namespace Ticwork
