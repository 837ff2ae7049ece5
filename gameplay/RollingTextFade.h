#pragma once
// Reveals the text of the label on its object letter by letter on real time: SecondsPerLetter
// per code point (a letter is never cut inside its UTF-8 sequence), so the game's time scale
// does not slow it. ForceComplete shows the whole text at the reveal's next step. With Loop
// the whole text holds SecondsHoldOnLoopComplete seconds and the reveal starts over.
#include "gameplay/IRollingTextFade.h"
#include "kernel/BaseBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Label.h"

#include <string>

namespace Brasswick::Core::Rendering {

class RollingTextFade : public Engine::ComponentImpl<RollingTextFade, Core::BaseBehaviour>, public IRollingTextFade {
public:
    float SecondsPerLetter = 0.025f;
    float SecondsHoldOnLoopComplete = 0.75f;
    bool StartFadeOnStartBehaviour = true;
    bool Loop = false;
    bool FadeComplete = false;

    ENGINE_JSON_BASE(RollingTextFade, SecondsPerLetter, SecondsHoldOnLoopComplete, StartFadeOnStartBehaviour, Loop)

    void Awake() override;
    void OnFirstFrame() override;
    // Sets the label's text (through the right-to-left-aware setter when asked) and starts
    // revealing it; a reveal already running is replaced.
    void BeginFade(const std::string& fullString, bool useSetLocalizedText) override;
    void ForceComplete() override { FadeComplete = true; }
    bool IsFadeComplete() const override { return FadeComplete; }
    Engine::Label* Text() const { return _label.Get(); }

private:
    Engine::Task<void> Fade(std::string fullString, bool useSetLocalizedText);
    void SetText(const std::string& text, bool useSetLocalizedText);

    Engine::Ref<Engine::Label> _label;
};
ENGINE_CLASS(RollingTextFade, Core::BaseBehaviour, IRollingTextFade);

} // namespace Brasswick::Core::Rendering
