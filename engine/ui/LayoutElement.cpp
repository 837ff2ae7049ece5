/*
 * Turns the layout opinions of an object's components into one size per axis, and queues a rebuild
 * when an element's own settings change. Setters write a field and then mark the object's
 * RectTransform; on a plain Transform nothing is queued. Layout groups later read the result
 * through LayoutUtility, which asks the object's components afresh on each call and caches
 * nothing.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace Engine {

void LayoutElement::SetIgnoreLayout(bool value) {
    if (_ignoreLayout == value) return;
    _ignoreLayout = value;
    Changed();
}

void LayoutElement::SetLayoutPriority(int value) {
    if (_layoutPriority == value) return;
    _layoutPriority = value;
    Changed();
}

// Writing the value already held queues no rebuild.
void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    Changed();
}

void LayoutElement::Changed() {
    if (auto* rect = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutElement::OnEnable() { Changed(); }
void LayoutElement::OnDisable() { Changed(); }

namespace {

using Getter = float (ILayoutElement::*)() const;

// Picks one value from the enabled elements. With a Label preferring 80 at priority 0 and a
// LayoutElement preferring 50 at priority 1, the result is 50.
float Property(const RectTransform* rect, Getter getter, float fallback) {
    if (rect == nullptr) return fallback;
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (ILayoutElement* element : rect->GetComponents<ILayoutElement>()) {
        auto* component = dynamic_cast<Component*>(element);
        if (component == nullptr || !component->isActiveAndEnabled()) continue;
        const float v = (element->*getter)();
        // Skipped before the priority is looked at, so a LayoutElement left at -1 does not hide
        // the Label's 80.
        if (v < 0) continue;
        const int p = element->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return Property(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float preferred =
        Property(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    const float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return Property(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    // A null rect counts as ignored, so callers leave it out.
    if (rect == nullptr) return true;
    for (LayoutElement* e : rect->GetComponents<LayoutElement>())
        if (e->isActiveAndEnabled() && e->ignoreLayout()) return true;
    return false;
}

ENGINE_COMPONENT(LayoutElement);

} // namespace Engine
