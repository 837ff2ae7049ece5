#pragma once
// The base of the kernel's and the game's engine components. Subclasses
// override OnFirstFrame and OnTeardown (calling the base first) rather than
// the engine's Start and OnDestroy hooks.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class BaseBehaviour : public Engine::Component {
public:
    // The first frame of the component's life.
    virtual void OnFirstFrame() {}
    // The component is being destroyed.
    virtual void OnTeardown() {}

protected:
    BaseBehaviour() = default;
    BaseBehaviour(const BaseBehaviour&) = default;

    void Start() override;
    void OnDestroy() override;
};
ENGINE_CLASS(BaseBehaviour);

} // namespace Brasswick::Core
