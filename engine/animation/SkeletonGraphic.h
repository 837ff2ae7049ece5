#pragma once
// SkeletonGraphic: a skeleton drawn as a UI graphic under a canvas, through the UI renderer
// (so it sorts, clips and fades with the widgets around it). The skeleton's origin sits on the
// rect transform's pivot; `_scale` is canvas units per skeleton unit. It plays its own
// AnimationState on the frame's time, like SkeletonAnimation, and shows the same quads: each
// slot's attachment following its bone, tinted by the slot's colour times the graphic's.
#include "engine/animation/AnimationState.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SkeletonGraphic : public ComponentImpl<SkeletonGraphic, Graphic> {
public:
    // A resource path of skeleton data, loaded when the component wakes.
    std::string _skeletonData;
    // Played on track 0 when it wakes (empty: nothing).
    std::string _animationName;
    bool _loop = false;
    float _timeScale = 1;
    float _scale = 100;
    bool _unscaledTime = false;
    std::string _initialSkin;
    ENGINE_JSON_FIELDS(SkeletonGraphic, Graphic, _skeletonData, _animationName, _loop, _timeScale, _scale,
                       _unscaledTime, _initialSkin)

    SkeletonGraphic() = default;
    // Settings and data only: the copy has its own state and plays nothing yet.
    SkeletonGraphic(const SkeletonGraphic& other);

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* skeletonData() const { return _data.get(); }
    AnimationState& state() { return _state; }
    Skeleton& skeleton() { return _skeleton; }
    const Skeleton& skeleton() const { return _skeleton; }
    bool SetSkin(std::string_view name) { return _skeleton.SetSkin(name); }
    bool SetAttachment(std::string_view slot, std::string_view attachment) {
        return _skeleton.SetAttachment(slot, attachment);
    }
    void SetToSetupPose();
    // Poses the bones from the state now.
    void UpdatePose();

    void Draw(RenderDevice& renderer, const UiDrawState& state) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::shared_ptr<const SkeletonData> _data;
    AnimationState _state;
    Skeleton _skeleton;
    std::vector<BoneTransform> _world;
    // The animations' attachment keys at the pose's time, by slot index.
    std::vector<std::optional<std::string>> _shown;
    int64_t _firstFrame = 0;
    bool _triedLoad = false;
};

} // namespace Engine
