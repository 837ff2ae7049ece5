#pragma once
// The layout protocol. Elements report min / preferred / flexible sizes;
// controllers (layout groups, content size fitters) set rects from them.
// LayoutRebuilder runs both in passes: sizes bottom-up, then rects top-down,
// horizontal before vertical (text height depends on its width).
// A negative value means "no opinion"; LayoutElement overrides others
// through its higher priority.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rect (content size fitters): runs before the
// controllers of its children on the same object.
class ILayoutSelfController : public ILayoutController {};

// Layout groups: their parents see them as a link in a layout chain.
class ILayoutGroup : public ILayoutController {};

class LayoutElement : public ComponentImpl<LayoutElement>, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);
    void SetMinWidth(float value) { Set(_minWidth, value); }
    void SetMinHeight(float value) { Set(_minHeight, value); }
    void SetPreferredWidth(float value) { Set(_preferredWidth, value); }
    void SetPreferredHeight(float value) { Set(_preferredHeight, value); }
    void SetFlexibleWidth(float value) { Set(_flexibleWidth, value); }
    void SetFlexibleHeight(float value) { Set(_flexibleHeight, value); }
    void SetLayoutPriority(int value);

    float minWidth() const override { return _minWidth; }
    float preferredWidth() const override { return _preferredWidth; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _layoutPriority; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float value);
    void Changed();

    bool _ignoreLayout = false;
    float _minWidth = -1;
    float _minHeight = -1;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    float _flexibleWidth = -1;
    float _flexibleHeight = -1;
    int _layoutPriority = 1;

public:
    ENGINE_JSON_BASE(LayoutElement, _ignoreLayout, _minWidth, _minHeight, _preferredWidth, _preferredHeight,
                     _flexibleWidth, _flexibleHeight, _layoutPriority)
};

// Reads the combined layout values of an object: among its enabled layout
// elements the highest priority wins, and among equals the largest value.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never below the min size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // Whether the object opts out of its parent's layout.
    static bool IgnoresLayout(const RectTransform* rect);
};

} // namespace Engine
