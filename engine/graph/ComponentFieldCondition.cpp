/*
 * Scans the scene's objects for a component of the named class and compares one of its fields, in
 * JSON form, with the expected value.
 */
#include "engine/graph/ComponentFieldCondition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Engine {

bool CheckComponentField::OnCheck() {
    const ComponentClass* type = ComponentRegistry::Find(_component);
    if (type == nullptr) return false;
    for (GameObject* object : GameObject::AllObjects(false))
        for (Component* component : object->GetComponents<Component>())
            if (type->isInstance(*component)) {
                const Json::Value fields = ComponentRegistry::FieldsToJson(*component);
                const auto field = fields.find(_field);
                // The first match decides: later components are not tried, even when this one
                // differs or lacks the field.
                return field != fields.end() && *field == _value;
            }
    return false;
}

ENGINE_GRAPH_TASK(CheckComponentField);

} // namespace Engine
