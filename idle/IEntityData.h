#pragma once
// A static record that builds its live entity. Create resolves the services
// the entity needs from the container, loads child entities through the
// loader service, fetches its saved record and constructs the entity; the
// loader adds the result to the entity cache once Create has finished, so
// children are cached before their parent.
//
// A record class implements CreateEntity; callers use Create<T>:
//
//     Engine::Task<std::shared_ptr<IEntityController>> StageData::CreateEntity(
//         std::shared_ptr<IDependencyContainer> container) { ... co_return stage; }
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/Exceptions.h"
#include "idle/IEntityController.h"
#include "idle/StaticData.h"

namespace Ticwork {

class IEntityData : public virtual IStaticData {
public:
    // The entity as a T; the task fails with InvalidCastException when the
    // record built an entity of another kind.
    template <class T>
    Engine::Task<std::shared_ptr<T>> Create(std::shared_ptr<IDependencyContainer> container) {
        std::shared_ptr<IEntityController> entity = co_await CreateEntity(std::move(container));
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(entity);
        if (entity && !typed)
            throw InvalidCastException("The record <b>" + id() + "</b> built an entity of type <b>" +
                                       std::string(Engine::Types::OfObject(*entity).QualifiedName()) +
                                       "</b>, not <b>" + std::string(Engine::Types::Of<T>().QualifiedName()) +
                                       "</b>.");
        co_return typed;
    }

    virtual Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) = 0;
};
ENGINE_INTERFACE(IEntityData, IStaticData);

} // namespace Ticwork
