/*
 * Resolves the content's timed boost, shows its state and runs the path from a tap to activation.
 * A tap goes through WatchAd to a WatchAdConfirmation overlay, which receives the shared boost and
 * a callback. When the ad service reports success, the callback only starts a countdown in the
 * view, and UpdateItem later activates the boost. The dialog itself never activates it; it only
 * reads its state in UpdateView. Both classes must have their services injected before their other
 * methods can do useful work, and each service is optional, so its absence is handled where it is
 * used.
 */
#include "ui/hud/AdBoostView.h"

#include "ui/core/RichTextExtension.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"
#include "ui/widgets/FillableBar.h"

#include "assets/CindervaleImageService.h"
#include "device/AdService.h"
#include "device/AnalyticsService.h"
#include "economy/Boost.h"
#include "economy/BoostData.h"
#include "economy/ICurrency.h"
#include "game/content/CindervaleContent.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/OfflineEvents.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/RichText.h"

#include <algorithm>

namespace Brasswick::UI {

using Core::Localization::ScriptLocalization;

namespace {

// Accepts null so that callers can pass an unset or expired reference straight from Get() without
// a check of their own.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Built once on first use and then shared, so adding and removing the listener use the same
// message name.
const std::string& EnabledObjectsMessage() {
    static const std::string name = Core::MessageConstants::Name(Core::MessageConstants::eMessageConstant::UIEnabledObjectsChanged);
    return name;
}

} // namespace

// ---- AdBoostView -------------------------------------------------------------------

void AdBoostView::DeclareInjectedFields(Core::InjectedFields<AdBoostView>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_ticworkService", &AdBoostView::_ticworkService, optional);
    fields.Inject("_uiService", &AdBoostView::_uiService, optional);
}

// Can be run again. The boost is looked up afresh, and each listener is removed before it is
// added, so a second call does not make a handler run twice. With no bridge or no matching content
// the boost stays null, and the view then counts as inactive.
void AdBoostView::Initialize() {
    Core::DiContainer::ResolveDependencies(this, false);
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    const auto content = bridge != nullptr ? std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
                                                 bridge->ResolveFromTicwork<Ticwork::IContent>())
                                           : nullptr;
    _timedBoost = content ? content->timedBoost() : nullptr;
    // The first Unsubscribe leaves the event manager held until now, which may differ from the one
    // resolved next. The second, after the new one is stored, covers the case where both are the
    // same object or this view is already subscribed there.
    Unsubscribe();
    _eventManager = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    Unsubscribe();
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::OfflineProgressEndEvent>(
            Engine::MakeDelegate(this, &AdBoostView::OnOfflineProgressEnd));
    // Sets the objects once by hand, because the listeners only react to later changes.
    CheckEnableFromFlags(0);
    Core::Messenger::RemoveListener<int32_t>(EnabledObjectsMessage(),
                                             Engine::MakeDelegate(this, &AdBoostView::CheckEnableFromFlags));
    Core::Messenger::AddListener<int32_t>(EnabledObjectsMessage(),
                                          Engine::MakeDelegate(this, &AdBoostView::CheckEnableFromFlags));
    if (Engine::Button* button = WatchAdButton.Get()) {
        Engine::BindClick(button, this, &AdBoostView::WatchAd);
    }
}

// Does nothing before an event manager has been resolved, so Initialize and Clear can call it at
// any point. The delegate is built from the same object and method as the one subscribed, which is
// what lets the two match.
void AdBoostView::Unsubscribe() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::OfflineProgressEndEvent>(
            Engine::MakeDelegate(this, &AdBoostView::OnOfflineProgressEnd));
}

void AdBoostView::Clear() {
    Unsubscribe();
    Core::Messenger::RemoveListener<int32_t>(EnabledObjectsMessage(),
                                             Engine::MakeDelegate(this, &AdBoostView::CheckEnableFromFlags));
}

// Without Clear here, the event manager and the messenger would keep delegates to a view that is
// gone.
void AdBoostView::OnTeardown() {
    Core::BaseBehaviour::OnTeardown();
    Clear();
}

// Without a boost it returns before the countdown, so a pending delay neither runs down nor
// activates anything.
void AdBoostView::UpdateItem() {
    if (!_timedBoost) return;
    if (_timedBoost->isActive())
        if (Engine::Label* label = AdBoostTimerText.Get())
            RichTextExtension::SetLocalizedText(
                label, Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(_timedBoost->timeRemaining()),
                                                              " "));
    // Only a positive value means a wait is pending; the initial -1 means none. With frames of 0.1
    // s, a delay of 0.25 goes to 0.15, 0.05 and then about -0.05, so the third frame activates the
    // boost. The value then stays at or below zero, which keeps later frames from activating it
    // again.
    if (_adSuccessDelay > 0) {
        _adSuccessDelay -= Engine::Time::deltaTime();
        if (_adSuccessDelay <= 0) {
            _timedBoost->Activate();
            // The active and inactive objects are switched in the same frame as the activation,
            // without waiting for an event.
            CheckEnableFromFlags(0);
        }
    }
}

// The argument is ignored; the state is read again from the UI service and the boost. If the
// element may not show, both groups are hidden. If it may, exactly one group is shown, and a
// missing boost counts as inactive. Without a UI service the element counts as allowed.
void AdBoostView::CheckEnableFromFlags(int32_t) {
    CindervaleUIService* ui = _uiService.Get();
    const bool enabled = ui == nullptr || ui->CanEnableObject(UIObjectType::AdBoostContainer);
    const bool active = _timedBoost && _timedBoost->isActive();
    for (const auto& object : BoostActiveObjects) SetActive(object.Get(), enabled && active);
    for (const auto& object : BoostInactiveObjects) SetActive(object.Get(), enabled && !active);
}

void AdBoostView::WatchAd() {
    CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    OverlayBase* shown = nullptr;
    // A failure to open the overlay is logged and ends the tap, so the exception does not reach
    // the button's click handling.
    try {
        shown = ui->UIService::ShowOverlay(WatchAdConfirmation::kOverlayName, "", "", {}, false, false,
                                           UILayer::eUILayer::Overlay);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[AdBoostView][WatchAd] ") + e.what());
        return;
    }
    auto* dialog = dynamic_cast<WatchAdConfirmation*>(shown);
    if (dialog == nullptr) return;
    // The dialog keeps this callback, so it captures a reference that is looked up again when the
    // advertisement ends. If the view is gone by then, the result is dropped.
    Engine::Ref<AdBoostView> self(this);
    dialog->OnAdWatchedSuccessAction = [self] {
        if (AdBoostView* view = self.Get()) view->_adSuccessDelay = AdSuccessDelaySeconds;
    };
    // The callback is set before this call because Initialize can return early, for example
    // without a boost.
    dialog->Initialize(_timedBoost);
}

// ---- WatchAdConfirmation -----------------------------------------------------------

void WatchAdConfirmation::DeclareInjectedFields(Core::InjectedFields<WatchAdConfirmation>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_analyticsService", &WatchAdConfirmation::_analyticsService, optional);
    fields.Inject("_adService", &WatchAdConfirmation::_adService, optional);
    fields.Inject("_ticworkService", &WatchAdConfirmation::_ticworkService, optional);
    fields.Inject("_imageService", &WatchAdConfirmation::_imageService, optional);
}

// Injects the services that the overload taking a boost reads, so it has to run before that one
// for the logging, title and images to work.
void WatchAdConfirmation::Initialize() {
    YesNoOverlay::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
}

// Fills in what stays fixed while the dialog is open; UpdateView handles what changes. The opening
// is logged before the boost is checked, so it is recorded even when there is no boost to show.
// Without the game currency the title and the coin images keep their layout values.
void WatchAdConfirmation::Initialize(std::shared_ptr<Ticwork::TimedBoost> timedBoost) {
    if (_analyticsService) _analyticsService->LogVideoAdWindowOpened();
    _timedBoost = std::move(timedBoost);
    if (!_timedBoost) return;
    SetActive(WatchAdFailContainer.Get(), false);
    ShowActiveState();
    if (FillableBar* bar = TimeRemainingFillableBar.Get(); bar != nullptr && _timedBoost->timedBoostData())
        bar->SetMaxValue(static_cast<double>(_timedBoost->timedBoostData()->maxDuration()));
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    const auto game =
        bridge != nullptr ? bridge->GetCurrencyFromTag(::Cindervale::CategoryEnums::eTagCategory::shrd_tag_currency_game)
                          : nullptr;
    if (!game) return;
    const std::string id = game->instanceId();
    RichTextExtension::SetLocalizedText(
        TitleRichText.Get(),
        Engine::TextFormat::Format(ScriptLocalization::Get("TXT_MORE_CASH"), {Engine::RichText::ToUpper(ScriptLocalization::Get(id))}));
    // The same sprite goes to both coin images, because ShowActiveState shows either the active or
    // the inactive container.
    if (_imageService)
        if (const auto sprite = _imageService->GetCurrencyImage(id))
            for (Engine::Image* image : {CurrencyCoinImageUnactivated.Get(), CurrencyCoinImageActivated.Get()})
                if (image != nullptr) image->SetSprite(sprite->qualifiedName());
}

// Reads the boost without a null check, so callers must have checked it first, as Initialize and
// UpdateView do.
void WatchAdConfirmation::ShowActiveState() {
    const bool active = _timedBoost->isActive();
    SetActive(BoostActiveContainer.Get(), active);
    SetActive(BoostInactiveContainer.Get(), !active);
}

// The containers are set on each call, so the dialog changes over when the boost starts or runs
// out while it is open.
void WatchAdConfirmation::UpdateView() {
    if (!_timedBoost) return;
    ShowActiveState();
    if (!_timedBoost->isActive()) return;
    const int64_t remaining = _timedBoost->timeRemaining();
    if (FillableBar* bar = TimeRemainingFillableBar.Get()) bar->SetCurrentValue(static_cast<double>(remaining));
    const std::string text = Core::DateTimeUtility::GetFormatedTime(Engine::TimeSpan::FromMilliseconds(remaining),
                                                                    Core::DateTimeUtility::TimeComponent::Seconds, " ");
    // The bar moves on each update, but the label is written only when the formatted text differs
    // from the last one. Updates that format to the same string therefore cost no text change and
    // do not raise the write count.
    if (text == _timerFormatText) return;
    _timerFormatText = text;
    if (Engine::Label* label = TimerText.Get()) {
        RichTextExtension::SetLocalizedText(label, text);
        ++_timerTextWrites;
    }
}

// A missing ad service is treated like a failed advertisement, so the player still gets the fail
// notice.
void WatchAdConfirmation::SuccessSelected() {
    Core::AdService* ads = _adService.Get();
    if (ads == nullptr) {
        AdFailed();
        return;
    }
    // The advertisement may end after the dialog has been destroyed, so both callbacks look the
    // dialog up again before using it.
    Engine::Ref<WatchAdConfirmation> self(this);
    ads->WatchAd(
        [self] {
            if (WatchAdConfirmation* dialog = self.Get()) dialog->AdCompleted();
        },
        {},
        [self] {
            if (WatchAdConfirmation* dialog = self.Get()) dialog->AdFailed();
        },
        Core::ePlacementType::multiplier);
}

// The bar's maximum is read from the boost data again before the owner is told. The owner's
// callback may be unset, in which case the completion has no further effect.
void WatchAdConfirmation::AdCompleted() {
    if (FillableBar* bar = TimeRemainingFillableBar.Get(); bar != nullptr && _timedBoost && _timedBoost->timedBoostData())
        bar->SetMaxValue(static_cast<double>(_timedBoost->timedBoostData()->maxDuration()));
    if (OnAdWatchedSuccessAction) OnAdWatchedSuccessAction();
}

void WatchAdConfirmation::AdFailed() { SetActive(WatchAdFailContainer.Get(), true); }

void WatchAdConfirmation::DismissSelected() {
    // Read before the base call, so that a repeated dismissal of a dialog that is already closing
    // does not log a second close.
    const bool first = !IsDismissing();
    YesNoOverlay::DismissSelected();
    if (first && _analyticsService) _analyticsService->LogVideoAdWindowClosed();
}

ENGINE_COMPONENT(AdBoostView);
ENGINE_COMPONENT(WatchAdConfirmation);

} // namespace Brasswick::UI
