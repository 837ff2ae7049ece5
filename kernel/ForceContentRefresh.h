#pragma once
// Makes the UI toolkit recompute a self-sizing element a frame after it is
// switched on: the content-size fitter on the same object is switched off
// for one frame end and on again, once FrameDelayAfterEnable frame ends have
// passed. Nobody waits for it; it stops when the object goes inactive.
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

class ForceContentRefresh : public Engine::ComponentImpl<ForceContentRefresh, BaseBehaviour> {
public:
    int32_t FrameDelayAfterEnable = 1;

    void OnEnable() override;

    ENGINE_JSON_BASE(ForceContentRefresh, FrameDelayAfterEnable)

private:
    static Engine::Task<void> RefreshLayout(Engine::Ref<ForceContentRefresh> self);
};
ENGINE_CLASS(ForceContentRefresh, BaseBehaviour);

} // namespace Brasswick::Core
