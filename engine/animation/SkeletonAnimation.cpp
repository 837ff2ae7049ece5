#include "engine/animation/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : SerializedComponent<SkeletonAnimation>(other),
      _skeletonData(other._skeletonData),
      _animationName(other._animationName),
      _loop(other._loop),
      _timeScale(other._timeScale),
      _flipX(other._flipX),
      _flipY(other._flipY),
      _scale(other._scale),
      _unscaledTime(other._unscaledTime),
      _data(other._data),
      _state(other._data) {}

bool SkeletonAnimation::LoadSkeletonData(std::string_view resourcePath) {
    auto data = SkeletonData::Load(resourcePath);
    if (!data) return false;
    SetSkeletonData(std::move(data));
    return true;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    _state.SetData(_data);
    UpdatePose();
}

const BonePose* SkeletonAnimation::Bone(std::string_view bone) const {
    if (!_data) return nullptr;
    const int index = _data->FindBone(bone);
    if (index < 0 || static_cast<size_t>(index) >= _world.size()) return nullptr;
    return &_world[static_cast<size_t>(index)];
}

bool SkeletonAnimation::HasBone(std::string_view bone) const { return _data && _data->FindBone(bone) >= 0; }

Vector2 SkeletonAnimation::BoneSkeletonPosition(std::string_view bone) const {
    const BonePose* pose = Bone(bone);
    if (pose == nullptr) {
        Log::Warning("SkeletonAnimation '" + name() + "': no bone '" + std::string(bone) + "'");
        return Vector2::zero();
    }
    return {pose->x, pose->y};
}

Vector3 SkeletonAnimation::BoneWorldPosition(std::string_view bone) const {
    const Vector2 p = BoneSkeletonPosition(bone);
    const Vector3 local{(_flipX ? -p.x : p.x) * _scale, (_flipY ? -p.y : p.y) * _scale, 0};
    return transform() ? transform()->TransformPoint(local) : local;
}

float SkeletonAnimation::BoneWorldRotation(std::string_view bone) const {
    const BonePose* pose = Bone(bone);
    if (pose == nullptr) return 0;
    float r = pose->rotation;
    if (_flipX != _flipY) r = -r;
    if (_flipX) r = 180 - r;
    return r + (transform() ? transform()->eulerAngles().z : 0.0f);
}

void SkeletonAnimation::UpdatePose() {
    if (!_data) {
        _world.clear();
        return;
    }
    _world = _data->WorldPoses(_state.PoseOffsets());
}

void SkeletonAnimation::EnsureLoaded() {
    if (_data || _skeletonData.empty() || _triedData == _skeletonData) return;
    _triedData = _skeletonData;
    if (!LoadSkeletonData(_skeletonData)) return;
    if (!_animationName.empty() && !_state.GetCurrent(0)) _state.SetAnimation(0, _animationName, _loop);
    UpdatePose();
}

void SkeletonAnimation::Awake() { EnsureLoaded(); }

void SkeletonAnimation::OnEnable() { _firstFrame = Time::frameCount() + 1; }

void SkeletonAnimation::Update() {
    EnsureLoaded();
    if (Time::frameCount() < _firstFrame) return;
    const float delta = _unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    _state.Update(delta * _timeScale);
    UpdatePose();
}

} // namespace Engine
