/*
 * Keeps one running sum, earnedInitial, which the sentence, the doubling and repeated hand-overs
 * share. Initialize has to run before InitializeContent, because the coin effect is built from the
 * services resolved there. SuccessSelected starts the advertisement, and its callbacks lead to
 * GrantDoubling or give the buttons back. The grant, the coin flight and the closing then run in
 * that order, with _granted blocking a second round. Callbacks and the coroutine hold the dialog
 * through a Ref, so one that arrives after the dialog is gone does nothing.
 */
#include "game/main/WelcomeBackOverlay.h"

#include "ui/core/RichTextExtension.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

#include "assets/CindervaleImageService.h"
#include "device/AdService.h"
#include "device/AnalyticsService.h"
#include "economy/ICurrencyManager.h"
#include "game/content/CurrencyAssetData.h"
#include "game/main/TicworkService.h"
#include "gameplay/RenderingService.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/NumberFormatter.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "stage/LaunchAtTargetUIInstance.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/text/TextFormat.h"

#include <exception>

namespace Ticwork::Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::CindervaleUIService;
using Recipient = Brasswick::UI::LaunchAtTargetUIRecipient;

// Every binding is optional, so the methods below test each service before use; a new use needs
// the same test. Without the image or rendering service, for example, the dialog still shows its
// text but has no coin effect.
void WelcomeBackOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<WelcomeBackOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_adService", &WelcomeBackOverlay::_adService, optional);
    fields.Inject("_analyticsService", &WelcomeBackOverlay::_analyticsService, optional);
    fields.Inject("_ticworkService", &WelcomeBackOverlay::_ticworkService, optional);
    fields.Inject("_uiService", &WelcomeBackOverlay::_uiService, optional);
    fields.Inject("_renderingService", &WelcomeBackOverlay::_renderingService, optional);
    fields.Inject("_imageService", &WelcomeBackOverlay::_imageService, optional);
    fields.Inject("_uiCanvas", &WelcomeBackOverlay::_uiCanvas, optional);
}

void WelcomeBackOverlay::Initialize() {
    YesNoOverlay::Initialize();
    Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

void WelcomeBackOverlay::InitializeContent(double earned) {
    // Adds instead of assigning: hand-overs of 100 and then 50 show 150, and a completed
    // advertisement then grants 150.
    earnedInitial += earned;
    ShowText();
    MakeCoinEffect();
}

void WelcomeBackOverlay::ShowText() {
    Brasswick::UI::RichTextExtension::SetLocalizedText(
        DescriptionRichText.Get(), Engine::TextFormat::Format(ScriptLocalization::Get(kDescriptionTerm),
                                                              {Tools::Common::NumberFormatter::FormatDouble(earnedInitial, false)}));
}

void WelcomeBackOverlay::MakeCoinEffect() {
    // An attempt that returned early below leaves _coinEffect empty, so the next InitializeContent
    // tries again; once the effect is held, later hand-overs keep it.
    if (_coinEffect) return;
    const auto currencyAssets = _imageService ? _imageService->ActiveCurrencyAssetData() : nullptr;
    CindervaleUIService* ui = _uiService.Get();
    auto* target = ui != nullptr ? dynamic_cast<::Cindervale::CindervaleLaunchAtTargetUIRecipient*>(
                                       ui->GetLaunchRecipient(Recipient::eTargetType::GameCurrency))
                                 : nullptr;
    // The cast also yields null for a recipient of another type, so a counter that is not a
    // CindervaleLaunchAtTargetUIRecipient gets no effect at all.
    if (target == nullptr || !currencyAssets || currencyAssets->CoinCollectFlyToTargetMaterial.empty() ||
        !_renderingService)
        return;
    Brasswick::UI::UICanvas* canvas = _uiCanvas.Get();
    // Spawned well before it is needed and at a far-off position; GrantDoubling later passes its
    // component to the flight. Without a canvas it is spawned with no parent.
    Engine::GameObject* effect = _renderingService->RequestSpawnParticle(
        {99999.0f, 99999.0f, 0.0f}, Brasswick::Core::Rendering::RenderingService::eParticleType::FX_CollectFlyToTarget, -1.0f,
        canvas != nullptr ? canvas->transform() : nullptr, true);
    if (effect == nullptr) return;
    _coinEffect = effect->GetComponentInChildren<::Cindervale::LaunchAtTargetUIInstance>(true);
}

void WelcomeBackOverlay::SetButtonsInteractable(bool interactable) {
    for (const auto& button : Buttons)
        if (Engine::Button* alive = button.Get()) alive->SetInteractable(interactable);
}

void WelcomeBackOverlay::SuccessSelected() {
    // _granted matters here because AdClosed can enable the buttons again while GrantDoubling is
    // still waiting for the end of the frame.
    if (_granted || IsDismissing()) return;
    // Must come before WatchAd: a callback that ran inside that call would enable the buttons, and
    // disabling them afterwards would leave them dead.
    SetButtonsInteractable(false);
    Brasswick::Core::AdService* ads = _adService.Get();
    // A missing ad service takes the same path as a failed advertisement, so the player gets the
    // buttons back and the failure dialog.
    if (ads == nullptr) {
        WatchAdFailed();
        return;
    }
    Engine::Ref<WelcomeBackOverlay> self(this);
    ads->WatchAd(
        [self] {
            if (WelcomeBackOverlay* dialog = self.Get()) dialog->WatchAdSucceeded();
        },
        [self] {
            if (WelcomeBackOverlay* dialog = self.Get()) dialog->AdClosed();
        },
        [self] {
            if (WelcomeBackOverlay* dialog = self.Get()) dialog->WatchAdFailed();
        },
        Brasswick::Core::ePlacementType::welcome);
}

void WelcomeBackOverlay::WatchAdSucceeded() {
    // Dropped at once: the flight waits for the end of the frame.
    GrantDoubling(Engine::Ref<WelcomeBackOverlay>(this));
}

// Static and given a Ref, since the dialog may be destroyed while the coroutine is suspended; a
// raw pointer kept across the wait could dangle.
Engine::Task<void> WelcomeBackOverlay::GrantDoubling(Engine::Ref<WelcomeBackOverlay> self) {
    WelcomeBackOverlay* dialog = self.Get();
    if (dialog == nullptr || dialog->_granted) co_return;
    // Set before anything is granted, so a success reported twice adds the currency once.
    dialog->_granted = true;
    ::Cindervale::TicworkService* bridge = dialog->_ticworkService.Get();
    const auto content = bridge != nullptr ? bridge->ResolveFromTicwork<IContent>() : nullptr;
    const auto stage = content ? content->currentStage() : nullptr;
    const auto stageData = stage ? stage->stageData() : nullptr;
    const auto currencies = bridge != nullptr ? bridge->ResolveFromTicwork<ICurrencyManager>() : nullptr;
    // Adds the sum itself, not twice the sum, because the generators collected the first share
    // during the catch-up: with 150 shown, 150 more is added. Without a stage or currency manager
    // nothing is added, the error is logged and the dialog still closes.
    if (stageData && currencies)
        currencies->AddCurrencyAmount(stageData->startCurrencyId(), dialog->earnedInitial);
    else
        Engine::Log::Error("[WelcomeBackOverlay][WatchAdSucceeded] No stage currency to grant the doubling in");
    CindervaleUIService* ui = dialog->_uiService.Get();
    Recipient* target = ui != nullptr ? ui->GetLaunchRecipient(Recipient::eTargetType::GameCurrency) : nullptr;
    // Needs both the counter and the prepared effect; with either missing, the dialog closes
    // without the flight or the wait. The coins start at the dialog's own transform when
    // CurrencyFlyFromTransform is not set.
    if (target != nullptr && dialog->_coinEffect) {
        Engine::Transform* from = dialog->CurrencyFlyFromTransform ? dialog->CurrencyFlyFromTransform.Get() : dialog->transform();
        ui->SpawnLaunchAtTargetUI(target, from->position(), "", "", dialog->_coinEffect.Get(), true, true, true);
        Engine::Task<void> frameEnd = Engine::EndOfFrame();
        co_await frameEnd;
        // Fetched again after the wait, as the dialog may have been closed and destroyed in the
        // meantime.
        dialog = self.Get();
        if (dialog == nullptr) co_return;
    }
    dialog->DismissSelected();
}

void WelcomeBackOverlay::AdClosed() { SetButtonsInteractable(true); }

void WelcomeBackOverlay::WatchAdFailed() {
    SetButtonsInteractable(true);
    CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    try {
        // The qualified name calls the base class version directly, bypassing any override or
        // hiding overload in CindervaleUIService. An exception from it is logged here and does not
        // reach the ad service that invoked the callback; the buttons are already enabled by then.
        ui->UIService::ShowOverlay(kAdFailedOverlay, "", "", {}, false, false,
                                   Brasswick::UI::UILayer::eUILayer::Overlay);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[WelcomeBackOverlay][WatchAdFailed] ") + e.what());
    }
}

void WelcomeBackOverlay::DismissSelected() {
    // Read before the base call, which can change the answer. A repeated dismissal still reaches
    // the base class but is not logged again.
    const bool first = !IsDismissing();
    YesNoOverlay::DismissSelected();
    if (first && _analyticsService) _analyticsService->LogVideoAdWindowClosed();
}

ENGINE_COMPONENT(WelcomeBackOverlay);

} // namespace Ticwork::Cindervale
