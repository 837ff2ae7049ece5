#pragma once
// The take-off trail of effect templates ("Skeleton_SceneObject_VFXTrail_..."): a skeleton in
// the world or under a canvas playing "VFX_TakeOff" once. Each time it is enabled it starts
// hidden (the world skeleton's renderer off, the UI skeleton's alpha 0), starts the animation on
// track 0 and shows itself 0.1 s later, so a pooled trail never flashes its last pose. The
// delayed show is a routine of the component: disabling it cancels the show.
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "kernel/BaseBehaviour.h"

namespace Cindervale {

class RainbowTrailSkeleton : public Engine::ComponentImpl<RainbowTrailSkeleton, Brasswick::Core::BaseBehaviour> {
public:
    static constexpr const char* kAnimationName = "VFX_TakeOff";
    static constexpr float kShowDelay = 0.1f;

    // One of the two; found on the object when not set.
    Engine::Ref<Engine::SkeletonGraphic> SkeletonGraphic;
    Engine::Ref<Engine::SkeletonAnimation> SkeletonAnimation;

    ENGINE_JSON_BASE(RainbowTrailSkeleton, SkeletonGraphic, SkeletonAnimation)

    // Whether the trail shows now.
    bool Showing() const;

protected:
    void OnEnable() override;

private:
    void Show(bool show);
};
ENGINE_CLASS(RainbowTrailSkeleton, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
