#pragma once
// The base of every panel and row of the reference front-end: a component on
// a scene object that owns the rows placed under it in the layout.
//
// CreateViews<T>(count) turns the rows of kind T found on this object and
// below it (inactive ones included, hierarchy order) into exactly `count`
// rows: the found rows first, then copies of the first one under its parent,
// all active; the rows past `count` are deactivated, never destroyed, so a
// later, larger call reuses them. Without a single T row it answers nothing
// and touches nothing. Callers initialise the rows themselves.
//
// Main thread only.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork::Tools::Common {

class CanvasView : public Engine::ComponentImpl<CanvasView> {
public:
    // Releases the subscriptions and references the view took; its owner calls it.
    virtual void Cleanup() = 0;

    template <class T>
    std::vector<T*> CreateViews(int count);
};
ENGINE_CLASS(CanvasView);

template <class T>
std::vector<T*> CanvasView::CreateViews(int count) {
    std::vector<T*> found = gameObject()->GetComponentsInChildren<T>(true);
    if (found.empty())
        return {};
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    Engine::GameObject* templateRow = found.front()->gameObject();
    Engine::Transform* parent = templateRow->transform()->parent();
    std::vector<T*> rows;
    rows.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        T* row = i < found.size() ? found[i] : nullptr;
        if (row == nullptr) {
            Engine::GameObject* copy = Engine::GameObject::Instantiate(*templateRow, parent);
            row = copy != nullptr ? copy->GetComponent<T>() : nullptr;
            if (row == nullptr)
                continue;
        }
        row->gameObject()->SetActive(true);
        rows.push_back(row);
    }
    for (std::size_t i = wanted; i < found.size(); ++i)
        found[i]->gameObject()->SetActive(false);
    return rows;
}

} // namespace Ticwork::Tools::Common
