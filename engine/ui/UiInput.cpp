/*
 * Simulates pointer and back input by injecting events into the input queue. Callers give points
 * in screen space, with y up, and each is flipped to window space, with y down, on injection. Taps
 * and presses are injected at once, while a drag injects its press and leaves the rest to a main
 * thread poller that advances one event per frame. That poller owns the drag's state; the script
 * list holds weak references just for counting unfinished drags.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace {


struct DragScript {
    Vector2 from;
    Vector2 to;
    int frames = 1;
    int step = 0;
    int pointerId = 0;
    int64_t lastFrame = 0;
    bool done = false;
};

// Weak: a poller dropped by a runtime shutdown takes its script with it.
std::vector<std::weak_ptr<DragScript>>& Scripts() {
    static std::vector<std::weak_ptr<DragScript>> scripts;
    return scripts;
}

void InjectPointer(InputEventType type, const Vector2& screen, int pointerId) {
    const Vector2 w = UiInput::ScreenToWindow(screen);
    InputEvent e;
    e.type = type;
    e.x = w.x;
    e.y = w.y;
    e.pointerId = pointerId;
    InputEvents::Inject(e);
}

} // namespace

// With a screen height of 1080, window y 100 is screen y 980. The same subtraction undoes itself,
// so both directions share the formula.
Vector2 UiInput::WindowToScreen(const Vector2& window) { return {window.x, Canvas::ScreenSize().y - window.y}; }
Vector2 UiInput::ScreenToWindow(const Vector2& screen) { return {screen.x, Canvas::ScreenSize().y - screen.y}; }

void UiInput::Tap(const Vector2& screenPoint, int pointerId) {
    InjectPointer(InputEventType::PointerDown, screenPoint, pointerId);
    InjectPointer(InputEventType::PointerUp, screenPoint, pointerId);
}

void UiInput::Press(const Vector2& screenPoint, int pointerId) {
    InjectPointer(InputEventType::PointerDown, screenPoint, pointerId);
}

void UiInput::Release(const Vector2& screenPoint, int pointerId) {
    InjectPointer(InputEventType::PointerUp, screenPoint, pointerId);
}

bool UiInput::ScreenCenterOf(const RectTransform* rect, Vector2& out) {
    // Fails without touching the output when the rect is null or has no root canvas.
    if (rect == nullptr || rect->rootCanvas() == nullptr) return false;
    out = rect->GetScreenRect().center();
    return true;
}

bool UiInput::TapObject(std::string_view name, int pointerId) {
    GameObject* go = GameObject::Find(name);
    if (go == nullptr) {
        Log::Error("UiInput.TapObject: no active object named \"" + std::string(name) + "\"");
        return false;
    }
    Vector2 centre;
    // An object without a RectTransform casts to null, which ScreenCenterOf rejects, so both cases
    // share this error.
    if (!ScreenCenterOf(dynamic_cast<RectTransform*>(go->transform()), centre)) {
        Log::Error("UiInput.TapObject: \"" + std::string(name) + "\" is not a UI object under a canvas");
        return false;
    }
    Tap(centre, pointerId);
    return true;
}

void UiInput::Drag(const Vector2& from, const Vector2& to, int frames, int pointerId) {
    if (frames < 1) {
        Log::Warning("UiInput.Drag: at least one frame of movement; using 1");
        frames = 1;
    }
    InjectPointer(InputEventType::PointerDown, from, pointerId);
    // Recording the current frame holds the first move back until a later frame than the press.
    auto script = std::make_shared<DragScript>(DragScript{from, to, frames, 0, pointerId, Time::frameCount(), false});
    auto& scripts = Scripts();
    // Entries of finished or dropped drags are pruned here, so the list does not grow with each
    // drag.
    std::erase_if(scripts, [](const std::weak_ptr<DragScript>& w) { return w.expired(); });
    scripts.push_back(script);
    // One event per frame, queued after the frame that read the previous one.
    MainThread::AddPoller([script] {
        if (script->done) return true;
        if (Time::frameCount() == script->lastFrame) return false;
        script->lastFrame = Time::frameCount();
        if (script->step < script->frames) {
            ++script->step;
            // The step is raised first, so the last move lands exactly on the target. With 4
            // frames the moves are at 0.25, 0.5, 0.75 and 1, and the release follows on the next
            // polled frame.
            const float t = static_cast<float>(script->step) / static_cast<float>(script->frames);
            InjectPointer(InputEventType::PointerMove, Vector2::LerpUnclamped(script->from, script->to, t),
                          script->pointerId);
            return false;
        }
        InjectPointer(InputEventType::PointerUp, script->to, script->pointerId);
        script->done = true;
        return true;
    });
}

void UiInput::Back() { InputEvents::Inject(InputEvent::Of(InputEventType::Back)); }

int UiInput::PendingDrags() {
    int count = 0;
    for (const auto& w : Scripts())
        if (auto s = w.lock(); s && !s->done) ++count;
    return count;
}

} // namespace Engine
