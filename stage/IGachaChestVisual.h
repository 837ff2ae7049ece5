#pragma once
// The animated chest of a gacha reward as the rewards dialog drives it: set up from its
// chest record, told which animation to play, and advanced once per frame while the dialog
// is open (it plays its queued animations in order).
#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Cindervale {

class GachaChestData;

class IGachaChestVisual {
public:
    enum class eAnimation { Idle = 0, Open = 1, Open_Bounce = 2 };

    virtual ~IGachaChestVisual() = default;
    virtual void Initialize(std::shared_ptr<GachaChestData> data) = 0;
    virtual void PlayAnimation(eAnimation animation, bool loop) = 0;
    // Starts the next queued animation once the current one has ended.
    virtual void UpdateAnimationQueue() = 0;
};
ENGINE_INTERFACE(IGachaChestVisual);

} // namespace Cindervale
