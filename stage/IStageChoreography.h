#pragma once
// What the stage, its nests and their panels ask of the game's choreographer:
// the queue of dragon flights onto their pedestals, camera focus on world
// objects, swipe scrolling, the nest panels and the short sequences of a
// nest bought, upgraded or automated. The game's choreographer answers it;
// the stage finds it as the gameplay service's choreographer.
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "stage/PendingDragonChoreography.h"

namespace Cindervale {

class AttractionInstance;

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
    // False while a camera is still moving: in-world buttons refuse taps then.
    virtual bool AllowGameplayButtons() const = 0;
    // A nest was bought, its card upgraded, or it was automated.
    virtual void PurchaseAttraction(AttractionInstance& nest) = 0;
    virtual void UpgradeAttraction(AttractionInstance& nest) = 0;
    virtual void AutomateAttraction(AttractionInstance& nest) = 0;
};
ENGINE_INTERFACE(IStageChoreography);

} // namespace Cindervale
