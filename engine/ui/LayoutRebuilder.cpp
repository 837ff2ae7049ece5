/*
 * Queues layout roots when something inside them changes and later lays each one out, width before
 * height. MarkLayoutForRebuild climbs to the root and stores it in the shared state; RebuildDirty
 * drains that queue, while ForceRebuildLayoutImmediate goes straight to Rebuild. A rebuild gathers
 * sizes from the leaves upward, then applies them from the root downward. The shared rebuilding
 * flag keeps these entry points from nesting.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Engine {

namespace {

struct RebuildState {
    std::vector<Ref<RectTransform>> dirty;
    bool rebuilding = false;
    int64_t count = 0;
};

RebuildState& State() {
    static RebuildState state;
    return state;
}

template <class T>
bool HasEnabled(const RectTransform* rect) {
    for (T* c : rect->GetComponents<T>())
        if (auto* component = dynamic_cast<Component*>(c); component != nullptr && component->isActiveAndEnabled())
            return true;
    return false;
}

void CalculateInputs(RectTransform* rect, int axis) {
    // An inactive object ends the walk here, so its whole subtree keeps the inputs it had.
    if (!rect->gameObject()->activeInHierarchy()) return;
    // Children first: a group's size is the sum of its children's.
    for (int i = 0; i < rect->childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i))) CalculateInputs(child, axis);
    for (ILayoutElement* element : rect->GetComponents<ILayoutElement>()) {
        auto* component = dynamic_cast<Component*>(element);
        if (component == nullptr || !component->isActiveAndEnabled()) continue;
        if (axis == 0)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

void Control(ILayoutController* controller, int axis) {
    if (axis == 0)
        controller->SetLayoutHorizontal();
    else
        controller->SetLayoutVertical();
}

void ApplyControllers(RectTransform* rect, int axis) {
    if (!rect->gameObject()->activeInHierarchy()) return;
    // Own size first (fitters), then the children's rects (groups), then the children.
    std::vector<ILayoutController*> others;
    for (ILayoutController* controller : rect->GetComponents<ILayoutController>()) {
        auto* component = dynamic_cast<Component*>(controller);
        if (component == nullptr || !component->isActiveAndEnabled()) continue;
        if (dynamic_cast<ILayoutSelfController*>(controller) != nullptr)
            Control(controller, axis);
        else
            others.push_back(controller);
    }
    for (ILayoutController* controller : others) Control(controller, axis);
    for (int i = 0; i < rect->childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i))) ApplyControllers(child, axis);
}

void Rebuild(RectTransform* root) {
    auto& s = State();
    // The destructor clears the flag on every way out, an exception included; a flag left set
    // would make later marks and rebuilds return at once.
    struct Flag {
        bool& value;
        explicit Flag(bool& v) : value(v) { value = true; }
        ~Flag() { value = false; }
    } flag(s.rebuilding);
    ++s.count;
    const Ref<RectTransform> alive(root);
    // Horizontal rects are applied before vertical inputs are calculated, so a height can depend
    // on the final width. The reference is tested again before the second axis because the first
    // one runs component callbacks, which may destroy the root.
    for (int axis = 0; axis < 2 && alive; ++axis) {
        CalculateInputs(root, axis);
        ApplyControllers(root, axis);
    }
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    auto& s = State();
    if (s.rebuilding || rect == nullptr || rect->gameObject() == nullptr) return;
    RectTransform* root = rect;
    // Example: a label in a row group in a column group under a plain panel resolves to the
    // column; the panel ends the climb even if another group sits above it.
    for (RectTransform* parent = rect->parentRect(); parent != nullptr && HasEnabled<ILayoutGroup>(parent);
         parent = parent->parentRect())
        root = parent;
    if (root == rect && !HasEnabled<ILayoutController>(rect)) return;
    for (const auto& queued : s.dirty)
        if (queued.Get() == root) return;
    s.dirty.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot == nullptr) {
        Log::Warning("LayoutRebuilder.ForceRebuildLayoutImmediate: no rect given");
        return;
    }
    if (State().rebuilding) return;
    // The queue is left alone, so a root that was also marked is rebuilt again by the next
    // RebuildDirty.
    Rebuild(layoutRoot);
}

void LayoutRebuilder::RebuildDirty() {
    auto& s = State();
    if (s.rebuilding) return;
    // A rebuild can resize a fitter whose parent then needs one: a few rounds settle it.
    for (int round = 0; round < 4 && !s.dirty.empty(); ++round) {
        std::vector<Ref<RectTransform>> batch;
        // Taking the whole queue leaves it empty for the next round's marks; roots still queued
        // after the fourth round wait for the next call.
        batch.swap(s.dirty);
        for (const auto& ref : batch)
            if (RectTransform* root = ref.Get()) Rebuild(root);
    }
}

bool LayoutRebuilder::HasDirty() { return !State().dirty.empty(); }
bool LayoutRebuilder::IsRebuilding() { return State().rebuilding; }
int64_t LayoutRebuilder::RebuildCount() { return State().count; }

} // namespace Engine
