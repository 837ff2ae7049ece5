/*
 * Decides when a screen switch may happen and what the back key does. Each tick reads the back
 * key, then walks the request queue from the front: the registered participants vote on a request,
 * and their combined vote completes it, drops it or leaves it waiting. Completed requests whose
 * target wants it enter the history, which back presses consume to pick the screen to return to.
 * The UI service must be set before the back key has an effect.
 */
#include "ui/core/NavigationService.h"

#include "ui/core/UIService.h"

#include "localization/ScriptLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"

#include <algorithm>
#include <exception>

namespace Brasswick::UI {

using Core::Localization::ScriptLocalization;

void NavigationHistory::AddRequest(const std::string& aRequest) {
    if (aRequest == RootViewName) RequestHistory.clear();
    // Erasing before appending keeps each name unique: adding A to [Root, A, B] gives [Root, B,
    // A].
    std::erase(RequestHistory, aRequest);
    RequestHistory.push_back(aRequest);
}

std::string NavigationHistory::Pop() {
    if (RequestHistory.empty()) return "";
    if (RequestHistory.size() == 1) {
        std::string only = RequestHistory.back();
        RequestHistory.clear();
        return only;
    }
    // From [Root, A, B], successive calls answer A, Root and Root again; the last of these empties
    // the history, and the next call answers "".
    RequestHistory.pop_back();
    return RequestHistory.back();
}

std::string NavigationHistory::Peek() const {
    if (RequestHistory.empty()) return "";
    if (RequestHistory.size() == 1) return RequestHistory.back();
    return RequestHistory[RequestHistory.size() - 2];
}

void NavigationService::RegisterView(ViewBase* view) {
    if (view == nullptr) return;
    // The object's name serves as the root name, so it must equal the request name used for that
    // view, or AddRequest will not reset the history.
    if (view->IsRootView()) _history.RootViewName = view->gameObject()->name();
    RegisterHandler(Engine::Ref<INavigatable>(view, *view));
}

void NavigationService::RegisterHandler(Engine::Ref<INavigatable> navigatable) {
    if (!navigatable) return;
    // Participants are compared by address, so registering the same one twice keeps a single
    // entry.
    const bool known = std::any_of(_handlers.begin(), _handlers.end(),
                                   [&](const auto& h) { return h.Get() == navigatable.Get(); });
    if (!known) _handlers.push_back(std::move(navigatable));
}

void NavigationService::UnregisterView(INavigatable* view) {
    std::erase_if(_handlers, [&](const auto& h) { return h.Get() == view || !h; });
}

size_t NavigationService::HandlerCount() const {
    return static_cast<size_t>(std::count_if(_handlers.begin(), _handlers.end(), [](const auto& h) { return bool(h); }));
}

void NavigationService::QueueNavigationRequest(const std::string& requestName, Engine::Ref<INavigatable> navigatable,
                                               NavigationRequest::Callback onRequestApproved,
                                               NavigationRequest::Callback onRequestRejected) {
    const bool queued = std::any_of(_queue.begin(), _queue.end(),
                                    [&](const NavigationRequest& r) { return r.RequestName == requestName; });
    // The first request keeps its place and its callbacks; neither callback of the dropped
    // duplicate is called.
    if (queued) return;
    _queue.push_back({requestName, std::move(onRequestApproved), std::move(onRequestRejected), std::move(navigatable)});
}

std::vector<std::string> NavigationService::QueuedNames() const {
    std::vector<std::string> names;
    for (const auto& request : _queue) names.push_back(request.RequestName);
    return names;
}

void NavigationService::Tick() {
    // Input comes first, so a request queued while handling the back key is voted on in the same
    // tick.
    UpdateInput();
    WalkQueue();
}

void NavigationService::UpdateInput() {
    if (Engine::InputEvents::BackPressed()) OnBackPressed();
}

void NavigationService::WalkQueue() {
    while (!_queue.empty()) {
        // The name is copied because a participant may queue another request while voting, which
        // can move the queue's storage.
        const std::string name = _queue.front().RequestName;
        int vote = 0;
        // A copy: a vote may register or unregister participants.
        const auto handlers = _handlers;
        // Every live participant is asked, even after one has objected. The answers are combined
        // as bits, and Reject is tested before Wait, so one veto outweighs any number of delays.
        for (const auto& handler : handlers)
            if (INavigatable* participant = handler.Get())
                vote |= static_cast<int>(participant->SystemRequestingNavigation(name));
        std::erase_if(_handlers, [](const auto& h) { return !h; });
        if (vote & static_cast<int>(eRequestStatus::Reject)) {
            NavigationRequest request = std::move(_queue.front());
            _queue.erase(_queue.begin());
            if (request.OnRequestRejected) request.OnRequestRejected(request);
            // A rejection ends this tick's walk; the requests behind it are voted on from the next
            // tick.
            return;
        }
        // The request stays at the front, so it holds back everything queued after it.
        if (vote & static_cast<int>(eRequestStatus::Wait)) return;
        // Taken off first: the completion may queue new requests behind it.
        NavigationRequest request = std::move(_queue.front());
        _queue.erase(_queue.begin());
        if (request.OnRequestComplete) request.OnRequestComplete(request);
        // The target is resolved only after the callback has run, since the callback may have
        // destroyed it.
        if (INavigatable* target = request.Navigatable.Get(); target != nullptr && target->AddToHistory())
            _history.AddRequest(request.RequestName);
    }
}

void NavigationService::OnBackPressed() {
    if (!AllowBackButton || _uiService == nullptr) return;
    if (_uiService->AnyActiveOverlays()) {
        OverlayBase* top = nullptr;
        // Searches from the newest dialog backwards, skipping references whose object is gone.
        for (auto it = _uiService->ActiveDialogs.rbegin(); it != _uiService->ActiveDialogs.rend() && !top; ++it)
            top = it->Get();
        if (top != nullptr && top->DoesConsumeBackRequest()) top->BackRequested();
        // While an overlay is active the key goes no further, even if the top dialog does not
        // consume it.
        return;
    }
    // The screen shown may keep the key for itself (it asks the player first); the history
    // stays as it is, so the next back press still leaves that screen.
    if (ViewBase* shown = _uiService->ActiveViewPair.second.Get(); shown != nullptr && shown->DoesConsumeBackRequest())
        return;
    const std::string name = _history.Peek();
    ViewBase* peeked = name.empty() ? nullptr : _uiService->GetView(name);
    const std::string target = _history.Pop();
    if (target.empty()) {
        OverlayBase* overlay = nullptr;
        try {
            overlay = _uiService->ShowOverlay("OverlayYesNo", ScriptLocalization::Get("TXT_QUIT_APP"),
                                              ScriptLocalization::Get("TXT_QUIT_APP_CONFIRMATION"), {}, false, false,
                                              UILayer::eUILayer::Overlay);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("The quit dialog could not be shown: ") + e.what());
            return;
        }
        // Quitting hangs on the dialog's success event, so any other way of closing it leaves the
        // app running.
        if (auto* dialog = dynamic_cast<YesNoOverlay*>(overlay)) {
            dialog->SetButtonText(ScriptLocalization::Get("TXT_YES"), ScriptLocalization::Get("TXT_CANCEL"));
            dialog->OnSuccess.AddListener([](OverlayBase&) {
                Engine::Log::Error("Quitting");
                Engine::Runtime::Instance().RequestQuit();
            });
        }
        return;
    }
    if (peeked != nullptr && peeked->IsRoot()) return;
    // An empty history here means Pop has just removed the only entry; the base gameplay view is
    // then shown instead of the popped name.
    if (!_history.RequestHistory.empty())
        _uiService->ActivateView(target);
    else
        _uiService->ActivateView(UIService::eBaseViewTypes::Gameplay);
}

} // namespace Brasswick::UI
