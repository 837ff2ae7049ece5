#pragma once
// Showing and hiding a template's optional parts: a missing object or component is left alone.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Brasswick::UI {

inline void SetVisible(Engine::GameObject* object, bool visible) {
    if (object != nullptr) object->SetActive(visible);
}

inline void SetVisible(Engine::Component* component, bool visible) {
    if (component != nullptr) component->gameObject()->SetActive(visible);
}

} // namespace Brasswick::UI
