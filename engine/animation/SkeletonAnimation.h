#pragma once
// SkeletonAnimation: a 2D skeleton on a game object. It owns an AnimationState, moves it
// every frame by the frame's time (times its time scale) and poses the bones, whose world
// positions followers and game code read. flipX mirrors the skeleton about the object.
// The pose is computed when something reads it (a bone, a draw), at most once per update:
// a skeleton nobody draws or follows (a headless run) costs no posing.
//
// It is a renderer (engine/render/Renderer.h): cameras draw each slot's attachment as a quad
// that follows its bone (position, rotation, scale), tinted by the slot's colour times the
// renderer's. Skin, attachments, slot colours and material overrides live in skeleton()
// (engine/animation/Skeleton.h) and show in the next draw; LateUpdate marks the pose stale again,
// so an animation set during the frame's updates is drawn in that same frame.
#include "engine/animation/AnimationState.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SkeletonAnimation : public SerializedComponent<SkeletonAnimation, Renderer> {
public:
    // A resource path of skeleton data, loaded when the component wakes.
    std::string _skeletonData;
    // Played on track 0 when it wakes (empty: nothing).
    std::string _animationName;
    bool _loop = false;
    float _timeScale = 1;
    bool _flipX = false;
    bool _flipY = false;
    // World units per skeleton unit.
    float _scale = 1;
    bool _unscaledTime = false;
    // Shown from the start (empty: the default skin only).
    std::string _initialSkin;
    ENGINE_JSON_FIELDS(SkeletonAnimation, Renderer, _skeletonData, _animationName, _loop, _timeScale, _flipX, _flipY,
                       _scale, _unscaledTime, _initialSkin)

    SkeletonAnimation() = default;
    // Settings and data only: the copy has its own state and plays nothing yet.
    SkeletonAnimation(const SkeletonAnimation& other);

    bool LoadSkeletonData(std::string_view resourcePath);
    // Replaces the data (clearing every track).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* skeletonData() const { return _data.get(); }
    AnimationState& state() { return _state; }
    const AnimationState& state() const { return _state; }

    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    bool HasBone(std::string_view bone) const;
    // Skeleton space (units, y up, before flip and scale); zero (logged once) for an unknown bone.
    Vector2 BoneSkeletonPosition(std::string_view bone) const;
    // World space: through flip, scale and the object's transform.
    Vector3 BoneWorldPosition(std::string_view bone) const;
    // Degrees in the world's 2D plane (flip mirrors it).
    float BoneWorldRotation(std::string_view bone) const;
    // Recomputes the bone poses from the state now (after Update and LateUpdate the next read
    // does this).
    void UpdatePose();

    Skeleton& skeleton() { return _skeleton; }
    const Skeleton& skeleton() const { return _skeleton; }
    bool SetSkin(std::string_view name) { return _skeleton.SetSkin(name); }
    bool SetAttachment(std::string_view slot, std::string_view attachment) {
        return _skeleton.SetAttachment(slot, attachment);
    }
    // Slots and bones back to the setup pose, now (the animation poses the bones again at the
    // next update).
    void SetToSetupPose();
    // The quads as drawn, in world space: centre, rotation (degrees) and size in world units.
    void WorldQuads(std::vector<SkeletonQuad>& out) const;

    void Render(RenderDevice& device, const Camera& camera) const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    const BoneTransform* Bone(std::string_view bone) const;
    // Poses the bones when the state moved since they were last posed.
    void EnsurePose() const;
    // Loads `_skeletonData` (once per path) and starts `_animationName` when nothing plays yet.
    void EnsureLoaded();

    std::shared_ptr<const SkeletonData> _data;
    AnimationState _state;
    mutable std::vector<BoneTransform> _world;
    // The animations' attachment keys at the pose's time, by slot index.
    mutable std::vector<std::optional<std::string>> _shown;
    mutable bool _poseStale = false;
    Skeleton _skeleton;
    int64_t _firstFrame = 0;
    std::string _triedData;
};

} // namespace Engine
