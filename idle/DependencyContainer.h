#pragma once
// The idle framework's service container: one instance per type key. The key
// is the type the caller names, never the instance's run-time class, so one
// object may be registered under several types (normally its interfaces).
// It only references what it holds; the framework context owns the services.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "idle/Exceptions.h"

namespace Ticwork {

class IDependencyContainer {
public:
    virtual ~IDependencyContainer() = default;

    // Registers the instance under T, replacing any earlier one silently. A
    // null instance is a registration too: it resolves to null.
    template <class T>
    void Bind(std::shared_ptr<T> implementation) {
        BindInstance(Engine::Types::Of<T>(), std::shared_ptr<void>(implementation, implementation.get()),
                     implementation != nullptr);
    }

    // The instance registered under T; KeyNotFoundException when there is none.
    template <class T>
    std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveInstance(Engine::Types::Of<T>()));
    }

    // Removes T's registration; an unregistered T is no error.
    template <class T>
    void UnBind() {
        UnBindType(Engine::Types::Of<T>());
    }

    template <class T>
    bool IsBound() const {
        return Contains(Engine::Types::Of<T>());
    }

protected:
    // `instance` points at the key type's subobject.
    virtual void BindInstance(Engine::TypeId type, std::shared_ptr<void> instance, bool hasValue) = 0;
    virtual std::shared_ptr<void> ResolveInstance(Engine::TypeId type) const = 0;
    virtual void UnBindType(Engine::TypeId type) = 0;
    virtual bool Contains(Engine::TypeId type) const = 0;
};

// The instance registered under T; none without a container or a registration.
template <class T>
std::shared_ptr<T> ResolveOrNull(const IDependencyContainer* container) {
    return container != nullptr && container->IsBound<T>() ? container->Resolve<T>() : nullptr;
}
template <class T>
std::shared_ptr<T> ResolveOrNull(const std::shared_ptr<IDependencyContainer>& container) {
    return ResolveOrNull<T>(container.get());
}
ENGINE_INTERFACE(IDependencyContainer);

class DependencyContainer : public IDependencyContainer {
protected:
    void BindInstance(Engine::TypeId type, std::shared_ptr<void> instance, bool hasValue) override;
    std::shared_ptr<void> ResolveInstance(Engine::TypeId type) const override;
    void UnBindType(Engine::TypeId type) override;
    bool Contains(Engine::TypeId type) const override;

private:
    std::unordered_map<Engine::TypeId, std::shared_ptr<void>> _dependencies;
};
ENGINE_CLASS(DependencyContainer, IDependencyContainer);

} // namespace Ticwork
