/*
 * Plays a skeleton inside a UI canvas. Update advances the state and poses the bones into `_world`
 * and `_shown`, and Draw turns that stored pose into screen sprites. Draw does not pose anything
 * itself, so a change made directly to the state shows only after UpdatePose or the next Update.
 */
#include "engine/animation/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : ComponentImpl<SkeletonGraphic, Graphic>(other),
      _skeletonData(other._skeletonData),
      _animationName(other._animationName),
      _loop(other._loop),
      _timeScale(other._timeScale),
      _scale(other._scale),
      _unscaledTime(other._unscaledTime),
      _initialSkin(other._initialSkin) {
    // Runs last because it reads `_initialSkin`. The data is shared, but skin or attachment
    // changes made on the other's skeleton are not copied.
    SetSkeletonData(other._data);
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    // State and skeleton must hold the same data as `_data`, since the pose is indexed by its
    // bones and slots.
    _state.SetData(_data);
    _skeleton.SetData(_data);
    if (!_initialSkin.empty()) _skeleton.SetSkin(_initialSkin);
    UpdatePose();
}

void SkeletonGraphic::UpdatePose() {
    _world = _data ? _data->WorldTransforms(_state.PoseOffsets()) : std::vector<BoneTransform>{};
    _state.ShownAttachments(_shown);
}

void SkeletonGraphic::SetToSetupPose() {
    _skeleton.SetSlotsToSetupPose();
    _world = _data ? _data->WorldTransforms({}) : std::vector<BoneTransform>{};
    _shown.clear();
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    if (_data || _skeletonData.empty() || _triedLoad) return;
    // Set before loading, so a path that failed is not tried again by this component.
    _triedLoad = true;
    if (auto data = SkeletonData::Load(_skeletonData)) {
        SetSkeletonData(std::move(data));
        if (!_animationName.empty()) _state.SetAnimation(0, _animationName, _loop);
        UpdatePose();
    }
}

void SkeletonGraphic::OnEnable() {
    Graphic::OnEnable();
    // Enabled in frame 10, it first advances in frame 11, so the enabling frame's delta is
    // skipped.
    _firstFrame = Time::frameCount() + 1;
}

void SkeletonGraphic::Update() {
    if (!_data || Time::frameCount() < _firstFrame) return;
    const float delta = _unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    _state.Update(delta * _timeScale);
    UpdatePose();
}

void SkeletonGraphic::Draw(RenderDevice& renderer, const UiDrawState& state) {
    RectTransform* rect = rectTransform();
    Canvas* canvas = state.canvas ? state.canvas : this->canvas();
    if (rect == nullptr || canvas == nullptr || !_data) return;
    // A rect loaded from a template follows its anchors only once its placement is asked for.
    rect->SyncWorldPlacement();
    // A root screen-space canvas places itself from the screen before its children are read.
    canvas->rootCanvas()->ApplyScreenGeometry();
    std::vector<SkeletonQuad> quads;
    _skeleton.Quads(_world, quads, &_shown);
    const float screenHeight = Canvas::ScreenSize().y;
    // Canvas units of this rect, relative to its pivot, onto the screen (y up).
    auto toScreen = [&](Vector2 local) { return canvas->WorldToScreenPoint(rect->TransformPoint(local)); };
    const Vector2 origin = toScreen({0, 0});
    // Measures the screen length of one skeleton unit along each axis, so canvas and rect scaling
    // are included; the magnitude ignores rotation.
    const float unitX = (toScreen({_scale, 0}) - origin).magnitude();
    const float unitY = (toScreen({0, _scale}) - origin).magnitude();
    const float turn = rect->eulerAngles().z;
    for (const SkeletonQuad& q : quads) {
        const Color c = drawColor() * q.color;
        if (!(c.a * state.alpha > 0)) continue;
        const Vector2 center = toScreen(q.center * _scale);
        const float w = std::fabs(q.size.x) * unitX, h = std::fabs(q.size.y) * unitY;
        SpriteDraw draw;
        draw.sprite = q.sprite;
        // The destination is a top-left corner with y down: screen height 1080, centre y 300 and h
        // 100 give 1080 - 300 - 50 = 730. The same change of axis negates the rotation below.
        draw.dest = {center.x - w / 2, screenHeight - center.y - h / 2, w, h};
        // Tint stays opaque because alpha travels separately; otherwise it would count twice.
        draw.tint = ToRgba(Color(c.r, c.g, c.b, 1));
        draw.alpha = c.a * state.alpha;
        draw.flipX = q.size.x < 0;
        draw.flipY = q.size.y < 0;
        draw.rotation = -(q.rotation + turn);
        renderer.DrawSprite(draw);
    }
}

ENGINE_COMPONENT(SkeletonGraphic);

} // namespace Engine
