/*
 * Queues input events as they arrive and turns them, once per frame, into a stable event list plus
 * a remembered state per pointer. Inject appends to a pending list; BeginFrame swaps that list in
 * as the current frame, lets Input build its touches from it, then replays it in order to update
 * pointers and pass focus and quit on to the runtime. The read functions answer from what the last
 * BeginFrame left. All of it shares one static state without a lock, so it belongs to one thread.
 */
#include "engine/input/InputEvents.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace Engine {
namespace {

struct InputState {
    std::vector<InputEvent> pending;
    std::vector<InputEvent> frame;
    std::vector<PointerState> pointers;
    bool warnedOverflow = false;
};

InputState& State() {
    static InputState state;
    return state;
}

// Finds the pointer's entry or appends one at 0, 0 that is not down. The reference points into the
// vector, so it must not be kept past a later Track or Forget.
PointerState& Track(int pointerId) {
    auto& pointers = State().pointers;
    for (auto& p : pointers) {
        if (p.pointerId == pointerId) return p;
    }
    pointers.push_back(PointerState{pointerId});
    return pointers.back();
}

void Forget(int pointerId) {
    auto& pointers = State().pointers;
    std::erase_if(pointers, [pointerId](const PointerState& p) { return p.pointerId == pointerId; });
}

InputEvent PointerEvent(InputEventType type, float x, float y, int pointerId) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.pointerId = pointerId;
    return e;
}

} // namespace

const char* InputEventTypeName(InputEventType type) {
    switch (type) {
    case InputEventType::PointerDown: return "PointerDown";
    case InputEventType::PointerUp: return "PointerUp";
    case InputEventType::PointerMove: return "PointerMove";
    case InputEventType::Scroll: return "Scroll";
    case InputEventType::KeyDown: return "KeyDown";
    case InputEventType::KeyUp: return "KeyUp";
    case InputEventType::Text: return "Text";
    case InputEventType::Back: return "Back";
    case InputEventType::FocusGained: return "FocusGained";
    case InputEventType::FocusLost: return "FocusLost";
    case InputEventType::Quit: return "Quit";
    }
    return "Unknown";
}

InputEvent InputEvent::PointerDown(float x, float y, int pointerId) {
    return PointerEvent(InputEventType::PointerDown, x, y, pointerId);
}
InputEvent InputEvent::PointerUp(float x, float y, int pointerId) {
    return PointerEvent(InputEventType::PointerUp, x, y, pointerId);
}
InputEvent InputEvent::PointerMove(float x, float y, int pointerId) {
    return PointerEvent(InputEventType::PointerMove, x, y, pointerId);
}
InputEvent InputEvent::Scroll(float x, float y, float scrollX, float scrollY) {
    InputEvent e = PointerEvent(InputEventType::Scroll, x, y, 0);
    e.scrollX = scrollX;
    e.scrollY = scrollY;
    return e;
}
InputEvent InputEvent::Of(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

void InputEvents::Inject(InputEvent event) {
    auto& s = State();
    // A full queue keeps its oldest events and drops the new one. The flag limits the warning to
    // one until BeginFrame or Clear resets it.
    if (s.pending.size() >= MaxPending) {
        if (!s.warnedOverflow) {
            Log::Warning("Input queue full: dropping events until the next frame reads them");
            s.warnedOverflow = true;
        }
        return;
    }
    s.pending.push_back(std::move(event));
}

size_t InputEvents::PendingCount() { return State().pending.size(); }

void InputEvents::BeginFrame() {
    auto& s = State();
    s.frame.clear();
    // The frame list was just emptied, so the swap leaves the queue empty and the two vectors
    // trade their storage instead of allocating anew.
    s.frame.swap(s.pending);
    s.warnedOverflow = false;
    // Runs before the loop below, so code called from here still finds the pointer states of the
    // previous frame.
    Input::BeginFrame(s.frame);
    for (const auto& e : s.frame) {
        switch (e.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerMove: {
            auto& p = Track(e.pointerId);
            p.x = e.x;
            p.y = e.y;
            if (e.type == InputEventType::PointerDown) p.down = true;
            break;
        }
        case InputEventType::PointerUp:
            // The mouse keeps its entry at the release position. A finger loses its entry, so
            // finger 3 going down and up within one frame is no longer listed after the loop.
            if (e.pointerId == 0) {
                auto& p = Track(0);
                p.x = e.x;
                p.y = e.y;
                p.down = false;
            } else {
                Forget(e.pointerId);
            }
            break;
        case InputEventType::FocusGained: Runtime::Instance().SetFocus(true); break;
        case InputEventType::FocusLost: Runtime::Instance().SetFocus(false); break;
        case InputEventType::Quit: Runtime::Instance().RequestQuit(); break;
        default: break;
        }
    }
}

const std::vector<InputEvent>& InputEvents::Frame() { return State().frame; }

bool InputEvents::BackPressed() {
    const auto& frame = State().frame;
    return std::any_of(frame.begin(), frame.end(),
                       [](const InputEvent& e) { return e.type == InputEventType::Back; });
}

const std::vector<PointerState>& InputEvents::Pointers() { return State().pointers; }

// Null for a pointer without an entry. The result points into the list, so look it up again after
// BeginFrame or Clear.
const PointerState* InputEvents::Pointer(int pointerId) {
    for (const auto& p : State().pointers) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

void InputEvents::Clear() {
    auto& s = State();
    s.pending.clear();
    s.frame.clear();
    s.pointers.clear();
    s.warnedOverflow = false;
    Input::Clear();
}

} // namespace Engine
