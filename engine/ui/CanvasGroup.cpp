/*
 * Works out the combined alpha and flags that canvas groups give an object, and remembers the
 * answer per transform. Resolve climbs from the object towards the root, letting Apply fold in
 * each level. The stored answers hold for one value of the tree counter, so whatever changes a
 * group's fields must bump it, as the setters do through SetAndBump.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/ComponentQuery.h"
#include "engine/core/GameObject.h"

#include <unordered_map>

namespace Engine {

namespace {

// The resolved effect of each object asked about since the tree last changed.
struct ResolvedEffects {
    uint64_t tree = 0;
    std::unordered_map<const Transform*, CanvasGroup::Effect> effects;
};

ResolvedEffects& Resolved() {
    static ResolvedEffects resolved;
    return resolved;
}

template <class T>
void SetAndBump(T& field, const T& value) {
    // Setting the same value again keeps the stored effects. SetAlpha clamps first, so SetAlpha(2)
    // on a group already at 1 changes nothing.
    if (field == value) return;
    field = value;
    ChangeCounters::BumpTree();
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) { SetAndBump(_alpha, Mathf::Clamp01(alpha)); }
void CanvasGroup::SetInteractable(bool value) { SetAndBump(_interactable, value); }
void CanvasGroup::SetBlocksRaycasts(bool value) { SetAndBump(_blocksRaycasts, value); }
void CanvasGroup::SetIgnoreParentGroups(bool value) { SetAndBump(_ignoreParentGroups, value); }

// Fields read from data before the group went live count from here.
void CanvasGroup::OnEnable() { ChangeCounters::BumpTree(); }
void CanvasGroup::OnDisable() { ChangeCounters::BumpTree(); }

bool CanvasGroup::Apply(const Transform* t, Effect& effect) {
    bool goOn = true;
    const GameObject* go = t->gameObject();
    if (go == nullptr) return goOn;
    ForEachComponent<CanvasGroup>(*go, [&](const CanvasGroup* g) {
        if (!g->isActiveAndEnabled()) return;
        effect.alpha *= g->_alpha;
        effect.interactable = effect.interactable && g->_interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && g->_blocksRaycasts;
        // Stops the climb only after this object: other groups on the same object are still folded
        // in.
        if (g->_ignoreParentGroups) goOn = false;
    });
    return goOn;
}

CanvasGroup::Effect CanvasGroup::Resolve(const Transform* t) {
    ResolvedEffects& resolved = Resolved();
    if (resolved.tree != ChangeCounters::Tree()) {
        resolved.effects.clear();
        resolved.tree = ChangeCounters::Tree();
    }
    if (t == nullptr) return Effect{};
    if (auto it = resolved.effects.find(t); it != resolved.effects.end()) return it->second;
    Effect effect;
    // A group of alpha 0.5 under another of 0.5 gives 0.25; if the lower one ignores its parents,
    // the result stays 0.5.
    for (const Transform* at = t; at != nullptr; at = at->parent())
        if (!Apply(at, effect)) break;
    // Only the object asked about is stored, not the ancestors passed on the way.
    resolved.effects.emplace(t, effect);
    return effect;
}

ENGINE_COMPONENT(CanvasGroup);

} // namespace Engine
