#pragma once
// EventSystem: turns this frame's pointer input into UI events. Each press,
// move and release is raycast against the canvases (topmost first: canvas
// order, then hierarchy order, see Canvas.h) and sent to the first object
// from the hit upwards with an enabled handler for it:
//   press    -> pointer down (else the click handler takes the press), and
//               potential-drag on the drag handler
//   move     -> enter/exit; past the drag threshold, begin-drag then drag
//               (a press that turns into another object's drag is released)
//   release  -> pointer up on the pressed object; click when released over
//               the same object without a drag away; else drop; end-drag
// Raycasts stop at graphics with raycastTarget set under canvas groups that
// block raycasts, within every mask above them.
// Input comes from InputEvents (window pixels, converted to screen pixels
// y up); the Process* calls route a pointer directly. Back key presses
// (InputEventType::Back) go to onBack. The most recently enabled event
// system is current; others stay idle.
// While any event system is enabled, a touch (Input.h) that begins over a
// raycast target is marked over UI, by the same raycast the press gets here.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/core/LocalEvent.h"

#include <cstdint>
#include <exception>
#include <map>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public ComponentImpl<EventSystem> {
public:
    EventSystem() = default;
    // A copy keeps the settings only.
    EventSystem(const EventSystem& other);

    static EventSystem* current();

    // Pixels a press must move before it becomes a drag.
    float pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels);
    // Dots per inch of the screen, for code that scales thresholds by density.
    float screenDpi() const { return _dpi; }
    void SetScreenDpi(float dpi);

    // Whether a pointer (any pointer for -1) is over a raycast target now.
    bool IsPointerOverUI(int pointerId = -1) const;
    bool IsPointerOverGameObject(int pointerId = -1) const { return IsPointerOverUI(pointerId); }

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* selected);

    // Back key presses, in order, as they arrive.
    LocalEvent<void()> onBack;
    bool backPressedThisFrame() const;
    int64_t backPressCount() const { return _backCount; }

    // Everything under a screen point (y up), topmost first.
    static std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    static GameObject* RaycastTopmost(const Vector2& screenPoint);

    // Routes one pointer event (screen pixels, y up).
    void ProcessPointerDown(int pointerId, const Vector2& screenPoint);
    void ProcessPointerMove(int pointerId, const Vector2& screenPoint);
    void ProcessPointerUp(int pointerId, const Vector2& screenPoint);
    // Mouse wheel or trackpad: sent to the scroll handler under the point.
    void ProcessScroll(const Vector2& screenPoint, const Vector2& scrollDelta);
    void ProcessBack();
    // Null for a pointer never seen (or a finger already lifted).
    const PointerEventData* GetPointerData(int pointerId) const;

    // The first object from `go` upwards with an enabled I, or null.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls `call(I*)` on every enabled I on `go`; false when there was none.
    template <class I, class F>
    static bool Execute(GameObject* go, F&& call);
    // Execute on the first object from `go` upwards that handles I; answers it.
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& Pointer(int pointerId);
    void UpdateHover(PointerEventData& data, GameObject* hit);

    float _dragThreshold = 10;
    float _dpi = Application::ScreenDpi();
    Ref<GameObject> _selected;
    bool _selecting = false;
    int64_t _backCount = 0;
    int64_t _backFrame = -1;
    std::map<int, PointerEventData> _pointers;

public:
    ENGINE_JSON_BASE(EventSystem, _dragThreshold, _dpi)
};

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* object = t->gameObject();
        for (int i = 0, n = object->componentCount(); i < n; ++i) {
            Component* c = object->GetComponentAt(i);
            if (c != nullptr && c->isActiveAndEnabled() && dynamic_cast<I*>(c) != nullptr) return object;
        }
    }
    return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* go, F&& call) {
    if (go == nullptr) return false;
    // Handlers may add or destroy components: work on handles taken first.
    std::vector<Ref<Component>> components;
    for (int i = 0, n = go->componentCount(); i < n; ++i) components.emplace_back(go->GetComponentAt(i));
    bool handled = false;
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(c);
        if (handler == nullptr) continue;
        handled = true;
        try {
            call(handler);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    return handled;
}

template <class I, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<I>(go);
    if (target != nullptr) Execute<I>(target, call);
    return target;
}

} // namespace Engine
