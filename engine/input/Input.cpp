/*
 * Turns each frame's pointer events into a list of touches with a phase, position and movement.
 * BeginFrame drops the touches that ended last frame, resets the rest to stationary, then feeds a
 * FrameBuilder the held-over events followed by the new ones; what cannot be shown yet is stored
 * for the next frame. The query functions read the same shared state, so their answers hold until
 * BeginFrame or Clear runs again.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputEvents.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <exception>

namespace Engine {
namespace {

enum class Kind { Press, Move, Release, Cancel };

struct TouchState {
    std::vector<Touch> touches;
    // Each touch's position at the end of the previous frame (parallel to `touches`).
    std::vector<Vector2> previous;
    // Pointer events waiting for a later frame; a FocusLost entry cancels its pointerId's touch.
    std::vector<InputEvent> heldOver;
    Input::UiHitTest hitTest;
    bool warnedOverflow = false;
};

// Created on first use and shared by all of Input. Nothing here locks it, so BeginFrame and the
// readers belong on one thread.
TouchState& State() {
    static TouchState state;
    return state;
}

// Applies one frame's pointer events to the touches; events a touch cannot
// show this frame are held over, in order, for the next.
class FrameBuilder {
public:
    FrameBuilder(TouchState& s, float screenHeight) : _s(s), _screenHeight(screenHeight) {}

    void Apply(const InputEvent& e) {
        switch (e.type) {
        case InputEventType::PointerDown: Route(e, Kind::Press); break;
        case InputEventType::PointerMove: Route(e, Kind::Move); break;
        case InputEventType::PointerUp: Route(e, Kind::Release); break;
        default: break;
        }
    }

    // Cancels one finger's touch, in order with that finger's other events.
    void CancelFinger(int fingerId) {
        InputEvent cancel = InputEvent::Of(InputEventType::FocusLost);
        cancel.pointerId = fingerId;
        Route(cancel, Kind::Cancel);
    }

    // Every finger down now or waiting with held-over events.
    std::vector<int> KnownFingers() const {
        // Returned as a copy, because cancelling a finger may add to `_heldFingers` while the
        // caller is still looping.
        std::vector<int> fingers = _heldFingers;
        for (const Touch& t : _s.touches)
            if (std::find(fingers.begin(), fingers.end(), t.fingerId) == fingers.end()) fingers.push_back(t.fingerId);
        return fingers;
    }

    std::vector<InputEvent> TakeHeldOver() { return std::move(_next); }

private:
    int IndexOf(int fingerId) const {
        for (size_t i = 0; i < _s.touches.size(); ++i)
            if (_s.touches[i].fingerId == fingerId) return static_cast<int>(i);
        return -1;
    }

    bool Holding(int fingerId) const {
        return std::find(_heldFingers.begin(), _heldFingers.end(), fingerId) != _heldFingers.end();
    }

    void Hold(const InputEvent& e) {
        // The finger is marked even if its event is then dropped, so its later events this frame
        // cannot overtake the ones waiting.
        if (!Holding(e.pointerId)) _heldFingers.push_back(e.pointerId);
        if (_next.size() >= Input::MaxHeldOver) {
            if (!_s.warnedOverflow) {
                Log::Warning("Touch input: too many events held over for later frames; dropping some");
                _s.warnedOverflow = true;
            }
            return;
        }
        _next.push_back(e);
    }

    // Applies an event or holds it over. With a press at x 10, a move to 15 and a release at 18 in
    // one frame, that frame shows Began at 10 and holds the other two. In the next frame the move
    // sets a delta of 5, then the release makes it Ended with a delta of 8.
    void Route(const InputEvent& e, Kind change) {
        const int index = IndexOf(e.pointerId);
        Touch* t = index >= 0 ? &_s.touches[static_cast<size_t>(index)] : nullptr;
        // A touch shows one change of phase per frame: what follows its Began,
        // Ended or Cancelled waits, as do the events behind an event that waits.
        const bool settled = t != nullptr && (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended ||
                                              t->phase == TouchPhase::Cancelled);
        if (Holding(e.pointerId) || settled) {
            // A mouse hovering after its release has nothing to wait for.
            const bool lifted = t != nullptr && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled);
            // If a new press is already waiting, the move belongs to that press and must be held
            // behind it.
            if (change == Kind::Move && lifted && !Holding(e.pointerId)) return;
            Hold(e);
            return;
        }
        // Flips the vertical axis: with an output height of 1080, an event at y 100 becomes 980.
        const Vector2 at{e.x, _screenHeight - e.y};
        if (t == nullptr) {
            if (change != Kind::Press) return; // a hover move, or a release or cancel of nothing
            Touch touch;
            touch.fingerId = e.pointerId;
            touch.phase = TouchPhase::Began;
            touch.position = at;
            touch.startPosition = at;
            // Decided once at the press and kept for the touch's life, so dragging onto or off the
            // UI does not change it.
            touch.overUi = OverUi(at);
            _s.touches.push_back(touch);
            _s.previous.push_back(at);
            return;
        }
        const Vector2 previous = _s.previous[static_cast<size_t>(index)];
        switch (change) {
        case Kind::Press: // a second press without a release: the finger is still down, maybe elsewhere
        case Kind::Move:
            t->position = at;
            // Measured from the end of the previous frame, not from the last event: moves from 10
            // to 12 and then 15 give 5. Moving away and back within one frame gives zero and
            // counts as Stationary.
            t->deltaPosition = at - previous;
            t->phase = t->deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
            break;
        case Kind::Release:
            t->position = at;
            t->deltaPosition = at - previous;
            t->phase = TouchPhase::Ended;
            break;
        // A cancel made by CancelFinger sets no position, so the touch keeps its last position and
        // delta.
        case Kind::Cancel: t->phase = TouchPhase::Cancelled; break;
        }
    }

    bool OverUi(const Vector2& at) const {
        if (!_s.hitTest) return false;
        try {
            return _s.hitTest(at);
        } catch (const std::exception& e) {
            // A hit test that throws counts as not over the UI, so the press is still registered.
            Log::Exception(e);
            return false;
        }
    }

    TouchState& _s;
    float _screenHeight;
    std::vector<int> _heldFingers;
    std::vector<InputEvent> _next;
};

} // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

const Touch& Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(touches.size()) + " touches this frame)");
        // Callers get a reference either way, so a bad index yields this default touch, which
        // outlives the call.
        static const Touch none;
        return none;
    }
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches; }

// The pointer leads into the touch list, so it must not be kept past the next BeginFrame or Clear.
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : State().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::IsPointerOverUi(int fingerId) {
    const Touch* t = FindTouch(fingerId);
    return t != nullptr && t->overUi;
}

void Input::SetUiHitTest(UiHitTest test) { State().hitTest = std::move(test); }

void Input::BeginFrame(const std::vector<InputEvent>& frame) {
    TouchState& s = State();
    // Runs backwards so that an erase does not shift entries still to be visited. Both lists lose
    // the same index, which keeps them parallel.
    for (size_t i = s.touches.size(); i-- > 0;) {
        const TouchPhase phase = s.touches[i].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.previous.erase(s.previous.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = 0; i < s.touches.size(); ++i) {
        // Clearing Began here is what lets the events held behind it take effect this frame.
        s.touches[i].phase = TouchPhase::Stationary;
        s.touches[i].deltaPosition = Vector2::zero();
        s.previous[i] = s.touches[i].position;
    }
    s.warnedOverflow = false;

    FrameBuilder build(s, RenderDevice::Current().OutputSize().y);
    const std::vector<InputEvent> held = std::move(s.heldOver);
    s.heldOver.clear();
    // Held events go first because they are older; one that still has to wait is held again ahead
    // of this frame's events.
    for (const InputEvent& e : held) {
        if (e.type == InputEventType::FocusLost) build.CancelFinger(e.pointerId);
        else build.Apply(e);
    }
    for (const InputEvent& e : frame) {
        if (e.type == InputEventType::FocusLost) {
            // Losing focus cancels one finger at a time, so a finger whose press is still waiting
            // shows Began first and Cancelled a frame later.
            for (int finger : build.KnownFingers()) build.CancelFinger(finger);
        } else {
            build.Apply(e);
        }
    }
    s.heldOver = build.TakeHeldOver();
}

// Touches vanish without an Ended or Cancelled phase, and waiting events are discarded. The UI hit
// test stays set.
void Input::Clear() {
    TouchState& s = State();
    s.touches.clear();
    s.previous.clear();
    s.heldOver.clear();
    s.warnedOverflow = false;
}

} // namespace Engine
