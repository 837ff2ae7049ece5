#pragma once
// World objects described by a data asset, and the prop component. Whoever
// creates the object sets InstanceData at run time (the content tables do it
// for props), so it is not a serialized field.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/ObjectInstanceData.h"
#include "kernel/PropData.h"

namespace Brasswick::Core::Objects {

class ObjectInstance : public Engine::ComponentImpl<ObjectInstance, BaseBehaviour> {
public:
    std::shared_ptr<ObjectInstanceData> InstanceData;
};
ENGINE_CLASS(ObjectInstance, BaseBehaviour);

class PropInstanceBase : public Engine::ComponentImpl<PropInstanceBase, ObjectInstance> {
public:
    // InstanceData when it is a prop asset, else null.
    std::shared_ptr<Cindervale::PropData> PropData() const {
        return std::dynamic_pointer_cast<Cindervale::PropData>(InstanceData);
    }
};
ENGINE_CLASS(PropInstanceBase, ObjectInstance);

} // namespace Brasswick::Core::Objects
