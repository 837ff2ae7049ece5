/*
 * Ties the panels of the front-end to one container and turns player events into result dialogs.
 * Initialize resolves the services, passes the container to the panels and subscribes last; each
 * handler then reads its event, builds a text and shows it in the shared dialog, apart from the
 * content handler, which switches panels on and off. The bus is held twice: _eventManager is the
 * one currently resolved, _subscribedTo the one that carries the handlers. They can differ during
 * a second Initialize.
 */
#include "reference/CanvasUI.h"

#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/text/TextFormat.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/StageEvents.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/events/IEventContent.h"
#include "progression/events/IEventSettings.h"
#include "progression/goals/GoalEvents.h"
#include "progression/IGoal.h"
#include "reference/CanvasAscendView.h"
#include "reference/CanvasContentView.h"
#include "reference/CanvasGenericDialog.h"
#include "reference/CanvasStageView.h"

namespace Ticwork::Tools::Common {

namespace {

using DialogId = CanvasGenericDialog::DialogId;

// "currency: amount" per granted pair, one per line.
std::string RewardList(const std::vector<CurrencyAmount>& rewards) {
    // The line break goes in front of every entry but the first, so the text has none at its end.
    // No rewards give an empty string, and the dialogs then show their "Rewards:" heading with
    // nothing under it.
    std::string list;
    for (const CurrencyAmount& reward : rewards) {
        if (!list.empty())
            list += "\n";
        list += Engine::TextFormat::Format("{0}: {1}", {reward.currencyId(), reward.currencyAmount()});
    }
    return list;
}

} // namespace

// _subscribedTo stays null in the copy, so destroying a copy that was never initialised makes no
// call on the bus.
CanvasUI::CanvasUI(const CanvasUI& other)
    : ComponentImpl(other), _ascendView(other._ascendView), _contentView(other._contentView),
      _stageView(other._stageView), _eventsPanel(other._eventsPanel), _dialog(other._dialog),
      _welcomeBackDialog(other._welcomeBackDialog) {}

Engine::Task<void> CanvasUI::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                        std::string mainContentId) {
    _dependencyContainer = std::move(dependencyContainer);
    // Cleared first because the container may be null or may lack a binding; otherwise a second
    // Initialize would keep services from the previous container. The old bus is still reachable
    // through _subscribedTo, which Subscribe needs to remove the old handlers.
    _eventManager = nullptr;
    _eventContentService = nullptr;
    if (_dependencyContainer) {
        // IsBound is asked before Resolve because both services are optional here. Without a bus
        // no handlers are subscribed, and without the event content service the events panel is
        // hidden.
        if (_dependencyContainer->IsBound<IEventManager>())
            _eventManager = _dependencyContainer->Resolve<IEventManager>();
        if (_dependencyContainer->IsBound<IEventContentService>())
            _eventContentService = _dependencyContainer->Resolve<IEventContentService>();
    }
    if (CanvasContentView* contentView = _contentView.Get())
        contentView->Initialize(_dependencyContainer);
    if (CanvasStageView* stageView = _stageView.Get())
        stageView->Initialize(_dependencyContainer, main, mainContentId);
    if (CanvasAscendView* ascendView = _ascendView.Get())
        ascendView->Initialize(_dependencyContainer);
    // The welcome-back dialog is set up only when a bus was resolved, unlike the three panels
    // above.
    if (CanvasWelcomeBackDialog* welcomeBack = _welcomeBackDialog.Get(); welcomeBack && _eventManager)
        welcomeBack->Initialize(_dependencyContainer, {});
    // Comes after the panels are initialised, so a content event reaching OnContentInitialized
    // finds them already set up.
    Subscribe();
    return Engine::Task<void>::CompletedTask();
}

// Handlers are removed first, so no event can open a dialog or toggle a panel while the panels are
// being cleaned. The container and the event content service are kept until the next Initialize
// replaces them.
void CanvasUI::Cleanup() {
    Unsubscribe();
    if (CanvasAscendView* ascendView = _ascendView.Get())
        ascendView->Cleanup();
    if (CanvasContentView* contentView = _contentView.Get())
        contentView->Cleanup();
    if (CanvasStageView* stageView = _stageView.Get())
        stageView->Cleanup();
    if (CanvasGenericDialog* dialog = _dialog.Get())
        dialog->Clear();
    if (CanvasWelcomeBackDialog* welcomeBack = _welcomeBackDialog.Get())
        welcomeBack->CleanUp();
    _eventManager = nullptr;
}

void CanvasUI::Subscribe() {
    // A second Initialize moves the handlers rather than adding them twice.
    Unsubscribe();
    if (!_eventManager)
        return;
    IEventManager& bus = *_eventManager;
    bus.Subscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &CanvasUI::OnContentInitialized));
    bus.Subscribe<IncrementGeneratorUnitPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnIncrementGeneratorUnit));
    bus.Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimGoal));
    bus.Subscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnAscend));
    bus.Subscribe<ClaimEventRewardsPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimEventRewards));
    // Recorded only after the five subscriptions are made, and it is what Unsubscribe goes by. A
    // handler added above needs its counterpart in Unsubscribe.
    _subscribedTo = _eventManager;
}

// Works on _subscribedTo and not on _eventManager. If Initialize ran with bus A and runs again
// with bus B, _eventManager is already B when this is called, but the handlers are on A. Clearing
// the pointer at the end makes a repeated call do nothing.
void CanvasUI::Unsubscribe() {
    if (!_subscribedTo)
        return;
    IEventManager& bus = *_subscribedTo;
    bus.Unsubscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &CanvasUI::OnContentInitialized));
    bus.Unsubscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnAscend));
    bus.Unsubscribe<IncrementGeneratorUnitPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasUI::OnIncrementGeneratorUnit));
    bus.Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimGoal));
    bus.Unsubscribe<ClaimEventRewardsPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimEventRewards));
    _subscribedTo = nullptr;
}

void CanvasUI::OnContentInitialized(ContentInitializedEvent& contentInitializedEvent) {
    // The content's type decides: one that implements IEventContent hides the ascension panel,
    // while any other, or a null content, shows it.
    const bool eventWorld = std::dynamic_pointer_cast<IEventContent>(contentInitializedEvent.content()) != nullptr;
    if (CanvasAscendView* ascendView = _ascendView.Get())
        ascendView->gameObject()->SetActive(!eventWorld);
    // Shown only if the service exists and lists at least one event. This does not depend on which
    // kind of content has just started.
    if (Engine::GameObject* eventsPanel = _eventsPanel.Get())
        eventsPanel->SetActive(_eventContentService && !_eventContentService->GetAllEventSettings().empty());
}

void CanvasUI::OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& playerEvent) {
    CanvasGenericDialog* dialog = _dialog.Get();
    // Buying units raises this event even when no target is reached, so equal indices end here.
    // Going from 2 to 4 shows one dialog that names target 4, with all the event's rewards in one
    // list.
    if (dialog == nullptr || playerEvent.finalUnitTargetIndex() <= playerEvent.startingUnitTargetIndex())
        return;
    const std::shared_ptr<IGeneratorEntity>& generator = playerEvent.generatorEntity();
    // A missing generator leaves the id empty and the dialog is still shown, so the player sees
    // the rewards.
    const std::string generatorId = generator ? generator->staticDataId() : std::string();
    dialog->Show(DialogId::UnitTargetHit, "Unit Target Hit",
                 Engine::TextFormat::Format("Hit Target {0} for {1}\n\nRewards:\n{2}",
                                            {playerEvent.finalUnitTargetIndex(), generatorId,
                                             RewardList(playerEvent.rewardResults())}),
                 "Okay", {});
}

// The text is built in full during the dispatch, so the dialog keeps nothing of the event. A null
// goal gives an empty id after "Goal: ".
void CanvasUI::OnClaimGoal(ClaimGoalPlayerEvent& playerEvent) {
    CanvasGenericDialog* dialog = _dialog.Get();
    if (dialog == nullptr)
        return;
    const std::string goalId = playerEvent.goal() ? playerEvent.goal()->staticDataId() : std::string();
    dialog->Show(DialogId::GoalClaimed, "Goal Claimed",
                 "Goal: " + goalId + "\n\nRewards:\n" + RewardList(playerEvent.rewardResults()), "Okay", {});
}

// Reports the ascension and leaves the step to the next stage to the dialog's close action. The
// score and rewards are turned into text right away; only the content has to outlive the event.
void CanvasUI::OnAscend(AscensionCompletePlayerEvent& playerEvent) {
    CanvasGenericDialog* dialog = _dialog.Get();
    if (dialog == nullptr)
        return;
    // The event goes back to its pool after the dispatch: the close action
    // keeps the content it carried.
    std::shared_ptr<IContent> content = playerEvent.content();
    dialog->Show(DialogId::Ascension, "Ascension Achieved",
                 Engine::TextFormat::Format("Ascension score: {0} \n Rewards:\n{1}",
                                            {playerEvent.ascensionScore(), RewardList(playerEvent.rewardResults())}),
                 "Next Stage", [content]() {
                     // Runs when the dialog is closed, possibly long after this handler has
                     // returned. The captured shared pointer keeps the content alive until then,
                     // and an event without content makes the button only close the dialog.
                     if (content)
                         content->AdvanceStage();
                 });
}

void CanvasUI::OnClaimEventRewards(ClaimEventRewardsPlayerEvent& playerEvent) {
    CanvasGenericDialog* dialog = _dialog.Get();
    if (dialog == nullptr)
        return;
    const std::shared_ptr<IEventSettings>& settings = playerEvent.eventSettings();
    // Null settings are allowed and give an empty id. Settings that are present must have their
    // data set, as it is dereferenced without a further check.
    const std::string eventContentId = settings ? settings->eventSettingsData()->eventContentId() : std::string();
    dialog->Show(DialogId::EventRewardsClaimed, "Event Rewards Claimed",
                 "Claimed Rewards for Event: " + eventContentId + "\n\nRewards:\n" +
                     RewardList(playerEvent.rewardResults()),
                 "Okay", {});
}

// Only the bus subscriptions are removed here; cleaning the panels and the dialog is left to
// Cleanup. After a Cleanup, _subscribedTo is null and the call has no effect.
void CanvasUI::OnDestroy() {
    Unsubscribe();
    ComponentImpl::OnDestroy();
}

ENGINE_COMPONENT(CanvasUI);

} // namespace Ticwork::Tools::Common
