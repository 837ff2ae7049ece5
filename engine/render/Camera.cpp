/*
 * Maps points between world, viewport (0 to 1), screen (y up), window (y down) and canvas space,
 * and draws the world through each enabled orthographic camera. OnEnable enters the camera in a
 * shared list and registers a frame drawer that calls Render; OnDisable undoes both. World
 * conversions are chained from two pairs of inverse steps, world to viewport and viewport to
 * screen, with z carried along as depth from the camera. The camera that main picks from the list
 * also draws the canvases and serves the canvas projection.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

uint64_t nextEnableOrder = 1;

// World cameras draw below the UI (which draws at 1000), in depth order.
int DrawOrderFor(float depth) {
    if (!std::isfinite(depth)) return 0;
    // floor sends -0.5 to -1, and depths 1.2 and 1.7 both to 1. A depth of 5000 is held at 900,
    // still under the UI.
    return std::clamp(static_cast<int>(std::floor(depth)), -900, 900);
}

// Both functions look up the main camera at each call, so no camera pointer is kept and each
// OnEnable can install them again. With no main camera, points pass through unchanged.
void InstallCanvasProjection() {
    WorldProjection projection;
    projection.worldToScreen = [](const Vector3& world) {
        const Camera* camera = Camera::main();
        return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
    };
    projection.screenToWorld = [](const Vector2& screen) {
        const Camera* camera = Camera::main();
        if (camera == nullptr) return Vector3(screen);
        // Depth from the camera to the plane z = 0: an unrotated camera at z = -10 gets 10, and
        // -10 + 10 lands on 0.
        const float z = camera->transform() ? -camera->transform()->position().z : 0.0f;
        return camera->ScreenToWorldPoint({screen.x, screen.y, z});
    };
    Canvas::SetWorldProjection(std::move(projection));
}

} // namespace

Rgba Camera::ToRgba(const Color& c) {
    auto channel = [](float v) {
        // Clamping leaves NaN as NaN, so non-finite values become 0 first. 0.5 gives 127.5,
        // rounded to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f));
    };
    return Rgba{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Takes over the settings but not _enableOrder or _drawerId: with a copied drawer id, disabling
// the copy would remove the original's drawer.
Camera::Camera(const Camera& other)
    : SerializedComponent<Camera>(other),
      _orthographic(other._orthographic),
      _orthographicSize(other._orthographicSize),
      _depth(other._depth),
      _cullingMask(other._cullingMask),
      _clearFlags(other._clearFlags),
      _nearClipPlane(other._nearClipPlane),
      _farClipPlane(other._farClipPlane),
      _rectX(other._rectX),
      _rectY(other._rectY),
      _rectWidth(other._rectWidth),
      _rectHeight(other._rectHeight),
      backgroundColor(other.backgroundColor),
      _aspectOverride(other._aspectOverride) {}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->_depth != b->_depth) return a->_depth < b->_depth;
        return a->_enableOrder < b->_enableOrder;
    });
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(Enabled().size()); }

// Among enabled cameras tagged MainCamera the lowest depth wins, then the earliest enabled; null
// when there is none.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->CompareTag("MainCamera")) continue;
        if (best == nullptr || c->_depth < best->_depth ||
            (c->_depth == best->_depth && c->_enableOrder < best->_enableOrder))
            best = c;
    }
    return best;
}

void Camera::SetOrthographic(bool orthographic) {
    if (!orthographic) Log::Warning("Camera.SetOrthographic: only orthographic cameras exist; staying orthographic");
}

void Camera::SetOrthographicSize(float size) {
    // Written as !(size > 0) so that NaN is refused too.
    if (!(size > 0) || !std::isfinite(size)) {
        Log::Warning("Camera.SetOrthographicSize: " + std::to_string(size) + " is not a positive size; ignored");
        return;
    }
    _orthographicSize = size;
}

// True means the camera draws the layer: a mask of 5 (binary 101) shows layers 0 and 2. The range
// check keeps the shift below 32 bits.
bool Camera::Culls(int layer) const {
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(_cullingMask) >> layer) & 1u;
}

Vector2 Camera::ScreenSize() {
    const ScreenPoint size = RenderDevice::Current().OutputSize();
    return {size.x, size.y};
}

// Clamps the edges, not the size: x 0.5 with width 1 ends at 1.5, is cut to 1 and covers the right
// half. The max turns a negative width into an empty rectangle.
Rect Camera::pixelRect() const {
    const Vector2 screen = ScreenSize();
    const float x0 = std::clamp(_rectX, 0.0f, 1.0f), y0 = std::clamp(_rectY, 0.0f, 1.0f);
    const float x1 = std::clamp(_rectX + _rectWidth, 0.0f, 1.0f), y1 = std::clamp(_rectY + _rectHeight, 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * screen.x, y0 * screen.y, std::max(x0, x1) * screen.x, std::max(y0, y1) * screen.y);
}

void Camera::SetRect(const Rect& normalized) {
    _rectX = normalized.x;
    _rectY = normalized.y;
    _rectWidth = normalized.width;
    _rectHeight = normalized.height;
}

void Camera::SetScreenRect(const Rect& screenPixels) {
    const Vector2 screen = ScreenSize();
    // With no output size to divide by, the old rectangle stays. Fractions are stored, so the
    // viewport follows later size changes: 480 of 1920 pixels is kept as 0.25.
    if (screen.x <= 0 || screen.y <= 0) return;
    SetRect({screenPixels.x / screen.x, screenPixels.y / screen.y, screenPixels.width / screen.x,
             screenPixels.height / screen.y});
}

float Camera::aspect() const {
    // An aspect from SetAspect wins over the viewport's shape; a viewport without height counts as
    // square.
    if (_aspectOverride > 0) return _aspectOverride;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        Log::Warning("Camera.SetAspect: " + std::to_string(aspect) + " is not a positive aspect; ignored");
        return;
    }
    _aspectOverride = aspect;
}

// Undoes the camera's position and rotation, then scales so that the centre is 0.5. With size 5
// and aspect 2 the view is 20 by 10 units, so a point 5 to the right of the camera gets 5 / 20 +
// 0.5 = 0.75.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    const Vector3 position = t ? t->position() : Vector3{};
    const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
    const Vector3 local = Quaternion::Inverse(rotation) * (world - position);
    const float halfHeight = _orthographicSize;
    const float halfWidth = _orthographicSize * aspect();
    return {halfWidth > 0 ? local.x / (2 * halfWidth) + 0.5f : 0.5f,
            halfHeight > 0 ? local.y / (2 * halfHeight) + 0.5f : 0.5f, local.z};
}

// Reverses WorldToViewportPoint: 0.75 gives (0.75 - 0.5) * 2 * 10 = 5 to the right. The caller
// must supply the depth in z.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    const Vector3 position = t ? t->position() : Vector3{};
    const Quaternion rotation = t ? t->rotation() : Quaternion::identity();
    const float halfHeight = _orthographicSize;
    const float halfWidth = _orthographicSize * aspect();
    const Vector3 local{(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, viewport.z};
    return position + rotation * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The flip is its own inverse: at an output height of 1080, 100 becomes 980 and 980 becomes 100.
Vector2 Camera::ScreenToWindowPoint(const Vector2& screen) { return {screen.x, ScreenSize().y - screen.y}; }
Vector2 Camera::WindowToScreenPoint(const Vector2& window) { return {window.x, ScreenSize().y - window.y}; }

// Goes by way of the screen, the space that camera and canvas share, then into the canvas's local
// units.
Vector2 Camera::WorldToCanvasPoint(const Vector3& world, const Canvas& canvas) const {
    const Vector3 screen = WorldToScreenPoint(world);
    const Vector3 onCanvas = canvas.ScreenToWorldPoint({screen.x, screen.y});
    return canvas.transform() ? Vector2(canvas.transform()->InverseTransformPoint(onCanvas)) : Vector2(onCanvas);
}

Vector3 Camera::CanvasToWorldPoint(const Vector2& canvasPoint, const Canvas& canvas, float planeZ) const {
    const Vector3 onCanvas = canvas.transform() ? canvas.transform()->TransformPoint(canvasPoint) : Vector3(canvasPoint);
    const Vector2 screen = canvas.WorldToScreenPoint(onCanvas);
    const float cameraZ = transform() ? transform()->position().z : 0.0f;
    // Depth from the camera to the wanted plane: for an unrotated camera at z = -10, plane 0 is 10
    // away.
    return ScreenToWorldPoint({screen.x, screen.y, planeZ - cameraZ});
}

Rect Camera::VisibleWorldRect() const {
    // All four corners: under a rotated camera two opposite corners do not bound the view.
    const Vector3 corners[] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                               ViewportToWorldPoint({0, 1, 0}), ViewportToWorldPoint({1, 1, 0})};
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

ScreenPoint Camera::WorldToWindowPoint(const Vector3& world) const {
    const Vector3 screen = WorldToScreenPoint(world);
    return {screen.x, ScreenSize().y - screen.y};
}

// Min and max keep the sizes positive when the camera is upside down. The upper screen edge
// becomes the window's y: bottom 200 and top 300 at height 1080 give y 780 and height 100.
ScreenRect Camera::WorldToWindowRect(const Rect& world) const {
    const Vector3 a = WorldToScreenPoint({world.xMin(), world.yMin(), 0});
    const Vector3 b = WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    return ScreenRect{left, ScreenSize().y - top, right - left, top - bottom};
}

// A vertical scale: 1080 pixels at size 5 show 10 units, so 108 pixels each. An aspect set by hand
// does not enter into it.
float Camera::PixelsPerUnit() const {
    return _orthographicSize > 0 ? pixelRect().height / (2 * _orthographicSize) : 0.0f;
}

void Camera::Render(RenderDevice& renderer) const {
    const Vector2 screen = ScreenSize();
    const Rect px = pixelRect();
    const bool fullScreen = px.x <= 0 && px.y <= 0 && px.width >= screen.x && px.height >= screen.y;
    // A camera with a smaller viewport draws nothing outside it.
    std::optional<ScreenRect> viewport;
    if (!fullScreen) viewport = ScreenRect{px.x, screen.y - px.yMax(), px.width, px.height};
    ClipScope clip(renderer, viewport);
    if (_clearFlags == CameraClearFlags::SolidColor) {
        if (fullScreen) {
            renderer.Clear(ToRgba(backgroundColor));
        } else {
            // Fills just the camera's own area, so what other cameras drew around it stays.
            renderer.FillRect(ScreenRect{px.x, screen.y - px.yMax(), px.width, px.height}, ToRgba(backgroundColor));
        }
    }
    // Renderers and (for the main camera) world-space canvases, in one order.
    struct Item {
        int layer;
        int order;
        std::vector<int> path;
        // Either renderer or canvas is set and the other is null; the draw loop chooses by
        // renderer.
        const Renderer* renderer;
        Canvas* canvas;
    };
    std::vector<Item> items;
    for (const Renderer* r : Renderer::ActiveRenderers()) {
        if (!r->isVisible() || !Culls(r->gameObject()->layer())) continue;
        items.push_back({r->sortingLayerValue(), r->sortingOrder(), Renderer::HierarchyKey(r->transform()), r, nullptr});
    }
    // One camera alone draws the canvases, or each further camera would draw them again.
    if (Camera::main() == this)
        for (Canvas* c : UiRenderer::CameraBatches()) {
            if (!Culls(c->gameObject()->layer())) continue;
            items.push_back({c->sortingLayerValue(), c->sortingOrder(), Renderer::HierarchyKey(c->transform()), nullptr, c});
        }
    // The path decides within equal layer and order; vectors compare element by element, so {0}
    // comes before {0, 1}. On a full tie the stable sort keeps renderers ahead of canvases.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    for (const Item& item : items) {
        // One broken renderer must not blank the rest of the world.
        try {
            if (item.renderer) {
                const DrawSourceScope source(renderer, item.renderer->gameObject()->GetInstanceID());
                item.renderer->Render(renderer, *this);
            } else {
                UiRenderer::DrawBatch(renderer, item.canvas);
            }
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void Camera::SetDepth(float depth) {
    if (!std::isfinite(depth)) {
        Log::Warning("Camera.SetDepth: not a finite depth; ignored");
        return;
    }
    _depth = depth;
    // The draw order is fixed when the drawer is added, so a new depth needs a new drawer. A
    // disabled camera has id 0 and uses the depth at its next OnEnable.
    if (_drawerId != 0) {
        RenderDevice::RemoveFrameDrawer(_drawerId);
        AddDrawer();
    }
}

// Overwrites _drawerId, so an earlier drawer must be removed first or its id is lost. The drawer
// resolves the Ref each frame and draws nothing when it gives null.
void Camera::AddDrawer() {
    Ref<Camera> self(this);
    _drawerId = RenderDevice::AddFrameDrawer(
        [self](RenderDevice& renderer) {
            if (const Camera* camera = self.Get()) camera->Render(renderer);
        },
        DrawOrderFor(_depth));
}

void Camera::OnEnable() {
    // Enabling again gives a new number, so the camera goes behind others of equal depth.
    _enableOrder = nextEnableOrder++;
    Enabled().push_back(this);
    InstallCanvasProjection();
    AddDrawer();
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
    if (_drawerId != 0) RenderDevice::RemoveFrameDrawer(_drawerId);
    // Without the 0, SetDepth on a disabled camera would add a drawer again.
    _drawerId = 0;
}

ENGINE_COMPONENT(Camera);

} // namespace Engine
