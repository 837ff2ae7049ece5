/*
 * Works through whichever skeleton reference is set, the UI graphic taking precedence over the
 * world skeleton in each method. Enabling runs in a fixed order: find the skeleton, hide it,
 * restart the animation, then schedule the reveal.
 */
#include "stage/DragonRainbowTrail.h"

#include "engine/core/GameObject.h"

namespace Cindervale {

void RainbowTrailSkeleton::OnEnable() {
    BaseBehaviour::OnEnable();
    // The look-up runs only when both references are empty, so one set in data is kept.
    if (!SkeletonGraphic && !SkeletonAnimation) {
        SkeletonGraphic = Engine::Ref<Engine::SkeletonGraphic>(GetComponent<Engine::SkeletonGraphic>());
        SkeletonAnimation = Engine::Ref<Engine::SkeletonAnimation>(GetComponent<Engine::SkeletonAnimation>());
    }
    Show(false);
    if (SkeletonGraphic)
        SkeletonGraphic->state().SetAnimation(0, kAnimationName, false);
    else if (SkeletonAnimation)
        SkeletonAnimation->state().SetAnimation(0, kAnimationName, false);
    // The delayed callback tests this reference, since the component may be gone when the delay
    // ends.
    Engine::Ref<RainbowTrailSkeleton> self(this);
    Invoke([self] {
        if (self) self->Show(true);
    }, kShowDelay);
}

void RainbowTrailSkeleton::Show(bool show) {
    if (Engine::SkeletonGraphic* graphic = SkeletonGraphic.Get()) {
        Engine::Color colour = graphic->color();
        // Only alpha changes, so the graphic keeps its tint.
        colour.a = show ? 1.0f : 0.0f;
        graphic->SetColor(colour);
    } else if (Engine::SkeletonAnimation* skeleton = SkeletonAnimation.Get()) {
        skeleton->SetEnabled(show);
    }
}

bool RainbowTrailSkeleton::Showing() const {
    if (const Engine::SkeletonGraphic* graphic = SkeletonGraphic.Get()) return graphic->color().a > 0;
    if (const Engine::SkeletonAnimation* skeleton = SkeletonAnimation.Get()) return skeleton->enabled();
    return false;
}

ENGINE_COMPONENT(RainbowTrailSkeleton);

} // namespace Cindervale
