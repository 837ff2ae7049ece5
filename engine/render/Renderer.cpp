/*
 * Keeps a process-wide list of the enabled renderers and sorts it for drawing. OnEnable and
 * OnDisable maintain the list, and InDrawOrder builds a fresh sort key per renderer on each call,
 * so changes of layer, order or hierarchy count from the next call.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// The pointers are not owned: an entry stays until OnDisable erases it.
std::vector<Renderer*>& Active() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

} // namespace

int Renderer::sortingLayerValue() const { return EngineSettings::SortingLayerValue(_sortingLayerName); }

void Renderer::SetAlpha(float alpha) { _color.a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f; }

void Renderer::OnEnable() {
    if (std::find(Active().begin(), Active().end(), this) == Active().end()) Active().push_back(this);
}

void Renderer::OnDisable() { std::erase(Active(), this); }

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Active(); }

// A parent's key is a prefix of its child's, such as {1, 0} and {1, 0, 2}, so the parent sorts
// first and lies behind. A null transform gives {0}.
std::vector<int> Renderer::HierarchyKey(const Transform* transform) {
    std::vector<int> key;
    for (const Transform* t = transform; t != nullptr; t = t->parent()) key.push_back(t->GetSiblingIndex());
    const GameObject* go = transform ? transform->gameObject() : nullptr;
    key.push_back(go ? go->scene().handle() : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

std::vector<Renderer*> Renderer::InDrawOrder() {
    struct Keyed {
        int layer;
        int order;
        std::vector<int> path;
        Renderer* renderer;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(Active().size());
    for (Renderer* r : Active()) keyed.push_back({r->sortingLayerValue(), r->_sortingOrder, HierarchyKey(r->transform()), r});
    // Renderers equal in all three parts keep the order they were enabled in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    std::vector<Renderer*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) out.push_back(k.renderer);
    return out;
}

} // namespace Engine
