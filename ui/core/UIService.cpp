/*
 * Keeps the game's views and overlays by name and drives their display. Views are instantiated up
 * front, indexed and registered with navigation; ActivateView only queues a request, and its
 * completion activates the named view and deactivates the others. Overlays are made on demand,
 * listed as permanent or active, and leave their list through OnDismiss. Tick updates the active
 * view and then the overlays. SetDependencies should precede loading, because parenting and
 * navigation are skipped while the canvas or navigation service is null.
 */
#include "ui/core/UIService.h"

#include "ui/core/NavigationService.h"
#include "ui/core/UIBreadCrumbBase.h"

#include "kernel/Exceptions.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace Brasswick::UI {

// IsViewActive compares this text with the active view's registered name, so changing a string
// here changes that match. A value outside the enumeration falls through and is returned as its
// number.
std::string UIService::Name(eBaseViewTypes view) {
    switch (view) {
    case eBaseViewTypes::None: return "None";
    case eBaseViewTypes::Boot: return "Boot";
    case eBaseViewTypes::MainMenu: return "MainMenu";
    case eBaseViewTypes::Levels: return "Levels";
    case eBaseViewTypes::Gameplay: return "Gameplay";
    case eBaseViewTypes::Settings: return "Settings";
    case eBaseViewTypes::Store: return "Store";
    case eBaseViewTypes::LeaderBoard: return "LeaderBoard";
    case eBaseViewTypes::NumViewTypes: return "NumViewTypes";
    }
    return std::to_string(static_cast<int>(view));
}

std::string UIService::Name(eBaseOverlayTypes overlay) {
    switch (overlay) {
    case eBaseOverlayTypes::None: return "None";
// Each type in the shared list expands to one case, with # turning the enumerator into its text,
// so a type added to the list is named here too.
#define BASE_OVERLAY_NAME(name)                                                                                        \
    case eBaseOverlayTypes::name: return #name;
        UISERVICE_BASE_OVERLAY_TYPES(BASE_OVERLAY_NAME)
#undef BASE_OVERLAY_NAME
    }
    return std::to_string(static_cast<int>(overlay));
}

void UIService::SetDependencies(UICanvas* canvas, NavigationService* navigation) {
    _uiCanvas = canvas;
    _navigationService = navigation;
    // The back key walks this service's dialogs and screens.
    if (navigation != nullptr) navigation->SetUIService(this);
}

int UIService::SortKey(const Engine::Component* component) {
    const UILayer* layer = component ? component->gameObject()->GetComponent<UILayer>() : nullptr;
    // INT_MIN puts a component without a layer below even a negative OrderInLayer.
    return layer ? layer->OrderInLayer : INT_MIN;
}

void UIService::PreLoadViews(const std::optional<std::vector<std::string>>& views) {
    auto templates = Engine::Template::LoadAll(ViewsFolder);
    // Cleared before anything is instantiated, since the new views may go on this same layer.
    if (UICanvas* canvas = _uiCanvas.Get()) canvas->ClearLayer(UILayer::eUILayer::Main);
    std::string refused;
    for (const auto& loaded : templates) {
        const Engine::GameObject* root = loaded->root();
        if (root == nullptr || root->GetComponent<ViewBase>() == nullptr) continue;
        const std::string& name = root->name();
        // The filter matches parts of names: "Level" lets "Levels" through. No list at all accepts
        // every view, whereas an empty list accepts none.
        if (views && std::none_of(views->begin(), views->end(),
                                  [&](const std::string& text) { return name.find(text) != std::string::npos; }))
            continue;
        Engine::GameObject* instance = loaded->Instantiate(nullptr);
        if (instance == nullptr) continue;
        instance->SetName(name);
        ViewBase* view = instance->GetComponent<ViewBase>();
        instance->SetActive(false);
        view->Initialize();
        const UILayer::eUILayer layer = view->Layer ? view->Layer->Layer : UILayer::eUILayer::Main;
        if (UICanvas* canvas = _uiCanvas.Get()) canvas->ParentToLayer(instance->transform(), layer);
        // A refused view must not stop the others from loading, so its message is collected and
        // the loop goes on. Every entry pointing to the refused view is erased before its object
        // is destroyed.
        try {
            AddToDictionary(view);
        } catch (const std::exception& e) {
            // The view registered first keeps the name; the second goes whole.
            std::erase_if(_viewDictionary, [&](const auto& entry) { return entry.second.Get() == view; });
            Engine::Object::DestroyImmediate(instance);
            Engine::Log::Error(std::string("[UIService][PreLoadViews] ") + e.what());
            refused += refused.empty() ? e.what() : std::string("; ") + e.what();
            continue;
        }
        // Reset destroys the objects in this list. A view added through AddView alone would only
        // lose its dictionary entry there.
        _loadedViews.emplace_back(view);
        if (_navigationService != nullptr) _navigationService->RegisterView(view);
        Engine::Log::Info("Added View " + name);
    }
    OrderViews();
    // Thrown last, so the accepted views are already registered and ordered when the caller learns
    // of the refusals.
    if (!refused.empty()) throw std::runtime_error("[UIService] " + refused);
}

void UIService::AddView(const std::string& viewType, ViewBase* newView) {
    // Dropping entries whose view is gone frees their names, and guarantees that the holder named
    // in the message below can be dereferenced.
    std::erase_if(_viewDictionary, [](const auto& entry) { return !entry.second; });
    const auto taken = std::find_if(_viewDictionary.begin(), _viewDictionary.end(),
                                    [&](const auto& entry) { return entry.first == viewType; });
    if (taken != _viewDictionary.end())
        throw std::runtime_error("The view " + newView->gameObject()->name() + " is refused: the name " + viewType +
                                 " is already taken by the view " + taken->second->gameObject()->name());
    _viewDictionary.emplace_back(viewType, newView);
}

void UIService::OrderViews() {
    std::vector<ViewBase*> sorted;
    for (const auto& [name, view] : _viewDictionary)
        if (ViewBase* v = view.Get()) sorted.push_back(v);
    // The sort is stable, so equal orders keep their registration order: views with orders 5, none
    // and 5 come out as none, the first 5, the second 5.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ViewBase* a, const ViewBase* b) { return SortKey(a) < SortKey(b); });
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void UIService::OrderSiblings(std::vector<Engine::Ref<OverlayBase>>& overlays, bool keepListOrder) {
    std::vector<Engine::Ref<OverlayBase>> sorted;
    for (const auto& overlay : overlays)
        if (overlay) sorted.push_back(overlay);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return SortKey(a.Get()) < SortKey(b.Get());
    });
    // Each parent's overlays take, in sorted order, the places among its children that they hold
    // now; its other children keep theirs. So a dialog shown on a layer that also holds a view
    // (the boot screen's) stays above it, and on a layer of overlays only, the ranks are the places.
    std::vector<Engine::Transform*> parents;
    for (const auto& overlay : sorted)
        if (Engine::Transform* parent = overlay->transform()->parent();
            std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    for (Engine::Transform* parent : parents) {
        // For children V, A (order 2), B (order 1), where V is no overlay, the sorted list is B,
        // A. V keeps place 0, A's place takes B and B's takes A, giving V, B, A. A null parent
        // leaves the list empty and moves nothing.
        std::vector<Engine::Transform*> order;
        for (int i = 0; parent != nullptr && i < parent->childCount(); ++i) order.push_back(parent->GetChild(i));
        auto placed = sorted.begin();
        for (Engine::Transform*& child : order) {
            if (std::none_of(sorted.begin(), sorted.end(), [&](const auto& o) { return o->transform() == child; }))
                continue;
            // The iterator only moves forward, passing over overlays of other parents. It can't
            // run out, because this parent has no more overlay places than it has overlays in the
            // sorted list.
            placed = std::find_if(placed, sorted.end(), [&](const auto& o) { return o->transform()->parent() == parent; });
            child = (*placed++)->transform();
        }
        // Lowest place first: every move then only shifts children not placed yet.
        for (size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
    }
    // ShowOverlay keeps the list in opening order, which the dismissing loops walk backwards.
    // Adopting the sorted list also drops dead entries.
    if (!keepListOrder) overlays = sorted;
}

void UIService::ActivateView(const std::string& viewType) {
    ViewBase* view = GetView(viewType);
    if (view == nullptr) {
        Engine::Log::Error("Unble to navigate to " + viewType);
        return;
    }
    if (_navigationService == nullptr) return;
    // The callbacks capture this service, so it must outlive the queued request.
    _navigationService->QueueNavigationRequest(
        viewType, Engine::Ref<INavigatable>(view, *view),
        [this](NavigationRequest& request) { NavigationRequestComplete(request); },
        [this](NavigationRequest& request) { NavigationRequestRejected(request); });
}

ViewBase* UIService::GetView(const std::string& viewType) const {
    for (const auto& [name, view] : _viewDictionary)
        if (name == viewType && view) return view.Get();
    return nullptr;
}

bool UIService::IsViewActive(eBaseViewTypes viewType) const {
    const auto active = GetActiveViewName();
    // None and NumViewTypes have names as well, so they are excluded explicitly rather than by a
    // failed comparison.
    return active && viewType != eBaseViewTypes::None && viewType != eBaseViewTypes::NumViewTypes &&
           *active == Name(viewType);
}

std::optional<std::string> UIService::GetActiveViewName() const {
    // An empty name stands for no active view, as before the first activation and after Reset.
    if (ActiveViewPair.first.empty()) return std::nullopt;
    return ActiveViewPair.first;
}

std::vector<std::string> UIService::ViewNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _viewDictionary) names.push_back(entry.first);
    return names;
}

void UIService::NavigationRequestComplete(NavigationRequest& navigationRequest) {
    // A copy: activation handlers may register views.
    const auto entries = _viewDictionary;
    for (const auto& [name, ref] : entries) {
        ViewBase* view = ref.Get();
        if (view == nullptr) continue;
        if (name == navigationRequest.RequestName) {
            view->Activate();
            // Stored before the broadcast, so listeners asking for the active view get the new
            // one. Code run inside Activate still sees the previous one.
            ActiveViewPair = {name, ref};
            Core::Messenger::Broadcast<std::string>(Core::MessageConstants::ViewActivated, name);
        } else {
            view->DeActivate();
        }
    }
}

OverlayBase* UIService::ShowOverlay(const std::string& overlayType, std::string_view title,
                                    std::string_view description, DismissCallback onDismissed, bool isPermanent,
                                    bool forceCreateNew, UILayer::eUILayer uiLayer) {
    if (!forceCreateNew) {
        // Only the active list is checked, not the permanent one. When a dialog is already open,
        // it is returned unchanged: the new title and description are not applied and onDismissed
        // is not attached.
        for (const auto& open : ActiveDialogs)
            if (open && open->gameObject()->name() == overlayType) {
                Engine::Log::Info("Attempt to show overlay " + overlayType + ", already displayed");
                return open.Get();
            }
    }
    auto loaded = Engine::Template::Load(OverlaysFolder + overlayType);
    if (!loaded || loaded->root() == nullptr || loaded->root()->GetComponent<OverlayBase>() == nullptr)
        throw Core::Exception("Attempt to load overlay " + overlayType + " failed");
    Engine::GameObject* instance = loaded->Instantiate(nullptr);
    if (instance == nullptr) throw Core::Exception("Attempt to load overlay " + overlayType + " failed");
    instance->SetName(overlayType);
    OverlayBase* overlay = instance->GetComponent<OverlayBase>();
    if (UICanvas* canvas = _uiCanvas.Get()) canvas->ParentToLayer(instance->transform(), uiLayer);
    overlay->Initialize(title, description);
    // Added ahead of the caller's handler: when handlers run in the order they were added, the
    // caller's finds the overlay already off the lists.
    overlay->OnDismiss.AddListener([this](OverlayBase& dismissed) { OverlayDismissed(dismissed); });
    if (onDismissed) overlay->OnDismiss.AddListener(std::move(onDismissed));
    overlay->Activate();
    (isPermanent ? permanentDialogs : ActiveDialogs).emplace_back(overlay);
    // Only the active list is reordered here; permanent overlays wait for LoadPermanentOverlays.
    OrderSiblings(ActiveDialogs, true);
    return overlay;
}

OverlayBase* UIService::GetOverlay(const std::string& overlayType) const {
    // The permanent list comes first, so a name open in both lists yields the permanent overlay.
    // DismissOverlay chooses its target the same way.
    for (const auto* list : {&permanentDialogs, &ActiveDialogs})
        for (const auto& overlay : *list)
            if (overlay && overlay->gameObject()->name() == overlayType) return overlay.Get();
    return nullptr;
}

bool UIService::CheckOverlay(const std::string& overlayType) const {
    return std::any_of(ActiveDialogs.begin(), ActiveDialogs.end(),
                       [&](const auto& o) { return o && o->gameObject()->name() == overlayType; });
}

bool UIService::AnyActiveOverlays() const {
    return std::any_of(ActiveDialogs.begin(), ActiveDialogs.end(), [](const auto& o) { return bool(o); });
}

OverlayBase* UIService::DismissOverlay(const std::string& overlayType) {
    OverlayBase* overlay = GetOverlay(overlayType);
    if (overlay != nullptr) overlay->DismissSelected();
    return overlay;
}

void UIService::DismissActiveOverlays() {
    // Runs from newest to oldest. A dismissal can remove several entries through its handlers, so
    // the index is clamped to the current size: from 3 dialogs, if the first dismissal leaves 1, i
    // becomes min(2, 1) = 1 and entry 0 is next.
    for (size_t i = ActiveDialogs.size(); i > 0; i = std::min(i - 1, ActiveDialogs.size()))
        if (OverlayBase* overlay = ActiveDialogs[i - 1].Get()) overlay->DismissSelected();
    ActiveDialogs.clear();
}

void UIService::DestroyAllOverlays() {
    for (size_t i = ActiveDialogs.size(); i > 0; i = std::min(i - 1, ActiveDialogs.size())) {
        // A copy, because the dismissal may erase the list slot it came from. The entry is then
        // removed here if it is still listed.
        Engine::Ref<OverlayBase> overlay = ActiveDialogs[i - 1];
        if (overlay) DismissOverlay(overlay->gameObject()->name());
        auto it = std::find(ActiveDialogs.begin(), ActiveDialogs.end(), overlay);
        if (it != ActiveDialogs.end()) ActiveDialogs.erase(it);
    }
}

// Creates nothing: permanent overlays come from ShowOverlay, and this puts those already open in
// order.
void UIService::LoadPermanentOverlays() { OrderSiblings(permanentDialogs, false); }

void UIService::DestroyPermanentOverlays() {
    // The list is emptied before any object is destroyed, so code reacting to the destruction
    // finds no permanent overlay listed. DismissSelected is not called on them.
    const auto permanent = permanentDialogs;
    permanentDialogs.clear();
    for (const auto& overlay : permanent)
        if (overlay) Engine::Object::Destroy(overlay->gameObject());
}

void UIService::OverlayDismissed(OverlayBase& overlay) {
    for (auto* list : {&ActiveDialogs, &permanentDialogs}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& o) { return o.Get() == &overlay; });
        if (it != list->end()) list->erase(it);
    }
}

Engine::Task<void> UIService::Initialize() { return Engine::Task<void>::CompletedTask(); }

void UIService::Tick() {
    if (ViewBase* active = ActiveViewPair.second.Get()) active->UpdateView();
    std::vector<Engine::Ref<OverlayBase>> nested;
    // The member list is reused from frame to frame to save allocations. A Tick started from
    // inside an UpdateView takes a local list instead, since refilling the member would invalidate
    // the outer loop's iterators.
    std::vector<Engine::Ref<OverlayBase>>& overlays = _ticking ? nested : _tickOverlays;
    // Only the outermost call resets the flag, and the destructor does so even when an update
    // throws.
    struct Ticking {
        bool& flag;
        bool outer;
        ~Ticking() {
            if (outer) flag = false;
        }
    } ticking{_ticking, !_ticking};
    _ticking = true;
    for (const auto* list : {&permanentDialogs, &ActiveDialogs}) {
        // Iterating over a copy lets an update open or dismiss overlays. The active list is copied
        // after the permanent ones have run, so a dialog opened by one of them is updated in the
        // same Tick.
        overlays.assign(list->begin(), list->end());
        for (const auto& overlay : overlays)
            if (OverlayBase* o = overlay.Get()) o->UpdateView();
    }
    overlays.clear();
}

void UIService::RegisterUIBreadCrumb(UIBreadCrumbBase* breadCrumb) {
    if (breadCrumb == nullptr) return;
    std::erase_if(_breadcrumbs, [](const auto& entry) { return !entry; });
    // A badge arrives here on Awake and again through InitializeBreadcrumbs, so a second
    // registration must not add an entry.
    if (std::none_of(_breadcrumbs.begin(), _breadcrumbs.end(), [&](const auto& entry) { return entry.Get() == breadCrumb; }))
        _breadcrumbs.emplace_back(breadCrumb);
}

void UIService::UnRegisterUIBreadCrumb(UIBreadCrumbBase* breadCrumb) {
    std::erase_if(_breadcrumbs, [&](const auto& entry) { return !entry || entry.Get() == breadCrumb; });
}

std::vector<UIBreadCrumbBase*> UIService::Breadcrumbs() const {
    std::vector<UIBreadCrumbBase*> live;
    for (const auto& entry : _breadcrumbs)
        if (UIBreadCrumbBase* breadCrumb = entry.Get()) live.push_back(breadCrumb);
    return live;
}

void UIService::InitializeBreadcrumbs() {
    // A badge's initialisation may register or drop badges: walk a copy.
    for (UIBreadCrumbBase* breadCrumb : Breadcrumbs()) {
        Engine::Ref<UIBreadCrumbBase> alive(breadCrumb);
        if (alive) alive->Initialize();
    }
}

void UIService::CleanupBreadcrumbs() {
    // Shutdown unregisters the badge and so erases from the member list; the copy keeps this loop
    // valid. Badges go in reverse order of registration.
    const std::vector<Engine::Ref<UIBreadCrumbBase>> registered = _breadcrumbs;
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        if (UIBreadCrumbBase* breadCrumb = it->Get()) breadCrumb->Shutdown();
}

void UIService::Reset() {
    for (const auto& view : _loadedViews) {
        ViewBase* v = view.Get();
        if (v == nullptr) continue;
        // Navigation lets go of the view before its object is destroyed.
        if (_navigationService != nullptr) _navigationService->UnregisterView(v);
        Engine::Object::Destroy(v->gameObject());
    }
    _loadedViews.clear();
    _viewDictionary.clear();
    // Cleared before the overlays are dismissed, so their handlers find neither registered views
    // nor an active one.
    ActiveViewPair = {};
    DestroyPermanentOverlays();
    DismissActiveOverlays();
    Initialize();
}

} // namespace Brasswick::UI
