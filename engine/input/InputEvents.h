#pragma once
// Input of one frame. Platforms (and tests) queue events with Inject; the
// frame loop's input phase moves them into the current frame with BeginFrame,
// where the event system reads them. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class InputEventType {
    PointerDown,
    PointerUp,
    PointerMove,
    Scroll,      // mouse wheel or touchpad scroll at the pointer's position
    KeyDown,
    KeyUp,
    Text,        // typed text (UTF-8), for input fields
    Back,        // the back key (Escape on a desktop)
    FocusGained,
    FocusLost,
    Quit,        // the window was closed or the process was asked to stop
};

const char* InputEventTypeName(InputEventType type);

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    // Pointer events: 0 is the mouse, 1.. are touch fingers; window pixels.
    int pointerId = 0;
    float x = 0;
    float y = 0;
    // Key events: the key's character code for printable keys, else the platform keycode.
    int32_t key = 0;
    std::string text;
    // Scroll events: wheel steps, positive = up / right.
    float scrollX = 0;
    float scrollY = 0;

    static InputEvent PointerDown(float x, float y, int pointerId = 0);
    static InputEvent PointerUp(float x, float y, int pointerId = 0);
    static InputEvent PointerMove(float x, float y, int pointerId = 0);
    static InputEvent Scroll(float x, float y, float scrollX, float scrollY);
    static InputEvent Of(InputEventType type);
};

struct PointerState {
    int pointerId = 0;
    float x = 0;
    float y = 0;
    bool down = false;
};

class InputEvents {
public:
    // Queued events beyond this are dropped (with one warning) so a stalled
    // frame loop cannot grow the queue without bound.
    static constexpr size_t MaxPending = 1024;

    static void Inject(InputEvent event);
    static size_t PendingCount();

    // Makes the queued events this frame's input, rebuilds the frame's touches
    // (Input.h), updates pointer state and forwards focus and quit to the
    // runtime. Called once per frame by the platform.
    static void BeginFrame();
    static const std::vector<InputEvent>& Frame();
    static bool BackPressed();

    // Pointers seen so far (the mouse stays known after release; fingers are forgotten on lift).
    static const std::vector<PointerState>& Pointers();
    static const PointerState* Pointer(int pointerId);

    // Drops queued and current input, pointer state and touches (runtime shutdown and tests).
    static void Clear();
};

} // namespace Engine
