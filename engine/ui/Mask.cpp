/*
 * Tells whether a transform clips, to which screen rect, and how two clips combine; nothing here
 * walks up the ancestors, so nesting is left to the caller.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Leaves screenRect untouched when it returns false.
bool Mask::ClipRectOf(const Transform* t, Rect& screenRect) {
    const auto* rect = dynamic_cast<const RectTransform*>(t);
    if (rect == nullptr) return false;
    bool clips = false;
    if (auto* m = t->GetComponent<Mask>(); m != nullptr && m->isActiveAndEnabled()) clips = true;
    if (auto* m = t->GetComponent<RectMask2D>(); m != nullptr && m->isActiveAndEnabled()) clips = true;
    if (clips) screenRect = rect->GetScreenRect();
    return clips;
}

bool Mask::HidesOwnGraphic(const Transform* t) {
    auto* m = t->GetComponent<Mask>();
    return m != nullptr && m->isActiveAndEnabled() && !m->_showMaskGraphic;
}

bool Mask::Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    const float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    // Touching edges still count as overlap: x spans 0..10 and 10..20 return true with width 0,
    // while 0..10 and 12..20 give x1 = 10 < x0 = 12 and return false.
    if (x1 < x0 || y1 < y0) {
        out = Rect(x0, y0, 0, 0);
        return false;
    }
    out = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

ENGINE_COMPONENT(Mask);
ENGINE_COMPONENT(RectMask2D);

} // namespace Engine
