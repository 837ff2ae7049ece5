#pragma once
// Camera: an orthographic view of the 2D world. It looks along +z from its position;
// orthographicSize is half the visible height in world units, the width follows from the
// aspect (the output's, unless set). The viewport rect places it on the screen.
//
// Screen points are pixels of the drawing area with the origin at the BOTTOM LEFT and
// y up (as the UI uses; see engine/ui/RectTransform.h); z is the distance in front of
// the camera. Viewport points are 0..1 across the camera's rect. Window pixels (y down,
// the RenderDevice's) come from ScreenToWindowPoint.
//
// Enabled cameras draw the world's renderers (engine/render/Renderer.h) in the render phase,
// lowest depth first, below the UI. main() also projects world-space canvases and draws them
// in its pass, sorted among the renderers by sorting layer, then order, then hierarchy.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <string>
#include <vector>

namespace Engine {

class Canvas;

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public SerializedComponent<Camera> {
public:
    bool _orthographic = true;
    float _orthographicSize = 5;
    float _depth = 0;
    // Layers drawn, one bit per layer (-1: all).
    int _cullingMask = -1;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    // Normalized rect of the screen this camera draws into.
    float _rectX = 0;
    float _rectY = 0;
    float _rectWidth = 1;
    float _rectHeight = 1;
    ENGINE_JSON_BASE(Camera, _orthographic, _orthographicSize, _depth, _cullingMask, _clearFlags, _nearClipPlane,
                     _farClipPlane, _rectX, _rectY, _rectWidth, _rectHeight)

    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);

    Camera() = default;
    Camera(const Camera& other);

    // The enabled camera tagged "MainCamera" with the lowest depth; null when none.
    static Camera* main();
    // Enabled cameras, lowest depth first (equal depths in the order they were enabled).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic() const { return _orthographic; }
    // Only orthographic projection exists; asking for perspective is logged.
    void SetOrthographic(bool orthographic);
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    float depth() const { return _depth; }
    // Re-sorts its drawing among the cameras.
    void SetDepth(float depth);
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    // Whether objects of `layer` (0..31) are drawn.
    bool Culls(int layer) const;
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }

    // Width over height: the pixel rect's unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspectOverride = 0; }

    Rect rect() const { return {_rectX, _rectY, _rectWidth, _rectHeight}; }
    void SetRect(const Rect& normalized);
    // The viewport from a rectangle in screen pixels (y up), e.g. a UI element's GetScreenRect.
    void SetScreenRect(const Rect& screenPixels);
    // The rect in screen pixels (y up).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    // The drawing area in pixels.
    static Vector2 ScreenSize();

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Screen (y up) <-> window pixels (y down, origin top left).
    static Vector2 ScreenToWindowPoint(const Vector2& screen);
    static Vector2 WindowToScreenPoint(const Vector2& window);

    // A world point as a point in the canvas's own rect space (relative to its pivot, canvas
    // units), and back onto the world plane z = planeZ.
    Vector2 WorldToCanvasPoint(const Vector3& world, const Canvas& canvas) const;
    Vector3 CanvasToWorldPoint(const Vector2& canvasPoint, const Canvas& canvas, float planeZ = 0) const;

    // World rect the camera sees (at any depth, being orthographic).
    Rect VisibleWorldRect() const;

    // World points and rects in window pixels (y down), through this camera.
    ScreenPoint WorldToWindowPoint(const Vector3& world) const;
    ScreenRect WorldToWindowRect(const Rect& world) const;
    // Window pixels per world unit.
    float PixelsPerUnit() const;
    // A colour as device bytes (channels clamped to 0..1, not finite: 0).
    static Rgba ToRgba(const Color& color);

    // Draws the world as this camera sees it (the render phase calls it).
    void Render(RenderDevice& renderer) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void AddDrawer();

    float _aspectOverride = 0;
    int _drawerId = 0;
    uint64_t _enableOrder = 0;
};

} // namespace Engine
