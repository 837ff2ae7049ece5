#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool CanvasGroup::Apply(const Transform* t, Effect& effect) {
    bool goOn = true;
    for (CanvasGroup* g : t->GetComponents<CanvasGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        effect.alpha *= g->_alpha;
        effect.interactable = effect.interactable && g->_interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && g->_blocksRaycasts;
        if (g->_ignoreParentGroups) goOn = false;
    }
    return goOn;
}

CanvasGroup::Effect CanvasGroup::Resolve(const Transform* t) {
    Effect effect;
    for (; t != nullptr; t = t->parent())
        if (!Apply(t, effect)) break;
    return effect;
}

ENGINE_COMPONENT(CanvasGroup);

} // namespace Engine
