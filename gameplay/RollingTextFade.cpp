/*
 * Reveals a label's text by raising its visible-character limit once per frame in proportion to
 * unscaled elapsed time. BeginFade replaces the running routine, and Fade then writes the text,
 * steps the limit and repeats when Loop is set. FadeComplete is the shared signal: Fade clears it
 * as a pass begins, and setting it from outside ends that pass early.
 */
#include "gameplay/RollingTextFade.h"

#include "ui/core/RichTextExtension.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Brasswick::Core::Rendering {

void RollingTextFade::Awake() {
    BaseBehaviour::Awake();
    _label = Engine::Ref<Engine::Label>(gameObject()->GetComponent<Engine::Label>());
}

void RollingTextFade::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    if (StartFadeOnStartBehaviour && _label) BeginFade(_label->text(), false);
}

void RollingTextFade::BeginFade(const std::string& fullString, bool useSetLocalizedText) {
    if (!_label) _label = Engine::Ref<Engine::Label>(gameObject()->GetComponent<Engine::Label>());
    // The reveal is this component's only routine.
    StopAllRoutines();
    // Fade takes the string by value, so the routine keeps its own copy across frames after the
    // caller's string is gone.
    StartRoutine(Fade(fullString, useSetLocalizedText));
}

void RollingTextFade::SetText(const std::string& text, bool useSetLocalizedText) {
    Engine::Label* label = _label.Get();
    if (label == nullptr) return;
    if (useSetLocalizedText)
        UI::RichTextExtension::SetLocalizedText(label, text);
    else
        label->SetText(text);
}

Engine::Task<void> RollingTextFade::Fade(std::string fullString, bool useSetLocalizedText) {
    while (true) {
        SetText(fullString, useSetLocalizedText);
        FadeComplete = false;
        Engine::Label* label = _label.Get();
        // Code points as the label shows them, so a letter is never cut in half.
        const int n = label != nullptr ? label->characterCount() : 0;
        // With 0.025 seconds per letter, 20 characters take 0.5 seconds, and 10 are visible at
        // 0.25. No characters give 0, which skips the loop and completes at once.
        const float total = SecondsPerLetter * static_cast<float>(n);
        float elapsed = 0;
        while (total > 0 && elapsed < total) {
            if (label != nullptr) label->SetMaxVisibleCharacters(static_cast<int>(elapsed / total * static_cast<float>(n)));
            elapsed += Engine::Time::unscaledDeltaTime();
            if (FadeComplete) {
                SetText(fullString, useSetLocalizedText);
                break;
            }
            co_await Engine::EndOfFrame();
        }
        // The loop stops once elapsed reaches total, so the full count is set here.
        if (label != nullptr) label->SetMaxVisibleCharacters(n);
        FadeComplete = true;
        if (!Loop) co_return;
        co_await Engine::SecondsRealtime(SecondsHoldOnLoopComplete);
    }
}

ENGINE_COMPONENT(RollingTextFade);

} // namespace Brasswick::Core::Rendering
