/*
 * Plays skeleton animations on an object in the world and draws the result as sprites. Update
 * advances the animation state and only marks the pose stale; EnsurePose recomputes bones and
 * keyed attachments when a bone query or a draw next needs them. WorldQuads then applies flip,
 * scale and the transform, and Render sends the quads to the device. Data comes from the
 * _skeletonData path, or directly through SetSkeletonData, which resets the skeleton and the pose.
 */
#include "engine/animation/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

#include <cmath>

namespace Engine {

// The copy shares the source's data but gets its own state and skeleton. Playback position, slot
// changes and material overrides are not carried over, and the skin is _initialSkin, not the one
// currently shown.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : SerializedComponent<SkeletonAnimation, Renderer>(other),
      _skeletonData(other._skeletonData),
      _animationName(other._animationName),
      _loop(other._loop),
      _timeScale(other._timeScale),
      _flipX(other._flipX),
      _flipY(other._flipY),
      _scale(other._scale),
      _unscaledTime(other._unscaledTime),
      _initialSkin(other._initialSkin),
      _data(other._data),
      _state(other._data) {
    _skeleton.SetData(_data);
    if (!_initialSkin.empty()) _skeleton.SetSkin(_initialSkin);
    UpdatePose();
}

bool SkeletonAnimation::LoadSkeletonData(std::string_view resourcePath) {
    auto data = SkeletonData::Load(resourcePath);
    // A failed load leaves the current data in place.
    if (!data) return false;
    SetSkeletonData(std::move(data));
    return true;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    _state.SetData(_data);
    _skeleton.SetData(_data);
    // Has to follow SetData, which clears the skin and supplies the names SetSkin checks against.
    if (!_initialSkin.empty()) _skeleton.SetSkin(_initialSkin);
    UpdatePose();
}

// The result points into _world, which the next pose computation replaces, so read it at once and
// do not keep it.
const BoneTransform* SkeletonAnimation::Bone(std::string_view bone) const {
    if (!_data) return nullptr;
    EnsurePose();
    const int index = _data->FindBone(bone);
    if (index < 0 || static_cast<size_t>(index) >= _world.size()) return nullptr;
    return &_world[static_cast<size_t>(index)];
}

bool SkeletonAnimation::HasBone(std::string_view bone) const { return _data && _data->FindBone(bone) >= 0; }

Vector2 SkeletonAnimation::BoneSkeletonPosition(std::string_view bone) const {
    const BoneTransform* pose = Bone(bone);
    if (pose == nullptr) {
        Log::Warning("SkeletonAnimation '" + name() + "': no bone '" + std::string(bone) + "'");
        return Vector2::zero();
    }
    return {pose->x, pose->y};
}

Vector3 SkeletonAnimation::BoneWorldPosition(std::string_view bone) const {
    const Vector2 p = BoneSkeletonPosition(bone);
    // Mirror and scale come before the transform: a bone at (2, 1) with _flipX and _scale 0.5 is
    // at (-1, 0.5) locally. An unknown bone gives the object's own position.
    const Vector3 local{(_flipX ? -p.x : p.x) * _scale, (_flipY ? -p.y : p.y) * _scale, 0};
    return transform() ? transform()->TransformPoint(local) : local;
}

float SkeletonAnimation::BoneWorldRotation(std::string_view bone) const {
    const BoneTransform* pose = Bone(bone);
    if (pose == nullptr) return 0;
    float r = pose->rotation;
    if (_flipX != _flipY) r = -r;
    if (_flipX) r = 180 - r;
    return r + (transform() ? transform()->eulerAngles().z : 0.0f);
}

void SkeletonAnimation::UpdatePose() {
    _poseStale = true;
    EnsurePose();
}

// Runs from const readers and does nothing while the pose is fresh, so many bone queries in a
// frame cost one computation.
void SkeletonAnimation::EnsurePose() const {
    if (!_poseStale) return;
    _poseStale = false;
    if (!_data) {
        _world.clear();
        _shown.clear();
        return;
    }
    _world = _data->WorldTransforms(_state.PoseOffsets());
    _state.ShownAttachments(_shown);
}

void SkeletonAnimation::SetToSetupPose() {
    _skeleton.SetSlotsToSetupPose();
    // Marked fresh so EnsurePose does not put the animated pose back; this lasts until Update or
    // LateUpdate marks it stale again.
    _poseStale = false;
    _world = _data ? _data->WorldTransforms({}) : std::vector<BoneTransform>{};
    _shown.clear();
}

void SkeletonAnimation::LateUpdate() {
    // A bone query made after Update may already have computed a pose. Marking it stale here lets
    // the draw pick up later changes to the animation state.
    if (_data) _poseStale = true;
}

void SkeletonAnimation::WorldQuads(std::vector<SkeletonQuad>& out) const {
    EnsurePose();
    _skeleton.Quads(_world, out, &_shown);
    const Transform* t = transform();
    const Vector3 lossy = t ? t->lossyScale() : Vector3::one();
    const float turn = t ? t->eulerAngles().z : 0.0f;
    for (SkeletonQuad& q : out) {
        const Vector3 local{(_flipX ? -q.center.x : q.center.x) * _scale, (_flipY ? -q.center.y : q.center.y) * _scale, 0};
        const Vector3 world = t ? t->TransformPoint(local) : local;
        q.center = {world.x, world.y};
        float r = q.rotation;
        // One mirror reverses the sense of rotation and two cancel out: with only _flipX, a quad
        // at 30 degrees goes to -30 and its width changes sign.
        if (_flipX != _flipY) r = -r;
        q.rotation = r + turn;
        q.size = {q.size.x * _scale * lossy.x * (_flipX ? -1.0f : 1.0f), q.size.y * _scale * lossy.y * (_flipY ? -1.0f : 1.0f)};
    }
}

void SkeletonAnimation::Render(RenderDevice& device, const Camera& camera) const {
    std::vector<SkeletonQuad> quads;
    WorldQuads(quads);
    const float ppu = camera.PixelsPerUnit();
    for (const SkeletonQuad& q : quads) {
        Color c = q.color * color();
        // Written this way so that a NaN alpha is skipped too.
        if (!(c.a > 0)) continue;
        const ScreenPoint center = camera.WorldToWindowPoint({q.center.x, q.center.y, 0});
        const float w = std::fabs(q.size.x) * ppu, h = std::fabs(q.size.y) * ppu;
        SpriteDraw draw;
        draw.sprite = q.sprite;
        // dest starts at the corner: a 2 by 1 quad at 50 pixels per unit, centred on (400, 300),
        // starts at (350, 275) and is 100 by 50.
        draw.dest = {center.x - w / 2, center.y - h / 2, w, h};
        draw.alpha = c.a;
        // Alpha already travels in draw.alpha, so the tint is made opaque to avoid fading twice.
        c.a = 1;
        draw.tint = Camera::ToRgba(c);
        // A mirrored quad flips its picture; the world turns counter-clockwise, the window clockwise.
        draw.flipX = q.size.x < 0;
        draw.flipY = q.size.y < 0;
        draw.rotation = -q.rotation;
        device.DrawSprite(draw);
    }
}

void SkeletonAnimation::EnsureLoaded() {
    // _triedData stops a path that failed from being loaded again every frame; changing
    // _skeletonData allows another try.
    if (_data || _skeletonData.empty() || _triedData == _skeletonData) return;
    _triedData = _skeletonData;
    if (!LoadSkeletonData(_skeletonData)) return;
    if (!_animationName.empty() && !_state.GetCurrent(0)) _state.SetAnimation(0, _animationName, _loop);
    // The load computed a pose before the animation was set, so it is computed again.
    UpdatePose();
}

void SkeletonAnimation::Awake() { EnsureLoaded(); }

void SkeletonAnimation::OnEnable() {
    Renderer::OnEnable();
    // Enabled in frame 100, the animation first advances in frame 101, so its opening pose is not
    // skipped.
    _firstFrame = Time::frameCount() + 1;
}

void SkeletonAnimation::OnDisable() { Renderer::OnDisable(); }

void SkeletonAnimation::Update() {
    // Comes before the frame check so that data named after Awake is loaded even in the frame that
    // does not advance.
    EnsureLoaded();
    if (Time::frameCount() < _firstFrame) return;
    const float delta = _unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    _state.Update(delta * _timeScale);
    _poseStale = true;
}

ENGINE_COMPONENT(SkeletonAnimation);

} // namespace Engine
