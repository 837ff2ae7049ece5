/*
 * Turns the frame's input events into pointer, drag, scroll, selection and back calls on UI
 * components. Update takes the events in order, converts window positions to screen points, and
 * passes each to a Process method, which raycasts and then calls handlers on the hit object or its
 * parents. Per-pointer state carries a press through moves to its release. Raycasts share one
 * cached target list among all event systems. Handlers can run arbitrary code, so objects needed
 * after a call are held in Ref and looked up again.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ChangeCounters.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Enabled systems in the order they were enabled; the last one is current. A function-local static
// is constructed on first use, so it does not depend on initialisation order between source files.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// What raycasts walk: the graphics under canvases that take raycasts, back to front, with the
// masks their clips come from. Kept until the tree, the layout or a canvas's sorting changes;
// the clips themselves are measured at each raycast, so moving a mask needs no new list.
struct RaycastTargets {
    struct CanvasSorting {
        const Canvas* canvas = nullptr;
        bool overrideSorting = false;
        int order = 0;
        int layer = 0;
        bool operator==(const CanvasSorting&) const = default;
    };
    std::vector<UiDrawItem> items;
    std::vector<UiClipNode> clipNodes;
    std::vector<CanvasSorting> canvases;
    uint64_t tree = 0;
    uint64_t layout = 0;
};

RaycastTargets& Targets() {
    static RaycastTargets targets;
    return targets;
}

RaycastTargets::CanvasSorting SortingOf(const Canvas* c) {
    return {c, c->overrideSorting(), c->sortingOrder(), c->sortingLayerValue()};
}

// Compares position by position, so a change in the order of the active canvases counts as a
// change just like a new sorting value.
bool SortingUnchanged(const RaycastTargets& targets) {
    const auto& active = Canvas::ActiveCanvases();
    if (active.size() != targets.canvases.size()) return false;
    for (size_t i = 0; i < active.size(); ++i)
        if (!(SortingOf(active[i]) == targets.canvases[i])) return false;
    return true;
}

const RaycastTargets& CurrentTargets() {
    RaycastTargets& targets = Targets();
    if (targets.tree == ChangeCounters::Tree() && targets.layout == ChangeCounters::Layout() && SortingUnchanged(targets))
        return targets;
    UiDrawList::Collect(targets.items, &targets.clipNodes);
    // Only items are filtered, never clipNodes, because each item's clipNode is an index into that
    // vector. The erase keeps the back-to-front order that RaycastAll relies on.
    std::erase_if(targets.items, [](const UiDrawItem& item) { return !item.blocksRaycasts; });
    targets.canvases.clear();
    for (const Canvas* c : Canvas::ActiveCanvases()) targets.canvases.push_back(SortingOf(c));
    targets.tree = ChangeCounters::Tree();
    targets.layout = ChangeCounters::Layout();
    return targets;
}

// The clip of a node as it is now: its mask's screen rect within the clip of the node around it.
bool ClipNow(const std::vector<UiClipNode>& nodes, int node, Rect& clip) {
    const UiClipNode& n = nodes[static_cast<size_t>(node)];
    Rect own;
    if (!Mask::ClipRectOf(n.mask, own)) return false;
    if (n.parent < 0) {
        clip = own;
        return true;
    }
    Rect outer;
    if (!ClipNow(nodes, n.parent, outer)) return false;
    Mask::Intersect(outer, own, clip);
    return true;
}

// A negative clipNode means the item has no mask around it. Points exactly on the clip's edges
// count as inside.
bool InClip(const std::vector<UiClipNode>& nodes, const UiDrawItem& item, const Vector2& p) {
    if (item.clipNode < 0) return true;
    Rect c;
    if (!ClipNow(nodes, item.clipNode, c)) return true;
    return p.x >= c.xMin() && p.x <= c.xMax() && p.y >= c.yMin() && p.y <= c.yMax();
}

// Lists the object first and its root last; a null object gives an empty chain. Refs are used
// because handlers called while walking the chain may destroy objects further along.
std::vector<Ref<GameObject>> Chain(GameObject* go) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent())
        chain.emplace_back(t->gameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* go) {
    return std::any_of(chain.begin(), chain.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

} // namespace

// Takes over only the settings; tracked pointers, the selection and the back state stay with the
// source.
EventSystem::EventSystem(const EventSystem& other)
    : ComponentImpl<EventSystem>(other), _dragThreshold(other._dragThreshold), _dpi(other._dpi) {}

EventSystem* EventSystem::current() {
    const auto& systems = Systems();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    // Zero is allowed and lets a drag begin on the first move. The negated test also rejects NaN.
    if (!(pixels >= 0)) {
        Log::Error("EventSystem: drag threshold must be zero or more");
        return;
    }
    _dragThreshold = pixels;
}

void EventSystem::SetScreenDpi(float dpi) {
    if (!(dpi > 0)) {
        Log::Error("EventSystem: screen DPI must be positive");
        return;
    }
    _dpi = dpi;
}

// Returns hits topmost first by walking the back-to-front list in reverse. Pending layout is
// rebuilt before the cache is consulted, so that a layout change is noticed and positions are
// current. The raycastTarget flag is read again here, so switching it off takes effect without a
// new list.
std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    LayoutRebuilder::RebuildDirty();
    const RaycastTargets& targets = CurrentTargets();
    std::vector<RaycastResult> hits;
    for (auto it = targets.items.rbegin(); it != targets.items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget() || !InClip(targets.clipNodes, *it, screenPoint)) continue;
        if (!g->Raycast(screenPoint)) continue;
        hits.push_back(RaycastResult{Ref<GameObject>(g->gameObject()), g, it->canvas});
    }
    return hits;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// A negative id asks about any pointer. A pointer that moved this frame is tested at each of its
// event positions as well as its present one, so a brief pass over the UI counts.
bool EventSystem::IsPointerOverUI(int pointerId) const {
    std::vector<Vector2> points;
    // This frame's events first: a finger lifted this frame is already forgotten by InputEvents.
    for (const InputEvent& e : InputEvents::Frame()) {
        const bool pointer = e.type == InputEventType::PointerDown || e.type == InputEventType::PointerUp ||
                             e.type == InputEventType::PointerMove;
        if (pointer && (pointerId < 0 || e.pointerId == pointerId))
            points.push_back(UiInput::WindowToScreen({e.x, e.y}));
    }
    for (const PointerState& p : InputEvents::Pointers())
        if (pointerId < 0 || p.pointerId == pointerId) points.push_back(UiInput::WindowToScreen({p.x, p.y}));
    return std::any_of(points.begin(), points.end(), [](const Vector2& p) { return RaycastTopmost(p) != nullptr; });
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (_selecting) {
        Log::Warning("EventSystem: selection changed while a selection change was being sent; ignored");
        return;
    }
    if (_selected.Get() == selected) return;
    // Blocks nested changes from OnDeselect and OnSelect, which could otherwise recurse or deliver
    // the two calls out of order. _selected already holds the new object when either handler runs.
    _selecting = true;
    const Ref<GameObject> old = _selected;
    _selected = selected;
    Execute<IDeselectHandler>(old.Get(), [](IDeselectHandler* h) { h->OnDeselect(); });
    Execute<ISelectHandler>(selected, [](ISelectHandler* h) { h->OnSelect(); });
    _selecting = false;
}

bool EventSystem::backPressedThisFrame() const { return _backFrame == Time::frameCount(); }

// Creates the entry on first sight of an id. The returned reference points into _pointers and is
// invalid once that entry is erased.
PointerEventData& EventSystem::Pointer(int pointerId) {
    auto [it, added] = _pointers.try_emplace(pointerId);
    if (added) it->second.pointerId = pointerId;
    return it->second;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

// Only the difference between the two parent chains is notified. Moving from one button to its
// sibling under the same panel sends exit to the first and enter to the second, while the panel
// hears nothing. Both passes go from the deepest object outwards.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* hit) {
    GameObject* old = data.pointerEnter.Get();
    if (old == hit) return;
    const auto oldChain = Chain(old);
    const auto newChain = Chain(hit);
    data.pointerEnter = hit;
    for (const auto& ref : oldChain)
        if (!Contains(newChain, ref.Get()))
            Execute<IPointerExitHandler>(ref.Get(), [&](IPointerExitHandler* h) { h->OnPointerExit(data); });
    for (const auto& ref : newChain)
        if (!Contains(oldChain, ref.Get()))
            Execute<IPointerEnterHandler>(ref.Get(), [&](IPointerEnterHandler* h) { h->OnPointerEnter(data); });
}

void EventSystem::ProcessPointerDown(int pointerId, const Vector2& screenPoint) {
    PointerEventData& d = Pointer(pointerId);
    d.delta = Vector2::zero();
    d.position = screenPoint;
    d.pressPosition = screenPoint;
    GameObject* hit = RaycastTopmost(screenPoint);
    // Taken before UpdateHover and the press handlers run, since any of them may destroy the hit
    // object and leave the raw pointer dangling.
    const Ref<GameObject> hitRef(hit);
    d.pointerCurrentRaycast = hit;
    UpdateHover(d, hit);
    d.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset before OnInitializePotentialDrag, which is the handler's chance to clear it for this
    // press.
    d.useDragThreshold = true;
    // A press elsewhere ends the current selection (an input field loses focus).
    if (GetEventHandler<ISelectHandler>(hitRef.Get()) != _selected.Get()) SetSelectedGameObject(nullptr);
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hitRef.Get(), [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    // An object with only a click handler still has to be remembered as pressed, or the release
    // would find nothing to click.
    if (press == nullptr) press = GetEventHandler<IPointerClickHandler>(hitRef.Get());
    d.pointerPress = press;
    d.rawPointerPress = hitRef;
    // Looked up separately from the press, so the two can differ: a button inside a draggable
    // parent takes the press while the parent is ready to take the drag.
    d.pointerDrag = GetEventHandler<IDragHandler>(hitRef.Get());
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(), [&](IInitializePotentialDragHandler* h) {
        h->OnInitializePotentialDrag(d);
    });
}

void EventSystem::ProcessPointerMove(int pointerId, const Vector2& screenPoint) {
    PointerEventData& d = Pointer(pointerId);
    d.delta = screenPoint - d.position;
    d.position = screenPoint;
    GameObject* hit = RaycastTopmost(screenPoint);
    d.pointerCurrentRaycast = hit;
    UpdateHover(d, hit);
    if (!d.pressed) return;
    if (d.pointerDrag && !d.dragging) {
        // Measured from the press position, not the last move, so slow movement adds up. A press
        // at (100, 100) moved to (103, 104) has gone 5 pixels and starts a drag if the threshold
        // is 5 or less. That same move then also sends the first OnDrag.
        const float moved = (d.pressPosition - d.position).magnitude();
        if (!d.useDragThreshold || moved >= _dragThreshold) {
            d.dragging = true;
            Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
            // The press turned into someone else's drag: release it without a click.
            if (d.pointerPress.Get() != d.pointerDrag.Get()) {
                Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
        }
    }
    if (d.dragging && d.pointerDrag)
        Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler* h) { h->OnDrag(d); });
}

// The order for a pressed pointer is up, then click or drop, then end drag. The press state is
// cleared after that, so handlers still see it.
void EventSystem::ProcessPointerUp(int pointerId, const Vector2& screenPoint) {
    PointerEventData& d = Pointer(pointerId);
    d.delta = screenPoint - d.position;
    d.position = screenPoint;
    GameObject* hit = RaycastTopmost(screenPoint);
    const Ref<GameObject> hitRef(hit);
    d.pointerCurrentRaycast = hit;
    if (d.pressed) {
        Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hitRef.Get());
        GameObject* pressed = d.pointerPress.Get();
        // A click needs the release to resolve to the same click handler that took the press;
        // sliding off a button before lifting sends none. An object that drags itself stays
        // eligible, and a click then takes the place of the drop.
        if (pressed != nullptr && pressed == clickHandler && d.eligibleForClick) {
            ++d.clickCount;
            Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
        } else if (d.dragging && d.pointerDrag) {
            ExecuteHierarchy<IDropHandler>(hitRef.Get(), [&](IDropHandler* h) { h->OnDrop(d); });
        }
        if (d.dragging && d.pointerDrag)
            Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
    }
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    // Pointer 0 keeps its entry and goes on hovering after a release. For other ids the exit calls
    // must come before the erase, because d refers to the erased entry.
    if (pointerId != 0) {
        // A lifted finger hovers nothing and is forgotten.
        UpdateHover(d, nullptr);
        _pointers.erase(pointerId);
    } else {
        UpdateHover(d, hitRef.Get());
    }
}

void EventSystem::ProcessScroll(const Vector2& screenPoint, const Vector2& scrollDelta) {
    // Scrolling is booked on pointer 0. The scroll amount is zeroed afterwards so that later
    // events of that pointer do not carry it.
    PointerEventData& d = Pointer(0);
    d.position = screenPoint;
    d.scrollDelta = scrollDelta;
    GameObject* hit = RaycastTopmost(screenPoint);
    ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler* h) { h->OnScroll(d); });
    d.scrollDelta = Vector2::zero();
}

void EventSystem::ProcessBack() {
    ++_backCount;
    // Stamped before onBack is invoked, so listeners asking backPressedThisFrame get true.
    _backFrame = Time::frameCount();
    onBack.Invoke();
}

void EventSystem::Update() {
    // With several systems enabled only the current one routes events; otherwise each event would
    // be handled more than once.
    if (current() != this) return;
    LayoutRebuilder::RebuildDirty();
    const Ref<EventSystem> self(this);
    // A copy: handlers may inject input (which only queues for the next frame) or stop the loop.
    const std::vector<InputEvent> events = InputEvents::Frame();
    for (const InputEvent& e : events) {
        const Vector2 p = UiInput::WindowToScreen({e.x, e.y});
        switch (e.type) {
        case InputEventType::PointerDown: ProcessPointerDown(e.pointerId, p); break;
        case InputEventType::PointerMove: ProcessPointerMove(e.pointerId, p); break;
        case InputEventType::PointerUp: ProcessPointerUp(e.pointerId, p); break;
        case InputEventType::Scroll: ProcessScroll(p, {e.scrollX, e.scrollY}); break;
        case InputEventType::Back: ProcessBack(); break;
        default: break;
        }
        // Any handler may have destroyed or disabled this system, so self is tested first, before
        // a member is touched, and the remaining events are dropped.
        if (!self || !isActiveAndEnabled()) return;
    }
}

void EventSystem::OnEnable() {
    // Cleared here rather than on disable: a handler may disable us while we route its event.
    _pointers.clear();
    auto& systems = Systems();
    // Removing any earlier entry keeps the list free of duplicates and moves this system to the
    // back, making it current.
    std::erase(systems, this);
    systems.push_back(this);
    Input::SetUiHitTest([](const Vector2& screenPoint) { return RaycastTopmost(screenPoint) != nullptr; });
}

void EventSystem::OnDisable() {
    auto& systems = Systems();
    std::erase(systems, this);
    // The hit test is static and serves whichever system is current, so it is removed only with
    // the last one. Otherwise the most recently enabled of the remaining systems takes over.
    if (systems.empty()) Input::SetUiHitTest(nullptr);
}

ENGINE_COMPONENT(EventSystem);

} // namespace Engine
