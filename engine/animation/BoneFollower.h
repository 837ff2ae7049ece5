#pragma once
// BoneFollower: keeps its object on a bone of a skeleton (after the skeleton has posed
// for the frame, in LateUpdate), at an offset from it. Its own z stays; rotation and flip follow
// when asked.
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace Engine {

class BoneFollower : public SerializedComponent<BoneFollower> {
public:
    Ref<SkeletonAnimation> _skeleton;
    std::string _boneName;
    bool _followRotation = false;
    // Mirrors the local scale's x with the skeleton's flipX.
    bool _followFlip = false;
    // Added to the bone's position (its z is not used: the object's own z stays).
    Vector3 _positionOffset;
    ENGINE_JSON_BASE(BoneFollower, _skeleton, _boneName, _followRotation, _followFlip, _positionOffset)

    void SetBone(SkeletonAnimation* skeleton, std::string_view boneName);
    // Whether the skeleton is there and has the bone.
    bool IsValid() const;
    // Moves the object to the bone now.
    void Follow();

    void LateUpdate() override;
};

} // namespace Engine
