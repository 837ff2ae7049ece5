#pragma once
// Input injection for tests and bots: taps, drags and the back key, queued
// into InputEvents exactly as a window would deliver them, so they take the
// same path (the next frame's input phase, then the event system).
// Positions are screen pixels, origin bottom left, y up (RectTransform.h).
#include "engine/core/Math.h"

#include <string_view>

namespace Engine {

class RectTransform;

class UiInput {
public:
    // Window pixels (y down, as InputEvents and the RenderDevice use) <-> screen pixels (y up).
    static Vector2 WindowToScreen(const Vector2& window);
    static Vector2 ScreenToWindow(const Vector2& screen);

    // A press and a release at `screenPoint`, both read in the next frame by
    // the event system; the touch list shows the press as Began in that frame
    // and the release as Ended in the one after (Input.h).
    static void Tap(const Vector2& screenPoint, int pointerId = 0);
    // Taps the centre of the named active object's rect ("Name" or a path
    // "Parent/Child"). False (logged) when there is no such object or it is
    // not under a canvas. Whether the tap lands is the event system's call.
    static bool TapObject(std::string_view name, int pointerId = 0);
    // The screen centre of a rect, through its canvas.
    static bool ScreenCenterOf(const RectTransform* rect, Vector2& out);
    // Presses at `from` in the next frame, moves to `to` in `frames` even
    // steps over the frames after it (one per frame), and releases at `to`
    // in the frame after the last move. Needs the frame loop running.
    static void Drag(const Vector2& from, const Vector2& to, int frames = 5, int pointerId = 0);
    // A press alone and a release alone, read in the next frame: with frames
    // stepped between them the finger is held down (a Stationary touch).
    static void Press(const Vector2& screenPoint, int pointerId = 0);
    static void Release(const Vector2& screenPoint, int pointerId = 0);
    // The back key, read in the next frame.
    static void Back();
    // Drags still feeding frames.
    static int PendingDrags();
};

} // namespace Engine
