/*
 * Copies a skeleton bone's world position, and optionally its rotation and flip, onto the object's
 * own transform. LateUpdate runs Follow, and SetBone also runs it at once after changing the
 * target. Follow returns early when the skeleton, bone or transform is missing, leaving the object
 * where it was.
 */
#include "engine/animation/BoneFollower.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {

void BoneFollower::SetBone(SkeletonAnimation* skeleton, std::string_view boneName) {
    _skeleton = Ref<SkeletonAnimation>(skeleton);
    _boneName = std::string(boneName);
    if (skeleton && !skeleton->HasBone(boneName))
        Log::Warning("BoneFollower '" + name() + "': skeleton '" + skeleton->name() + "' has no bone '" + _boneName + "'");
    Follow();
}

bool BoneFollower::IsValid() const {
    const SkeletonAnimation* skeleton = _skeleton.Get();
    return skeleton != nullptr && skeleton->HasBone(_boneName);
}

void BoneFollower::Follow() {
    if (!IsValid() || transform() == nullptr) return;
    const SkeletonAnimation& skeleton = *_skeleton.Get();
    const Vector3 bone = skeleton.BoneWorldPosition(_boneName);
    const Vector3 current = transform()->position();
    transform()->SetPosition({bone.x + _positionOffset.x, bone.y + _positionOffset.y, current.z});
    if (_followRotation) {
        Vector3 euler = transform()->eulerAngles();
        euler.z = skeleton.BoneWorldRotation(_boneName);
        transform()->SetEulerAngles(euler);
    }
    if (_followFlip) {
        Vector3 scale = transform()->localScale();
        // The old sign is dropped first, so repeated calls do not toggle it: 2 becomes -2 and
        // stays -2 while flipX is set.
        const float x = std::fabs(scale.x);
        scale.x = skeleton.flipX() ? -x : x;
        transform()->SetLocalScale(scale);
    }
}

void BoneFollower::LateUpdate() { Follow(); }

ENGINE_COMPONENT(BoneFollower);

} // namespace Engine
