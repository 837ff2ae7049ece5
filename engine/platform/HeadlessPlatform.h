#pragma once
// The platform without a window: input comes only from InputEvents::Inject
// (tests, bots), and nothing is drawn.
#include "engine/core/Runtime.h"

namespace Engine {

class HeadlessPlatform final : public IPlatform {
public:
    bool IsHeadless() const override { return true; }
    // Makes the injected events this frame's input.
    void PollInput() override;
    void Render() override {}
};

} // namespace Engine
