#pragma once
// Canvas: the root of a drawn UI tree. Screen-space canvases cover the screen
// (their world space is screen pixels, see RectTransform.h); world-space
// canvases sit in the scene and reach the screen through the world
// projection (set by the camera code; identity until then).
//
// Draw order, back to front, which is also the reverse of raycast order:
// world-space canvases before screen-space ones, then by sorting layer, then
// sortingOrder, then hierarchy order. A nested canvas draws with its parent
// unless it overrides sorting, in which case it is ordered on its own.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// How world-space canvases map to the screen (screen pixels, y up).
struct WorldProjection {
    std::function<Vector2(const Vector3&)> worldToScreen;
    std::function<Vector3(const Vector2&)> screenToWorld;
};

class Canvas : public ComponentImpl<Canvas> {
public:
    Canvas() = default;
    Canvas(const Canvas& other);

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    // Overlay and camera modes alike: both cover the screen here.
    bool isScreenSpace() const;

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    // An unknown name is logged and kept; it sorts as "Default".
    void SetSortingLayerName(std::string name);
    // Its place among the engine settings' sorting layers.
    int sortingLayerValue() const;

    // The canvas whose order this one draws with: itself when root or
    // overriding sorting, else its parent's.
    const Canvas* sortingCanvas() const;

    // The nearest enabled canvas above this one, or null.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas() const;

    // Canvas units to screen pixels: from a CanvasScaler on the root canvas
    // when there is one, else the value set here (1 by default).
    float scaleFactor() const;
    void SetScaleFactor(float factor);

    Vector2 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector2& screen) const;

    // A root screen-space canvas sizes and places its rect from the screen.
    // Rect transforms call this before reading a root rect.
    void ApplyScreenGeometry();

    // The drawing area in pixels (the current renderer's output size).
    static Vector2 ScreenSize();

    static void SetWorldProjection(WorldProjection projection);
    static void ResetWorldProjection();

    // Enabled canvases of loaded scenes, in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    std::string _sortingLayerName = "Default";
    float _scaleFactor = 1;
    bool _applying = false;

public:
    ENGINE_JSON_BASE(Canvas, _renderMode, _sortingOrder, _overrideSorting, _sortingLayerName, _scaleFactor)
};

} // namespace Engine
