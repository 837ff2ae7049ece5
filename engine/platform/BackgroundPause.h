#pragma once
// When the application pauses for its window: while the window is minimised, hidden, without
// the foreground (keyboard focus) or sent to the background by the system. A platform reports
// each of these as it changes and calls Apply() once per input phase; Apply sends one pause
// (Runtime::SetPaused(true)) when the first of them starts and one resume when the last one
// ends, however many change together or one after another.
namespace Engine {

class BackgroundPause {
public:
    enum class Reason { Minimized, Hidden, Unfocused, Backgrounded };

    void Set(Reason reason, bool active);
    // Whether any reason holds now.
    bool Wanted() const;
    // Sends pause or resume when Wanted() differs from what was sent last.
    void Apply();
    // What was sent last (false before anything was).
    bool Sent() const { return _sent; }

private:
    bool _minimized = false;
    bool _hidden = false;
    bool _unfocused = false;
    bool _backgrounded = false;
    bool _sent = false;
};

} // namespace Engine
