/*
 * Turns a scroll rect into a pager by switching on its item snapping and translating the item it
 * reports into a page index. Binding happens in Awake or on the first call that scrolls, whichever
 * comes first. Finished snaps and the scrolls begun by GoToScreen both end in OnSnapped, which
 * records the page and raises the events.
 */
#include "ui/widgets/HorizontalScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Brasswick::UI {

// bound stays empty as well, so the copy registers its own delegate when it first binds.
HorizontalScrollSnap::HorizontalScrollSnap(const HorizontalScrollSnap& other)
    : ComponentImpl<HorizontalScrollSnap>(other), ScrollRect(other.ScrollRect), StartingScreen(other.StartingScreen) {}

void HorizontalScrollSnap::Awake() { Bind(); }

void HorizontalScrollSnap::OnDestroy() {
    // Unhooks from bound rather than ScrollRect, which is public and may have been pointed
    // elsewhere since Bind.
    if (Engine::ScrollRect* scroll = bound.Get()) scroll->onSnapped.Remove(Engine::MakeDelegate(this, &HorizontalScrollSnap::OnSnapped));
    bound = nullptr;
}

Engine::ScrollRect* HorizontalScrollSnap::Scroll() {
    Bind();
    return bound.Get();
}

void HorizontalScrollSnap::Bind() {
    // bound doubles as the "already subscribed" flag, so repeated calls add the listener once.
    if (bound) return;
    if (!ScrollRect) ScrollRect = gameObject()->GetComponent<Engine::ScrollRect>();
    Engine::ScrollRect* scroll = ScrollRect.Get();
    if (scroll == nullptr) return;
    scroll->SetSnapToItems(true);
    scroll->onSnapped.Add(Engine::MakeDelegate(this, &HorizontalScrollSnap::OnSnapped));
    bound = scroll;
}

int HorizontalScrollSnap::PageCount() const {
    const Engine::ScrollRect* scroll = ScrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (content == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < content->childCount(); ++i)
        if (content->GetChild(i)->gameObject()->activeSelf()) ++count;
    return count;
}

// Indices count active children only: with children A, B (inactive) and C, Page(1) is C and
// Page(2) is null.
Engine::RectTransform* HorizontalScrollSnap::Page(int page) const {
    const Engine::ScrollRect* scroll = ScrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (content == nullptr || page < 0) return nullptr;
    int index = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        Engine::Transform* child = content->GetChild(i);
        if (!child->gameObject()->activeSelf()) continue;
        if (index++ == page) return dynamic_cast<Engine::RectTransform*>(child);
    }
    return nullptr;
}

void HorizontalScrollSnap::UpdateLayout() {
    Engine::ScrollRect* scroll = Scroll();
    if (scroll == nullptr || scroll->content() == nullptr) return;
    // The rebuild comes first so that centring works from current positions.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll->content());
    scroll->StopMovement();
    if (Engine::RectTransform* page = Page(StartingScreen)) {
        scroll->CenterOn(page, 0);
        currentPage = StartingScreen;
    }
}

void HorizontalScrollSnap::GoToScreen(int page) {
    Engine::ScrollRect* scroll = Scroll();
    Engine::RectTransform* target = Page(page);
    if (scroll == nullptr || target == nullptr) return;
    scroll->StopMovement();
    // The callback runs when the scroll ends, by which time this component or the page may be
    // gone, hence the refs and the check.
    Engine::Ref<HorizontalScrollSnap> self(this);
    Engine::Ref<Engine::RectTransform> item(target);
    scroll->CenterOn(target, scroll->snapDuration(), [self, item]() {
        if (self && item) self->OnSnapped(item.Get());
    });
}

void HorizontalScrollSnap::OnSnapped(Engine::RectTransform* item) {
    int page = -1;
    for (int i = 0, n = PageCount(); i < n; ++i)
        if (Page(i) == item) page = i;
    if (page < 0) return;
    // Compared before currentPage is overwritten, and stored before the events so listeners read
    // the new page. Snapping from 2 back to 2 raises the first event only; from 2 to 3 raises
    // both.
    const bool changed = page != currentPage;
    currentPage = page;
    OnSelectionChangeEndEvent.Invoke(page);
    if (changed) OnSelectionPageChangedEvent.Invoke(page);
}

ENGINE_COMPONENT(HorizontalScrollSnap);

} // namespace Brasswick::UI
