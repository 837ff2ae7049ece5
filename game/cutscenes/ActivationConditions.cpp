/*
 * Turns two game happenings, a dragon's landing and a deal's being switched on, into
 * FireConditionMet calls on plot point conditions. Each condition data record makes its live
 * condition through CreateCondition, handing over the id to match. The dragon condition listens on
 * the global Messenger and reports from inside the landing message. The deal condition listens on
 * the event manager given to Start, but its handler only stores a key; Tick reports later, once
 * the screen is free. The user record's ActivatedPromoConditions is shared state that stops a deal
 * from counting twice.
 */
#include "game/cutscenes/ActivationConditions.h"

#include <algorithm>

#include "cutscenes/ICindervaleContent.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "kernel/DragonUserData.h"
#include "kernel/InjectAttribute.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/UserService.h"
#include "kernel/Utilities.h"
#include "stage/IDragonIdentity.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealEvents.h"
#include "ui/core/UIService.h"

namespace Ticwork::PlotPoint {

// ---- DragonLandedOnPedestal

namespace {
const std::string kLandedMessage =
    Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::DragonLandedOnPedestal);
}

void DragonLandedOnPedestalActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                      std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // A repeated Start must not add a second listener, as StopListening removes the listener once
    // and then clears the flag.
    if (_listening) return;
    Brasswick::Core::Messenger::AddListener<IDragonIdentity*>(
        kLandedMessage, Engine::MakeDelegate(this, &DragonLandedOnPedestalActivationCondition::OnLanded));
    _listening = true;
}

void DragonLandedOnPedestalActivationCondition::StopListening() {
    if (!_listening) return;
    _listening = false;
    Brasswick::Core::Messenger::RemoveListener<IDragonIdentity*>(
        kLandedMessage, Engine::MakeDelegate(this, &DragonLandedOnPedestalActivationCondition::OnLanded));
}

void DragonLandedOnPedestalActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    // Does nothing when a matching landing has already stopped the listening.
    StopListening();
}

void DragonLandedOnPedestalActivationCondition::OnLanded(IDragonIdentity* dragon) {
    // An empty character id matches no dragon, unlike an empty deal id below, which matches every
    // deal.
    if (dragon == nullptr || _characterId.empty()) return;
    const std::optional<std::string> character = dragon->CharacterDataId();
    if (!character || *character != _characterId) return;
    // Listening stops before the report, so a further landing, even one caused by the report
    // itself, doesn't report again.
    StopListening();
    FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> DragonLandedOnPedestalActivationConditionData::CreateCondition() const {
    return std::make_shared<DragonLandedOnPedestalActivationCondition>(_characterId);
}

// ---- PromoDeal

PromoDealActivationCondition::PromoDealActivationCondition(std::string dealId) : _dealId(std::move(dealId)) {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
}

void PromoDealActivationCondition::DeclareInjectedFields(Engine::InjectedFields<PromoDealActivationCondition>& fields) {
    // The injected services are optional, so OnToggle and Tick check each one before using it.
    fields.Inject("_uiService", &PromoDealActivationCondition::_uiService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
    fields.Inject("_userService", &PromoDealActivationCondition::_userService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
    fields.Inject("_ticworkService", &PromoDealActivationCondition::_ticworkService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void PromoDealActivationCondition::Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager)
        _eventManager->Subscribe<Cindervale::TogglePromoDealPlayerEvent>(
            Engine::MakeDelegate(this, &PromoDealActivationCondition::OnToggle));
}

void PromoDealActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager)
        _eventManager->Unsubscribe<Cindervale::TogglePromoDealPlayerEvent>(
            Engine::MakeDelegate(this, &PromoDealActivationCondition::OnToggle));
}

void PromoDealActivationCondition::OnToggle(Cindervale::TogglePromoDealPlayerEvent& event) {
    const std::shared_ptr<Cindervale::PromoDeal>& deal = event.promoDeal();
    // A deal with less than 1 remaining is ignored and leaves no key behind, so a later toggle
    // with time left can still count.
    if (!deal || deal->timeRemaining() < 1) return;
    const std::string dealId = deal->staticDataId();
    if (!_dealId.empty() && _dealId != dealId) return;
    std::string contentId;
    if (::Cindervale::TicworkService* bridge = _ticworkService.Get())
        if (auto content = std::dynamic_pointer_cast<Cindervale::ICindervaleContent>(bridge->ResolveFromTicwork<IContent>()))
            contentId = content->contentId();
    // Content "mg01_content" and deal "deal7" give "mg01_content_deal7". Without a content the key
    // is "_deal7", so all toggles of that deal without a content share one key.
    const std::string key = contentId + "_" + dealId;
    auto user = _userService ? std::dynamic_pointer_cast<::Cindervale::DragonUserData>(_userService->UserData) : nullptr;
    // Without a user record the toggle is dropped, as there is nowhere to remember it.
    if (!user) return;
    auto& activated = user->ActivatedPromoConditions;
    if (std::find(activated.begin(), activated.end(), key) != activated.end()) return;
    // The key goes into both lists: the user's list blocks later toggles, and this condition's own
    // list is what lets Tick report.
    activated.push_back(key);
    _activatedKeys.push_back(key);
}

void PromoDealActivationCondition::Tick() {
    if (_activatedKeys.empty()) return;
    const Brasswick::UI::UIService* ui = _uiService.Get();
    // Comparing as optionals means that having no active view counts as not being in the gameplay
    // view.
    if (ui == nullptr || ui->GetActiveViewName() != std::optional<std::string>(GoalReadyToClaimActivationCondition::GameplayViewName))
        return;
    // The stored keys stay in place, so a report held back by an overlay is tried again on the
    // next tick.
    if (ui->AnyActiveOverlays()) return;
    FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> PromoDealActivationConditionData::CreateCondition() const {
    return std::make_shared<PromoDealActivationCondition>(_dealId);
}

ENGINE_DATA_ASSET(DragonLandedOnPedestalActivationConditionDataAsset);
ENGINE_DATA_ASSET(PromoDealActivationConditionDataAsset);

} // namespace Ticwork::PlotPoint
