/*
 * Shows, hides and dismisses views and overlays, through a timeline where one was found and at
 * once where not. Initialize comes first: it keeps the two directors and hooks their completion,
 * which later raises the activation and deactivation events. A dismissal runs from DismissSelected
 * through DeActivate to Finish, directly or when the closing timeline completes. The yes and no
 * buttons raise their own event first and then take the same path.
 */
#include "ui/core/ViewBase.h"

#include "ui/core/RichTextExtension.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <memory>

namespace Brasswick::UI {

namespace {

// Removing the equal handler first keeps a repeated Initialize from hooking it twice, which would
// run the method twice per event.
template <class T, class M>
void ListenOnce(Engine::LocalEvent<void()>& event, T* receiver, M method) {
    const auto handler = Engine::MakeDelegate(receiver, method);
    event.RemoveListener(handler);
    event.AddListener(handler);
}

} // namespace

void UILayer::Clear() {
    // The loop reads childCount again each round, so every child must be gone at once; a deferred
    // destroy would never let it end.
    Engine::Transform* container = transform();
    while (container->childCount() > 0) Engine::Object::DestroyImmediate(container->GetChild(0)->gameObject());
}

std::string UILayer::Name(eUILayer layer) {
    switch (layer) {
    case eUILayer::Main: return "Main";
    case eUILayer::PermanentOverlay: return "PermanentOverlay";
    case eUILayer::Overlay: return "Overlay";
    case eUILayer::SafeArea: return "SafeArea";
    case eUILayer::Boot: return "Boot";
    }
    // A value outside the enum comes back as its number, so 42 gives "42".
    return std::to_string(static_cast<int>(layer));
}

void ViewBase::Initialize() {
    Layer = gameObject()->GetComponent<UILayer>();
    for (UIPlayableDirector* director : gameObject()->GetComponentsInChildren<UIPlayableDirector>(false)) {
        director->Initialize();
        // Any type other than Activate counts as closing; of several directors of one kind, the
        // last found is kept.
        if (director->PlayableType == UIPlayableDirector::ePlayableType::Activate) {
            activateDirector = director;
            ListenOnce(director->OnComplete, this, &ViewBase::ActivationDirectorComplete);
        } else {
            deActivateDirector = director;
            ListenOnce(director->OnComplete, this, &ViewBase::DeActivationDirectorComplete);
        }
    }
}

// A plain function, not a coroutine: as a coroutine, g++ 12 released the flag captured by the
// lambda of the co_await expression once too often, and the listener then used it freed.
Engine::Task<void> ViewBase::WaitUntilClose() {
    // The listener and the wait share the flag, so it outlives this call. A close raised before
    // the call is not seen.
    auto closed = std::make_shared<bool>(false);
    OnDeactivationComplete.AddListener([closed](ViewBase&) { *closed = true; });
    return Engine::WaitUntil([closed] { return *closed; });
}

void ViewBase::Activate() {
    gameObject()->SetActive(true);
    UIPlayableDirector* opening = activateDirector.Get();
    if (opening != nullptr && opening->Director) {
        // A closing still under way would hide the view again on completion.
        if (UIPlayableDirector* closing = deActivateDirector.Get())
            if (closing->Director) closing->Director->Stop();
        opening->Director->Play();
        return;
    }
    OnActivationComplete.Invoke(*this);
}

bool ViewBase::Gone() const { return IsBeingDestroyed() || gameObject()->IsBeingDestroyed(); }

bool ViewBase::CanPlayClosing() const {
    UIPlayableDirector* closing = deActivateDirector.Get();
    return closing != nullptr && closing->Director && gameObject()->activeInHierarchy();
}

void ViewBase::DeActivate() {
    if (Gone()) return;
    if (CanPlayClosing()) {
        if (UIPlayableDirector* opening = activateDirector.Get())
            if (opening->Director) opening->Director->Stop();
        deActivateDirector->Director->Play();
        return;
    }
    // Without a closing timeline the base view hides without raising OnDeactivationComplete.
    gameObject()->SetActive(false);
}

void ViewBase::ActivationDirectorComplete() { OnActivationComplete.Invoke(*this); }

void ViewBase::DeActivationDirectorComplete() {
    gameObject()->SetActive(false);
    OnDeactivationComplete.Invoke(*this);
}

eRequestStatus ViewBase::SystemRequestingNavigation(const std::string& aRequestedDestination) {
    (void)aRequestedDestination;
    return eRequestStatus::Ok;
}

// Compares the object's own flag and ignores inactive parents, unlike CanPlayClosing.
bool ViewBase::WillStateChange(bool setActive) const { return setActive != gameObject()->activeSelf(); }

void OverlayBase::Initialize() {
    ViewBase::Initialize();
    if (Engine::Button* close = CloseButton.Get()) ListenOnce(close->onClick, this, &OverlayBase::DismissSelected);
}

void OverlayBase::Initialize(std::string_view title, std::string_view description) {
    // The virtual call reaches the derived Initialize, so a YesNoOverlay hooks its buttons here
    // too.
    Initialize();
    SetTitle(title);
    SetDescription(description);
}

void OverlayBase::SetTitle(std::string_view title) {
    if (Engine::Label* label = Title.Get()) label->SetText(std::string(title));
    if (Engine::Label* label = TitleRichText.Get()) label->SetText(std::string(title));
}

void OverlayBase::SetDescription(std::string_view description) {
    if (Engine::Label* label = Description.Get()) label->SetText(std::string(description));
    RichTextExtension::SetLocalizedText(DescriptionRichText.Get(), description);
}

// Raised once, when the overlay is gone: the handlers, then the destroy.
void OverlayBase::Finish() {
    if (_finished) return;
    // Set before the handlers run, so one that leads back here neither raises OnDismiss again nor
    // destroys twice.
    _finished = true;
    OnDismiss.Invoke(*this);
    Engine::Object::Destroy(gameObject());
}

void OverlayBase::DeActivate() {
    // Read before the base call, which may hide the object the answer depends on. When a closing
    // plays, Finish is left to the listener that DismissSelected adds.
    const bool closing = CanPlayClosing();
    ViewBase::DeActivate();
    if (closing || Gone()) return;
    OnDeactivationComplete.Invoke(*this);
    Finish();
}

void OverlayBase::DismissSelected() {
    if (_dismissing || Gone()) return;
    _dismissing = true;
    if (CanPlayClosing()) {
        // The Ref reads null if the overlay is destroyed before the timeline ends. Added after the
        // listener from Initialize, this one runs once the overlay is hidden and
        // OnDeactivationComplete raised.
        Engine::Ref<OverlayBase> self(this);
        deActivateDirector->OnComplete.AddListener([self] {
            if (OverlayBase* overlay = self.Get()) overlay->Finish();
        });
    }
    DeActivate();
    // Without a closing timeline OnDismiss has already run by now; with one, the broadcast goes
    // out while it plays.
    Core::Messenger::Broadcast<OverlayBase*>(Core::MessageConstants::Name(Core::MessageConstants::eMessageConstant::OverlayDismissed), this);
}

eRequestStatus OverlayBase::SystemRequestingNavigation(const std::string& aRequestedDestination) {
    (void)aRequestedDestination;
    return eRequestStatus::Ok;
}

void YesNoOverlay::Initialize() {
    OverlayBase::Initialize();
    if (Engine::Button* yes = YesButton.Get()) ListenOnce(yes->onClick, this, &YesNoOverlay::SuccessSelected);
    if (Engine::Button* no = NoButton.Get()) ListenOnce(no->onClick, this, &YesNoOverlay::NoSelected);
}

void YesNoOverlay::SetButtonText(std::string_view yesText, std::string_view noText) {
    RichTextExtension::SetLocalizedText(YesText.Get(), yesText);
    RichTextExtension::SetLocalizedText(NoText.Get(), noText);
}

void YesNoOverlay::SuccessSelected() {
    // Ignores taps while the closing timeline plays, so the choice is reported once.
    if (IsDismissing()) return;
    OnSuccess.Invoke(*this);
    DismissSelected();
}

void YesNoOverlay::NoSelected() {
    if (IsDismissing()) return;
    OnCancel.Invoke(*this);
    DismissSelected();
}

// A tap on the bubble only raises OnBubbleSelected; dismissing is left to its handlers.
void SpeechBubbleOverlay::Initialize() {
    OverlayBase::Initialize();
    if (Engine::Button* bubble = BubbleButton.Get())
        ListenOnce(bubble->onClick, this, &SpeechBubbleOverlay::BubbleSelected);
}

ENGINE_COMPONENT(ViewBase);
ENGINE_COMPONENT(OverlayBase);
ENGINE_COMPONENT(YesNoOverlay);
ENGINE_COMPONENT(SpeechBubbleOverlay);

} // namespace Brasswick::UI
