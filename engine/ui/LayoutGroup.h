#pragma once
// Layout groups place their active children (those not ignoring layout) in
// their rect, inside the padding. Along the main axis children follow each
// other with `spacing` between them; sizes are lerped between the children's
// min and preferred sizes to fit, and space left over goes to flexible
// children (force-expand counts each child as flexible 1). When nothing is
// flexible the row as a whole is placed by childAlignment. Across the axis
// each child fills the inner size up to its preferred size (or all of it when
// flexible), aligned by childAlignment. Without control of the child size a
// child keeps its own size and is aligned inside its cell.
// Rects are set with anchors at the parent's top-left corner (x from the left
// edge, y down from the top edge). Groups report their own min / preferred
// size (children plus spacing and padding) to whatever lays them out.
// A group notices a change of its children or its own size (the signature) on
// the frame after it; it looks only when the tree or the layout changed
// (engine/core/ChangeCounters.h) or the screen was resized.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"

#include <cstdint>
#include <vector>

namespace Engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset& other) const = default;
    ENGINE_JSON_BASE(RectOffset, left, right, top, bottom)
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { SetProperty(_padding, padding); }
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { SetProperty(_childAlignment, alignment); }

    // The children laid out by the last pass.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    // Queues this group for a rebuild.
    void SetDirty();

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Notices children added, removed, reordered or switched on/off and a
    // changed own size, then runs any pending layout.
    void LateUpdate() override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    virtual void CalculateAxis(int axis) = 0;
    virtual void ApplyAxis(int axis) = 0;

    RectTransform* rect() const;
    float RectSize(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    // Where content `requiredSpaceWithoutPadding` long starts on an axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float position) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const;
    float Padding(int axis) const { return static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical()); }

    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    std::vector<RectTransform*> _rectChildren;

private:
    uint64_t Signature() const;

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
    uint64_t _signature = 0;
    // The change counters and screen size at which the signature was last taken: while they
    // stand, nothing it covers can have changed and it is not taken again.
    uint64_t _checkedTree = 0;
    uint64_t _checkedLayout = 0;
    float _checkedScreenWidth = -1;
    float _checkedScreenHeight = -1;

public:
    ENGINE_JSON_BASE(LayoutGroup, _padding, _childAlignment)
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandWidth(bool value) { SetProperty(_childForceExpandWidth, value); }
    void SetChildForceExpandHeight(bool value) { SetProperty(_childForceExpandHeight, value); }
    bool childControlWidth() const { return _childControlWidth; }
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlWidth(bool value) { SetProperty(_childControlWidth, value); }
    void SetChildControlHeight(bool value) { SetProperty(_childControlHeight, value); }
    bool reverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool value) { SetProperty(_reverseArrangement, value); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;
    void CalculateAxis(int axis) override;
    void ApplyAxis(int axis) override;

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    bool ControlsSize(int axis) const { return axis == 0 ? _childControlWidth : _childControlHeight; }
    bool ForcesExpand(int axis) const { return axis == 0 ? _childForceExpandWidth : _childForceExpandHeight; }

    bool _vertical;
    float _spacing = 0;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _reverseArrangement = false;

public:
    ENGINE_JSON_FIELDS(HorizontalOrVerticalLayoutGroup, LayoutGroup, _spacing, _childForceExpandWidth,
                       _childForceExpandHeight, _childControlWidth, _childControlHeight, _reverseArrangement)
};

class HorizontalLayoutGroup : public ComponentImpl<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentImpl(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;
    ENGINE_JSON_FIELDS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
};

class VerticalLayoutGroup : public ComponentImpl<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentImpl(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;
    ENGINE_JSON_FIELDS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
};

} // namespace Engine
