#pragma once
// The bases of every screen (ViewBase) and dialog (OverlayBase). A view shows and hides
// at once, or through an opening and a closing timeline found among its active children
// when it is initialised; it votes on every requested screen switch and answers the back
// key (INavigatable). An overlay is titled, dismissed and then destroys itself;
// YesNoOverlay is the base of every confirmation dialog, SpeechBubbleOverlay the tappable
// bubble of the tutorials.
#include "ui/core/UILayer.h"
#include "ui/core/UIPlayableDirector.h"

#include "kernel/BaseBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>
#include <string_view>

namespace Brasswick::UI {

// The vote of a navigation participant; votes combine as bits.
enum class eRequestStatus { Ok = 0, Wait = 1, Reject = 2 };

class INavigatable {
public:
    virtual ~INavigatable() = default;
    virtual eRequestStatus SystemRequestingNavigation(const std::string& aRequestedDestination) = 0;
    // Takes the back key for itself.
    virtual bool DoesConsumeBackRequest() = 0;
    // Its name is the root of the navigation history.
    virtual bool IsRootView() = 0;
    // A completed switch to it is recorded in the history.
    virtual bool AddToHistory() = 0;
    // The back key stops at it.
    virtual bool IsRoot() = 0;
};

class ViewBase : public Engine::ComponentImpl<ViewBase, Core::BaseBehaviour>, public INavigatable {
public:
    Engine::LocalEvent<void(ViewBase&)> OnActivationComplete;
    // Raised after the closing timeline (and, for overlays, on every dismissal).
    Engine::LocalEvent<void(ViewBase&)> OnDeactivationComplete;
    Engine::Ref<UILayer> Layer;
    Engine::Ref<UIPlayableDirector> activateDirector;
    Engine::Ref<UIPlayableDirector> deActivateDirector;

    // Takes its UILayer and the timelines of its active descendants.
    virtual void Initialize();
    // Completes on the first frame check after OnDeactivationComplete was raised.
    Engine::Task<void> WaitUntilClose();
    virtual void Activate();
    virtual void DeActivate();
    // Every frame while the view is the active one (an overlay: while open).
    virtual void UpdateView() {}

    eRequestStatus SystemRequestingNavigation(const std::string& aRequestedDestination) override;
    bool DoesConsumeBackRequest() override { return false; }
    bool IsRoot() override { return false; }
    bool IsRootView() override { return false; }
    bool AddToHistory() override { return true; }

protected:
    virtual void ActivationDirectorComplete();
    virtual void DeActivationDirectorComplete();
    bool WillStateChange(bool setActive) const;
    // A closing timeline that can run: a timeline on an inactive object never advances.
    bool CanPlayClosing() const;
    // The component or its object is being destroyed.
    bool Gone() const;

public:
    ENGINE_JSON_BASE(ViewBase)
};
ENGINE_CLASS(ViewBase, Core::BaseBehaviour);

class OverlayBase : public Engine::ComponentImpl<OverlayBase, ViewBase> {
public:
    // Handlers run in the order added: the overlay's own, the UI service's, the caller's.
    Engine::LocalEvent<void(OverlayBase&)> OnDismiss;
    Engine::Ref<Engine::Label> Title;
    Engine::Ref<Engine::Label> Description;
    Engine::Ref<Engine::Label> TitleRichText;
    Engine::Ref<Engine::Label> DescriptionRichText;
    // The close button, when the template has one: it dismisses the overlay.
    Engine::Ref<Engine::Button> CloseButton;
    bool notConsumeBackRequest = false;

    void Initialize() override;
    virtual void Initialize(std::string_view title, std::string_view description);
    void SetTitle(std::string_view title);
    void SetDescription(std::string_view description);
    void DeActivate() override;
    // Dismisses the overlay; a second call while the first is under way is ignored.
    virtual void DismissSelected();
    virtual void BackRequested() { DismissSelected(); }
    bool IsDismissing() const { return _dismissing; }

    eRequestStatus SystemRequestingNavigation(const std::string& aRequestedDestination) override;
    bool DoesConsumeBackRequest() override { return !notConsumeBackRequest; }
    bool IsRootView() override { return false; }
    bool AddToHistory() override { return false; }

    ENGINE_JSON_FIELDS(OverlayBase, ViewBase, Title, Description, TitleRichText, DescriptionRichText, CloseButton,
                     notConsumeBackRequest)

private:
    void Finish();
    bool _dismissing = false;
    bool _finished = false;
};
ENGINE_CLASS(OverlayBase, ViewBase);

class YesNoOverlay : public Engine::ComponentImpl<YesNoOverlay, OverlayBase> {
public:
    Engine::LocalEvent<void(OverlayBase&)> OnSuccess;
    Engine::LocalEvent<void(OverlayBase&)> OnCancel;
    Engine::Ref<Engine::Label> YesText;
    Engine::Ref<Engine::Label> NoText;
    Engine::Ref<Engine::Button> YesButton;
    Engine::Ref<Engine::Button> NoButton;

    void Initialize() override;
    using OverlayBase::Initialize;
    void SetButtonText(std::string_view yesText, std::string_view noText);
    virtual void SuccessSelected();
    virtual void NoSelected();
    // The back key counts as the no button.
    void BackRequested() override { NoSelected(); }

    ENGINE_JSON_FIELDS(YesNoOverlay, OverlayBase, YesText, NoText, YesButton, NoButton)
};

class SpeechBubbleOverlay : public Engine::ComponentImpl<SpeechBubbleOverlay, OverlayBase> {
public:
    enum class eBubbleType { Bottom = 0, Side = 1 };
    Engine::LocalEvent<void()> OnBubbleSelected;
    Engine::Ref<Engine::Button> BubbleButton;

    void Initialize() override;
    using OverlayBase::Initialize;
    void BubbleSelected() { OnBubbleSelected.Invoke(); }

    ENGINE_JSON_FIELDS(SpeechBubbleOverlay, OverlayBase, BubbleButton)
};

} // namespace Brasswick::UI
