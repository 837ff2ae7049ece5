/*
 * Edits scene trees and looks up layers. The tree operations first pass their argument through one
 * liveness test and return early when it fails, so callers need no check of their own. The
 * Transform and Component forms of SetActiveSafe end in the GameObject form, and the layer and
 * search functions recurse through children.
 */
#include "kernel/SceneObjectUtility.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/assets/EngineSettings.h"

namespace Brasswick::Core {

namespace {

// An object already marked for destruction counts as missing, even while its pointer is still
// valid.
bool Alive(const Engine::Object* object) {
    return object != nullptr && !object->IsBeingDestroyed();
}

} // namespace

void SceneObjectUtility::DestroyChildren(Engine::Transform* node) {
    if (!Alive(node))
        return;
    // Collected before anything is destroyed, because immediate destruction changes the child list
    // that the index walks.
    std::vector<Engine::Ref<Engine::GameObject>> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.emplace_back(node->GetChild(i)->gameObject());
    // Each reference is resolved again just before use, which skips a child that went away while a
    // later sibling was being destroyed.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Engine::GameObject* child = it->Get())
            Engine::Object::DestroyImmediate(child);
}

void SceneObjectUtility::DestroyObjectForComponent(Engine::Component* component) {
    if (!Alive(component) || component->gameObject() == nullptr)
        return;
    Engine::Object::Destroy(component->gameObject());
}

void SceneObjectUtility::SetActiveSafe(Engine::GameObject* object, bool value) {
    // Compares the object's own flag, not its state in the hierarchy, so an object under an
    // inactive parent is still updated.
    if (Alive(object) && object->activeSelf() != value)
        object->SetActive(value);
}

void SceneObjectUtility::SetActiveSafe(Engine::Transform* node, bool value) {
    if (Alive(node))
        SetActiveSafe(node->gameObject(), value);
}

void SceneObjectUtility::SetActiveSafe(Engine::Component* component, bool value) {
    if (Alive(component))
        SetActiveSafe(component->gameObject(), value);
}

void SceneObjectUtility::SetTransformLayer(Engine::Transform* node, int layer) {
    if (!Alive(node))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        SetTransformLayer(node->GetChild(i), layer);
    node->gameObject()->SetLayer(layer);
}

void SceneObjectUtility::FlipTransformOnX(Engine::Transform* node) {
    if (!Alive(node))
        return;
    Engine::Vector3 scale = node->localScale();
    // A toggle, not an absolute facing: x of 2 becomes -2, and a second call restores 2.
    scale.x = -scale.x;
    node->SetLocalScale(scale);
}

Engine::Transform* SceneObjectUtility::FindDeepChild(Engine::Transform* parent, std::string_view name) {
    if (!Alive(parent))
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::Transform* child = parent->GetChild(i);
        // A child is tested before its subtree, and that subtree before the next sibling, so a
        // deep match under the first child wins over a direct second child.
        if (child->name() == name)
            return child;
        if (Engine::Transform* found = FindDeepChild(child, name))
            return found;
    }
    return nullptr;
}

int SceneObjectUtility::SortingLayerNameToLayerId(std::string_view name) {
    return Engine::EngineSettings::SortingLayerValue(name);
}

int SceneObjectUtility::LayerNameToLayerId(std::string_view name) {
    return Engine::EngineSettings::LayerIndex(name);
}

int SceneObjectUtility::LayerMaskToLayer(int mask) {
    // Must precede the unsigned conversion, where a negative mask would have its top bit set and
    // yield 31.
    if (mask <= 0)
        return -1;
    int layer = -1;
    // Counts shifts until no bit is left: mask 40 (binary 101000) takes six, moving layer from -1
    // to 5.
    for (unsigned bits = static_cast<unsigned>(mask); bits != 0; bits >>= 1)
        ++layer;
    return layer;
}

Engine::GameObject* SceneObjectUtility::InstantiateTemplate(const Engine::GameObject* templateObject,
                                                            Engine::Transform* parent, bool worldPositionStays) {
    if (templateObject == nullptr)
        return nullptr;
    return Engine::GameObject::Instantiate(*templateObject, parent, worldPositionStays);
}

} // namespace Brasswick::Core
