/*
 * Measures a group's children and places them in its rect, one axis at a time. The horizontal
 * input pass collects the children, and the later passes reuse that list, so it has to run first.
 * Each axis is first summed up into min, preferred and flexible totals, which parents read as this
 * group's own sizes and which the placing pass then uses to share out the actual rect. Between
 * rebuilds, LateUpdate compares a hash of the children and own size with the stored one and queues
 * the group when they differ.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <cstring>

namespace Engine {

// Copies the settings only. The child list would point at the other group's children, so it starts
// empty, and the totals, signature and checked counters start at their defaults.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other),
      ILayoutElement(other),
      ILayoutGroup(other),
      _padding(other._padding),
      _childAlignment(other._childAlignment) {}

RectTransform* LayoutGroup::rect() const { return dynamic_cast<RectTransform*>(transform()); }

float LayoutGroup::RectSize(int axis) const {
    RectTransform* r = rect();
    if (r == nullptr) return 0;
    const Rect own = r->rect();
    return axis == 0 ? own.width : own.height;
}

void LayoutGroup::SetDirty() {
    if (RectTransform* r = rect()) LayoutRebuilder::MarkLayoutForRebuild(r);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list holds raw pointers and is refreshed only here. A child added or switched on
    // afterwards is not placed until the next horizontal input pass.
    _rectChildren.clear();
    RectTransform* r = rect();
    if (r != nullptr) {
        for (int i = 0; i < r->childCount(); ++i) {
            auto* child = dynamic_cast<RectTransform*>(r->GetChild(i));
            if (child == nullptr || !child->gameObject()->activeInHierarchy()) continue;
            if (LayoutUtility::IgnoresLayout(child)) continue;
            _rectChildren.push_back(child);
        }
    }
    CalculateAxis(0);
}

void LayoutGroup::CalculateLayoutInputVertical() { CalculateAxis(1); }

void LayoutGroup::SetLayoutHorizontal() { ApplyAxis(0); }

void LayoutGroup::SetLayoutVertical() {
    ApplyAxis(1);
    // Taken after the last pass, when the size the parent gave us is final.
    _signature = Signature();
}

void LayoutGroup::Awake() { RectTransform::Require(gameObject()); }
void LayoutGroup::OnEnable() { SetDirty(); }

void LayoutGroup::OnDisable() {
    // The parent's layout may have depended on our size.
    if (RectTransform* r = rect()) LayoutRebuilder::MarkLayoutForRebuild(r);
}

void LayoutGroup::LateUpdate() {
    const ScreenPoint screen = RenderDevice::Current().OutputSize();
    if (_checkedTree != ChangeCounters::Tree() || _checkedLayout != ChangeCounters::Layout() ||
        _checkedScreenWidth != screen.x || _checkedScreenHeight != screen.y) {
        // The new signature is stored before queueing, so the same change does not queue the group
        // again on the next look.
        if (const uint64_t s = Signature(); s != _signature) {
            _signature = s;
            SetDirty();
        }
        // Taken after the signature, whose rect() may have moved the layout counter itself
        // (a root canvas taking the screen's size).
        _checkedTree = ChangeCounters::Tree();
        _checkedLayout = ChangeCounters::Layout();
        _checkedScreenWidth = screen.x;
        _checkedScreenHeight = screen.y;
    }
    // Runs even when this group saw no change, since other setters may have queued rebuilds.
    LayoutRebuilder::RebuildDirty();
}

uint64_t LayoutGroup::Signature() const {
    // FNV-1a over what decides which children are laid out, and our own size.
    uint64_t h = 1469598103934665603ull;
    // Feeds the value in byte by byte. The hash depends on the order of the calls, so swapping two
    // children changes it even though the same ids go in.
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    RectTransform* r = rect();
    if (r == nullptr) return h;
    for (int i = 0; i < r->childCount(); ++i) {
        const Transform* child = r->GetChild(i);
        mix(static_cast<uint64_t>(child->gameObject()->GetInstanceID()));
        mix(child->gameObject()->activeSelf() ? 1 : 2);
    }
    const Rect own = r->rect();
    uint32_t w = 0, hgt = 0;
    static_assert(sizeof(float) == sizeof(uint32_t));
    // The raw bits of both floats go in, so even the smallest size change alters the hash. Child
    // sizes are not part of it.
    std::memcpy(&w, &own.width, sizeof w);
    std::memcpy(&hgt, &own.height, sizeof hgt);
    mix((static_cast<uint64_t>(w) << 32) | hgt);
    return h;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

// Gives 0, 0.5 or 1 and relies on TextAnchor being declared row by row, three to a row.
// MiddleRight is 5: 5 % 3 = 2 gives 1 horizontally, and 5 / 3 = 1 gives 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// In a rect 200 wide with 10 of padding on both sides, centred content of 100 leaves a surplus of
// 80 and starts at 10 + 40 = 50. Content that is too large makes the surplus negative, so centred
// or far-aligned content starts before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + Padding(axis);
    const float surplus = RectSize(axis) - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) const {
    const float size = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    SetChildAlongAxis(child, axis, position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                         size);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with its present size as both min and preferred,
    // so its cell never shrinks below it.
    if (!ControlsSize(axis)) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children as well: their cell grows while they keep their size. A
    // flexible value above 1 is kept.
    if (ForcesExpand(axis)) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateAxis(int axis) {
    const float padding = Padding(axis);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when this axis runs across the stacking direction: the vertical axis of a horizontal
    // group, or the horizontal axis of a vertical one.
    const bool across = _vertical != (axis == 1);
    for (RectTransform* child : _rectChildren) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, min, preferred, flexible);
        // Across the stack the largest child decides; along it the children add up.
        if (across) {
            totalMin = Mathf::Max(min + padding, totalMin);
            totalPreferred = Mathf::Max(preferred + padding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, one too many. Mins of 30 and 50 with spacing 5 and
    // padding 10 give 10 + 35 + 55 - 5 = 95. An empty group has none to take back and stays at its
    // padding.
    if (!across && !_rectChildren.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::ApplyAxis(int axis) {
    const float size = RectSize(axis);
    const float alignment = GetAlignmentOnAxis(axis);
    const bool across = _vertical != (axis == 1);
    const size_t n = _rectChildren.size();
    // Reversal changes only the order of placing; the totals are the same either way.
    auto childAt = [&](size_t i) { return _rectChildren[_reverseArrangement ? n - 1 - i : i]; };
    if (across) {
        const float inner = size - Padding(axis);
        for (size_t i = 0; i < n; ++i) {
            RectTransform* child = childAt(i);
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, min, preferred, flexible);
            // With inner 80, min 20 and preferred 50 a child gets 50, or 80 when flexible. A min
            // above inner wins, and the child then overflows the padding.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (ControlsSize(axis)) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // The child keeps its size and is aligned within its cell.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0;
    // The total already includes padding and spacing, so the surplus is what the children can
    // share. Without flexible children it shifts the whole row by the alignment; otherwise it is
    // split by weight: 60 over weights 1 and 2 gives a multiplier of 20, so 20 and 40.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            position = GetStartOffset(axis, GetTotalPreferredSize(axis) - Padding(axis));
        else if (GetTotalFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero; the lerp then stays 0 and children get their min.
    // Otherwise size 150 between totals 100 and 200 gives 0.5, and a child with min 20 and
    // preferred 60 gets 40. Below the total min the clamp holds children at min, so the row
    // overflows.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (size_t i = 0; i < n; ++i) {
        RectTransform* child = childAt(i);
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (ControlsSize(axis)) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(child, axis, position + (childSize - own) * alignment);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // pull the next one out of place.
        position += childSize + _spacing;
    }
}

ENGINE_COMPONENT(HorizontalLayoutGroup);
ENGINE_COMPONENT(VerticalLayoutGroup);

} // namespace Engine
