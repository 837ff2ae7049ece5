#pragma once
// Touches of one frame, for game code that polls input once per frame
// (gestures, cameras, the game's input service).
//
// The list is rebuilt in the frame loop's input phase, from that frame's
// pointer events (InputEvents::BeginFrame), before any Update runs; it then
// stays the same for the whole frame. The mouse's left button is finger 0,
// touch-screen fingers are 1.. (the platform's pointer ids). Positions are
// screen pixels, origin bottom left, y up, like the UI and the cameras.
//
// Every press shows exactly one Began and one Ended (or Cancelled) touch to a
// reader polling once per frame, however many events a frame held:
// - a finger's touch appears as Began in the frame its press arrives, at the
//   press position; later events of that finger in the same frame (moves, the
//   release) are held over to the next frame. A tap pressed and released
//   within one frame is therefore Began in that frame and Ended in the next.
// - once a finger's touch has Ended in a frame, a new press of that finger in
//   the same frame is held over too, and begins in the next frame.
// - a touch still down is Moved in a frame where it moved, else Stationary.
// - when the window loses focus every touch still down is Cancelled.
// Ended and Cancelled touches leave the list at the next frame.
//
// A touch that begins over UI (a raycast target under a canvas, as the
// current event system sees it) carries `overUi` for its whole life, so
// gameplay readers can ignore touches meant for the UI. The mark is decided
// when the touch begins, in the input phase, so every reader of that frame
// sees the same answer whatever order their Updates run in. Main thread only.
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace Engine {

struct InputEvent;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Cancelled;
    // Screen pixels, y up.
    Vector2 position;
    // Movement since the previous frame's record of this touch; zero when it began.
    Vector2 deltaPosition;
    // Where the finger went down.
    Vector2 startPosition;
    // Began over a UI raycast target.
    bool overUi = false;
};

class Input {
public:
    // Events held over for later frames beyond this are dropped (with one warning).
    static constexpr size_t MaxHeldOver = 1024;

    static int touchCount();
    // The touch at `index` (0 .. touchCount() - 1), in the order the fingers went
    // down. Out of range: logs an error and answers a Cancelled touch of finger -1.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // This frame's touch of a finger, or null.
    static const Touch* FindTouch(int fingerId);
    // Whether the finger has a touch this frame and it began over UI.
    static bool IsPointerOverUi(int fingerId);

    // Decides whether a screen point (y up) is over UI when a touch begins
    // there. The UI's event system installs it while enabled; without one no
    // touch is over UI.
    using UiHitTest = std::function<bool(const Vector2& screenPoint)>;
    static void SetUiHitTest(UiHitTest test);

private:
    friend class InputEvents;
    // Builds this frame's touches from the frame's events (window pixels, y down).
    static void BeginFrame(const std::vector<InputEvent>& frame);
    static void Clear();
};

} // namespace Engine
