#pragma once
// What the stage and its nests ask of the game's choreographer: the queue of
// dragon flights onto their pedestals, camera focus on world objects, swipe
// scrolling and the nest panels. The game's choreographer answers it; the
// stage finds it as the gameplay service's choreographer.
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "stage/PendingDragonChoreography.h"

namespace Cindervale {

class IStageChoreography {
public:
    virtual ~IStageChoreography() = default;
    // Queues a flight; the choreographer starts it once the dragon's nest is active.
    virtual void QueuePendingDragonChoreo(PendingDragonChoreography request) = 0;
    virtual void FocusOnTransform(Engine::Transform* target, bool warp, bool overrideInput, bool allowOffset,
                                  bool applyOffset) = 0;
    virtual void SetAllowScroll(bool allow) = 0;
    virtual void ShowAttractionUI(bool show) = 0;
    // Puts the gameplay camera back on its default move target.
    virtual void ResetCameraMoveTarget() = 0;
    // Seconds the gameplay camera needs to reach its move target at its maximum speed.
    virtual float GetTimeToMoveTarget() const = 0;
};
ENGINE_INTERFACE(IStageChoreography);

} // namespace Cindervale
