#pragma once
// A scroll list whose pages are the children of its scroll rect's content, one
// centred at a time: the scroll rect's snapping centres the nearest child when
// a drag comes to rest, and this component tells which page that is.
// OnSelectionChangeEndEvent fires after every snap that arrives,
// OnSelectionPageChangedEvent when the page differs from the last one.
// StartingScreen is the page UpdateLayout centres (at once).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Brasswick::UI {

class HorizontalScrollSnap : public Engine::ComponentImpl<HorizontalScrollSnap> {
public:
    Engine::LocalEvent<void(int)> OnSelectionChangeEndEvent;
    Engine::LocalEvent<void(int)> OnSelectionPageChangedEvent;
    // The scroll rect it pages; its own object's when not set.
    Engine::Ref<Engine::ScrollRect> ScrollRect;
    int StartingScreen = 0;

    HorizontalScrollSnap() = default;
    // A copy keeps the settings, not the listeners or the page.
    HorizontalScrollSnap(const HorizontalScrollSnap& other);

    void Awake() override;
    void OnDestroy() override;

    // The pages laid out again and StartingScreen centred at once.
    void UpdateLayout();
    // Scrolls to the page over the scroll rect's snap time; an index outside the pages does nothing.
    void GoToScreen(int page);
    int CurrentPage() const { return currentPage; }
    int PageCount() const;
    Engine::RectTransform* Page(int page) const;

    ENGINE_JSON_BASE(HorizontalScrollSnap, ScrollRect, StartingScreen)

private:
    Engine::ScrollRect* Scroll();
    void OnSnapped(Engine::RectTransform* item);
    void Bind();

    int currentPage = 0;
    Engine::Ref<Engine::ScrollRect> bound;
};

} // namespace Brasswick::UI
