#pragma once
// Screen switches and the back key. A switch is a queued request that completes in a later
// tick once every registered participant approves it; any participant may delay it (asked
// again next frame) or veto it. Requests complete strictly in the order they were queued.
// Completed switches form a history of screen names that the back key walks backwards; an
// open dialog gets the back key first, and an empty history offers to quit.
#include "ui/core/ViewBase.h"

#include "kernel/LifecycleInterfaces.h"

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Brasswick::UI {

class UIService;

struct NavigationRequest {
    using Callback = std::function<void(NavigationRequest&)>;
    std::string RequestName;
    Callback OnRequestComplete;
    Callback OnRequestRejected;
    Engine::Ref<INavigatable> Navigatable;
};

class NavigationHistory {
public:
    std::string RootViewName;
    // Oldest first, each name at most once.
    std::vector<std::string> RequestHistory;

    // The root name empties the history first; a name already there moves to the end.
    void AddRequest(const std::string& aRequest);
    // "" when empty; the only entry (removed); else removes the last and answers the new last.
    std::string Pop();
    // What Pop would answer, without changing anything.
    std::string Peek() const;
};

class NavigationService : public Core::ITickable {
public:
    bool AllowBackButton = true;

    void SetUIService(UIService* uiService) { _uiService = uiService; }

    // A root view's object name becomes the history's root; then RegisterHandler.
    void RegisterView(ViewBase* view);
    void RegisterHandler(Engine::Ref<INavigatable> navigatable);
    void UnregisterView(INavigatable* view);
    // Dropped when a request of that name is queued already.
    void QueueNavigationRequest(const std::string& requestName, Engine::Ref<INavigatable> navigatable,
                                NavigationRequest::Callback onRequestApproved,
                                NavigationRequest::Callback onRequestRejected);

    void Tick() override;
    void OnBackPressed();
    void UpdateInput();

    NavigationHistory& History() { return _history; }
    // Queued names, oldest first.
    std::vector<std::string> QueuedNames() const;
    size_t HandlerCount() const;

private:
    void WalkQueue();
    std::vector<Engine::Ref<INavigatable>> _handlers;
    // Oldest first: new requests go to the back, the walk starts at the front.
    std::vector<NavigationRequest> _queue;
    NavigationHistory _history;
    UIService* _uiService = nullptr;
};
ENGINE_CLASS(NavigationService, Core::ITickable);

} // namespace Brasswick::UI
