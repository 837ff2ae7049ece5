#pragma once
// The game's cut-scene actor: its skeletal animator seen as a dragon's, whose
// current animation a cut-scene may force to give way.
#include "cutscenes/NISActorInstanceBase.h"
#include "stage/IDragonSkeletonAnimator.h"

namespace Cindervale {

class CindervaleNISActorInstance
    : public Engine::ComponentImpl<CindervaleNISActorInstance, Brasswick::Core::Objects::NISActorInstanceBase> {
public:
    ENGINE_JSON_FIELDS(CindervaleNISActorInstance, Brasswick::Core::Objects::NISActorInstanceBase)

    // None when the skeletal animator is not a dragon's.
    IDragonSkeletonAnimator* DragonSkeletonAnimator() const {
        return dynamic_cast<IDragonSkeletonAnimator*>(SkeletonAnimator());
    }
    void ForceAnimationInterrupt() override {
        if (IDragonSkeletonAnimator* dragon = DragonSkeletonAnimator()) dragon->ForceInterrupt();
    }
};
ENGINE_CLASS(CindervaleNISActorInstance, Brasswick::Core::Objects::NISActorInstanceBase);

} // namespace Cindervale
