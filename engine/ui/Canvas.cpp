/*
 * Resolves a canvas's place among nested canvases and fits root screen-space canvases to the
 * output size. Scale, projection and geometry are decided at the root, found by climbing
 * parentCanvas. The list of enabled canvases and the world projection are shared by all canvases
 * through Registry. Changes to scale or render mode bump the layout counter.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/EngineSettings.h"
#include "engine/core/ChangeCounters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>

namespace Engine {

namespace {

struct CanvasState {
    // Plain pointers, not owned: OnEnable adds a canvas and OnDisable takes it out.
    std::vector<Canvas*> active;
    WorldProjection projection;
};

CanvasState& Registry() {
    static CanvasState state;
    return state;
}

} // namespace

// _applying is left out, so a copy starts with it false even if the source is in the middle of
// ApplyScreenGeometry.
Canvas::Canvas(const Canvas& other)
    : ComponentImpl<Canvas>(other),
      _renderMode(other._renderMode),
      _sortingOrder(other._sortingOrder),
      _overrideSorting(other._overrideSorting),
      _sortingLayerName(other._sortingLayerName),
      _scaleFactor(other._scaleFactor) {}

bool Canvas::isScreenSpace() const { return _renderMode != RenderMode::WorldSpace; }

void Canvas::SetSortingLayerName(std::string name) {
    if (!EngineSettings::HasSortingLayer(name))
        Log::Warning("Canvas \"" + this->name() + "\": unknown sorting layer \"" + name + "\"; it sorts as Default");
    _sortingLayerName = std::move(name);
}

// Climbs until a canvas overrides sorting or has no parent, so the result is never null.
const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->_overrideSorting) {
        const Canvas* parent = c->parentCanvas();
        if (parent == nullptr) break;
        c = parent;
    }
    return c;
}

// The search starts at the parent transform, so a canvas never finds itself, and disabled canvases
// are passed over.
Canvas* Canvas::parentCanvas() const {
    const Transform* t = transform();
    for (t = t != nullptr ? t->parent() : nullptr; t != nullptr; t = t->parent())
        if (Canvas* c = t->GetComponent<Canvas>(); c != nullptr && c->enabled()) return c;
    return nullptr;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    while (Canvas* parent = c->parentCanvas()) c = parent;
    return c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // A nested canvas's own _scaleFactor has no effect. The call goes one level deep, because the
    // root is its own root.
    if (root != this) return root->scaleFactor();
    if (isScreenSpace())
        if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
            return scaler->ComputeScaleFactor(ScreenSize());
    return _scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN is refused too, along with zero and negative values.
    if (!(factor > 0)) {
        Log::Error("Canvas \"" + name() + "\": scale factor must be positive");
        return;
    }
    _scaleFactor = factor;
    ChangeCounters::BumpLayout();
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    ChangeCounters::BumpLayout();
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world) const {
    const Canvas* root = rootCanvas();
    // With no projection set the std::function is empty, and calling it would throw; the vector is
    // converted directly instead.
    if (!root->isScreenSpace() && Registry().projection.worldToScreen) return Registry().projection.worldToScreen(world);
    return Vector2(world);
}

Vector3 Canvas::ScreenToWorldPoint(const Vector2& screen) const {
    const Canvas* root = rootCanvas();
    if (!root->isScreenSpace() && Registry().projection.screenToWorld) return Registry().projection.screenToWorld(screen);
    return Vector3(screen);
}

void Canvas::ApplyScreenGeometry() {
    // _applying stops the recursion that would arise if the rect setters below read the rect and
    // came back here.
    if (_applying || !isScreenSpace() || !isRootCanvas()) return;
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (rect == nullptr) return;
    _applying = true;
    const float scale = scaleFactor();
    const Vector2 screen = ScreenSize();
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors(Vector2::zero(), Vector2::zero());
    // For a 1920x1080 screen at scale 2 the size is 960x540 canvas units, which the local scale of
    // 2 brings back to full pixels. With the pivot in the middle and both anchors at zero, the
    // position is the screen centre, (960, 540).
    rect->SetSizeDelta(screen / scale);
    rect->SetAnchoredPosition(screen / 2);
    // Scale and rotation are written only when they differ, so a repeated call leaves them
    // untouched.
    if (rect->localScale() != Vector3(scale, scale, 1)) rect->SetLocalScale({scale, scale, 1});
    if (rect->localRotation() != Quaternion::identity()) rect->SetLocalRotation(Quaternion::identity());
    _applying = false;
}

Vector2 Canvas::ScreenSize() {
    const ScreenPoint size = RenderDevice::Current().OutputSize();
    return {size.x, size.y};
}

void Canvas::SetWorldProjection(WorldProjection projection) { Registry().projection = std::move(projection); }
void Canvas::ResetWorldProjection() { Registry().projection = {}; }

int Canvas::sortingLayerValue() const { return EngineSettings::SortingLayerValue(_sortingLayerName); }

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry().active; }

void Canvas::OnEnable() {
    Registry().active.push_back(this);
    UiRenderer::Install();
}

void Canvas::OnDisable() { std::erase(Registry().active, this); }

ENGINE_COMPONENT(Canvas);

} // namespace Engine
