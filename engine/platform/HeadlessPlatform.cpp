/*
 * Stands in for a window: the setters inject focus events and note pause reasons, and PollInput
 * applies those reasons once per frame, after the injected input has been taken up.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Log.h"
#include "engine/input/InputEvents.h"

namespace Engine {

void HeadlessPlatform::PollInput() {
    InputEvents::BeginFrame();
    _pause.Apply();
}

void HeadlessPlatform::SetMinimized(bool minimized) { _pause.Set(BackgroundPause::Reason::Minimized, minimized); }

void HeadlessPlatform::SetHidden(bool hidden) { _pause.Set(BackgroundPause::Reason::Hidden, hidden); }

void HeadlessPlatform::SetFocused(bool focused) {
    InputEvents::Inject(InputEvent::Of(focused ? InputEventType::FocusGained : InputEventType::FocusLost));
    _pause.Set(BackgroundPause::Reason::Unfocused, !focused);
}

void HeadlessPlatform::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(dpi > 0)) {
        Log::Error("HeadlessPlatform: the screen DPI must be positive; keeping " + std::to_string(_dpi));
        return;
    }
    _dpi = dpi;
}

} // namespace Engine
