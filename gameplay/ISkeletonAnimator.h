#pragma once
// What cut-scene actors ask of a unit's skeletal animator: actor states with a
// pose, facing, bone followers, a forced interrupt and the freeze time the next
// animation change reads. The skeletal animator component implements it.
#include <string>

#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/ActionEnum.h"

class ISkeletonAnimator {
public:
    virtual ~ISkeletonAnimator() = default;
    virtual Engine::Task<void> Initialize() = 0;
    virtual void SetState(Cindervale::ActionEnum::eActorState state, Cindervale::ActionEnum::ePose pose) = 0;
    virtual void SetFacing(Cindervale::ActionEnum::eFacing facing) = 0;
    // Makes `follower` follow the skeleton bone `boneName`.
    virtual void SetupBoneFollower(const std::string& boneName, Engine::Transform* follower) = 0;
    // Lets the next animation request through whatever plays now.
    virtual void ForceInterrupt() = 0;
    // Seconds into the next animation at which it freezes; negative: no freeze.
    virtual void SetQueuedFreezeTime(float seconds) = 0;
};
ENGINE_INTERFACE(ISkeletonAnimator);
