/*
 * Keeps one flag per reason and passes on only changes of their combined value, so losing focus
 * while already minimised sends nothing more.
 */
#include "engine/platform/BackgroundPause.h"

#include "engine/core/Runtime.h"

namespace Engine {

void BackgroundPause::Set(Reason reason, bool active) {
    switch (reason) {
    case Reason::Minimized: _minimized = active; break;
    case Reason::Hidden: _hidden = active; break;
    case Reason::Unfocused: _unfocused = active; break;
    case Reason::Backgrounded: _backgrounded = active; break;
    }
}

bool BackgroundPause::Wanted() const { return _minimized || _hidden || _unfocused || _backgrounded; }

void BackgroundPause::Apply() {
    const bool wanted = Wanted();
    if (wanted == _sent) return;
    // Stored before the call, so Sent() already gives the new state while SetPaused runs.
    _sent = wanted;
    Runtime::Instance().SetPaused(wanted);
}

} // namespace Engine
