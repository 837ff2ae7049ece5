#pragma once
// Fades an image out after a delay, then loads the next scene in place of the current
// ones. The fade starts at alpha FadeDuration and drops by the frame time each frame, so
// with durations above one second the visible part is the last second.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"

#include <string>

namespace Brasswick::UI {

class FadeWithDelay : public Engine::ComponentImpl<FadeWithDelay> {
public:
    Engine::Ref<Engine::Image> image;
    std::string Scene;
    float StartDelay = 0;
    float FadeDuration = 0;

    void Start() override;
    void StartFade();
    void LoadNextScene();

    ENGINE_JSON_BASE(FadeWithDelay, image, Scene, StartDelay, FadeDuration)

private:
    Engine::Task<void> Fade();
};

} // namespace Brasswick::UI
