/*
 * Builds and drives the panel of one nest on the stage. The base class finds the nest's live
 * generator, its card and its requirements from the bound list object and opens the automation
 * dialog; the gameplay panel adds amounts, buttons, progress bars, events and taps. Initialize has
 * to run before anything else, because the refresh methods read what it looked up. After that,
 * events refresh texts and buttons, while UpdateItem follows the generator's state and progress.
 * Taps on buy and collect leave through callbacks, whereas buying units calls the generator
 * directly. Cleanup ends the subscriptions and must run before the panel is bound to another nest.
 */
#include "stage/AttractionListViewItem.h"

#include "stage/IAutomationRequirementsDialog.h"
#include "ui/hud/BreadCrumbs.h"

#include <algorithm>
#include <cmath>

#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "device/AnalyticsService.h"
#include "economy/CharacterData.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/RenderingService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StaticDataManager.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/AttractionData.h"
#include "stage/AttractionFeedbackQueue.h"
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "stage/IStageChoreography.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;
using Brasswick::Core::SceneObjectUtility;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIObjectType;
using Ticwork::GeneratorStateType;
using eParticleType = Brasswick::Core::Rendering::RenderingService::eParticleType;

namespace {

// Lifetime handed to the particle system for both the collect burst and the hearts of a unit
// purchase.
constexpr float kEffectSeconds = 3.0f;

void Show(Engine::GameObject* object, bool show) { SceneObjectUtility::SetActiveSafe(object, show); }

// Tests the reference before asking for its game object, so a part the template leaves unset is
// skipped and callers need no check of their own.
template <class T>
void Show(const Engine::Ref<T>& component, bool show) {
    if (component) SceneObjectUtility::SetActiveSafe(component->gameObject(), show);
}

// A finished cycle that waits for its tap still counts as producing. The collection bar and the
// automation buttons therefore stay up until the player collects.
bool Producing(GeneratorStateType type) {
    return type == GeneratorStateType::Produce || type == GeneratorStateType::WaitToCollect;
}

// Exact match by linear search; an empty list gives false.
bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A generator without a target sequence counts as having 0 targets, which makes UnitsToBuy take
// its uncapped path and SliderValue report full.
int32_t TargetCount(const Ticwork::IGeneratorEntity& generator) {
    const auto sequence = generator.generatorUnitTargetSequence();
    return sequence ? static_cast<int32_t>(sequence->generatorUnitTargets().size()) : 0;
}

// The unit amount of target `index`, the last target's past the end; 0 without targets.
int32_t TargetAmount(const Ticwork::IGeneratorEntity& generator, int32_t index) {
    // With amounts 10 and 25, index 0 gives 10, index 1 gives 25 and index 2 is clamped to 1 and
    // gives 25 again. The empty case has to return first, since clamping to an upper bound of -1
    // would be undefined.
    const auto sequence = generator.generatorUnitTargetSequence();
    const int32_t count = TargetCount(generator);
    if (!sequence || count == 0) return 0;
    return sequence->GetGeneratorUnitTargetAmount(std::clamp(index, 0, count - 1));
}

// The number of targets passed is also the index of the next one: after 1 hit,
// TargetAmount(generator, 1) is the amount to reach and index 0 the one just passed. Without saved
// data nothing has been hit.
int32_t TargetsHit(const Ticwork::IGeneratorEntity& generator) {
    const auto saved = generator.generatorEntitySavedData();
    return saved ? saved->generatorUnitTargetHit() : 0;
}

// Units owned so far, 0 while the generator has no saved data.
int32_t Units(const Ticwork::IGeneratorEntity& generator) {
    const auto saved = generator.generatorEntitySavedData();
    return saved ? saved->generatorUnit() : 0;
}

} // namespace

// ---- base ------------------------------------------------------------------------------

void AttractionListViewItemBase::DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionListViewItemBase>& fields) {
    // Not private: the panel and the collection card read them too.
    const Engine::InjectOptions hidden{.optional = true};
    // The services are optional, so each of them may be null after injection and is tested where
    // it is used.
    fields.Inject("uiService", &AttractionListViewItemBase::uiService, hidden);
    fields.Inject("imageService", &AttractionListViewItemBase::imageService, hidden);
    fields.Inject("ticworkService", &AttractionListViewItemBase::ticworkService, hidden);
    fields.Inject("databaseService", &AttractionListViewItemBase::databaseService, hidden);
    fields.Inject("gameplayService", &AttractionListViewItemBase::gameplayService, hidden);
}

// The returned pointer has no control block: it keeps nothing alive and is valid only as long as
// the bound list object is. Don't store it beyond the current call. Null when the list object is
// of another type.
std::shared_ptr<Ticwork::IGeneratorData> AttractionListViewItemBase::GeneratorData() const {
    const auto* data = ListObject().As<Ticwork::IGeneratorData>();
    if (data == nullptr) return nullptr;
    // The list object is owned by whoever bound it; the panel shares that ownership.
    return std::shared_ptr<Ticwork::IGeneratorData>(std::shared_ptr<void>(), const_cast<Ticwork::IGeneratorData*>(data));
}

// Looks everything up in order of dependence: services first, then the managers taken from them,
// then the stage, the generator and its card. A missing service leaves the fields behind it null
// instead of stopping the set-up.
void AttractionListViewItemBase::Initialize() {
    ComponentListItem::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // The cast gives null for a choreographer that doesn't implement the stage interface, and
    // AllowTaps treats that like having none.
    choreo = gameplayService && gameplayService->Choreographer
                 ? dynamic_cast<IStageChoreography*>(gameplayService->Choreographer.Get())
                 : nullptr;
    if (TicworkService* ticwork = ticworkService.Get()) {
        _economy = ticwork->ResolveFromTicwork<Ticwork::IEconomy>();
        _eventManager = ticwork->ResolveFromTicwork<Ticwork::IEventManager>();
        _currencyManager = ticwork->ResolveFromTicwork<Ticwork::ICurrencyManager>();
        _staticDataManager = ticwork->ResolveFromTicwork<Ticwork::IStaticDataManager>();
        _content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
            ticwork->ResolveFromTicwork<Ticwork::IContent>());
    }
    // Taken once here, so a later change of the content's current stage isn't noticed until the
    // next Initialize.
    _currentStage = _content ? _content->currentStage() : nullptr;

    const auto* data = ListObject().As<Ticwork::IGeneratorData>();
    if (data != nullptr) {
        // The list object holds only static data, so the live generator is searched by id among
        // those of the current stage. The reset comes first so that a failed search leaves null
        // rather than the generator of an earlier binding.
        Attraction.reset();
        if (_currentStage)
            for (const auto& generator : _currentStage->generatorEntities()) {
                const auto generatorData = generator ? generator->generatorData() : nullptr;
                if (generatorData && generatorData->id() == data->id()) {
                    Attraction = generator;
                    break;
                }
            }
        // Attraction data that is already set wins over the lookup by id.
        if (!AttractionData && databaseService) AttractionData = databaseService->AttractionDataFromId(data->id());
    }
    std::string cardId;
    // The card named by the attraction data takes precedence; the first card listed in the
    // generator data is used only when there is no attraction data. With neither, the id stays
    // empty and no card is searched.
    if (AttractionData)
        cardId = AttractionData->CurrencyId();
    else if (data != nullptr && !data->associatedUpgradeableCurrencyIds().empty())
        cardId = data->associatedUpgradeableCurrencyIds().front();
    UpgradeableCurrency.reset();
    if (_currencyManager && !cardId.empty())
        for (const auto& card : _currencyManager->GetAllCurrencies<Ticwork::IUpgradeableCurrency>())
            if (card && card->staticDataId() == cardId) {
                UpgradeableCurrency = card;
                break;
            }

    // Initialize can run again on the same panel. The flag keeps a second run from adding the
    // listener twice, which would open the dialog twice per tap.
    if (!automateClicksBound) {
        automateClicksBound = true;
        // Both buttons lead to the same dialog. Even when the generator can be automated, the tap
        // only opens the dialog and doesn't automate anything by itself.
        for (Engine::Button* button : {AutomateRequirementsButton.Get(), AutomateButton.Get()})
            if (button != nullptr)
                button->onClick.AddListener(
                    Engine::MakeDelegate(this, &AttractionListViewItemBase::HandleAutomateReqirementsClick));
    }
    SetAttractionName();

    // Emptied before filling, so that a second run doesn't append to the old lists and a generator
    // without balance data ends up with none. OnCurrencyChanged reads both lists to decide whether
    // a change concerns this nest.
    _buyRequirementIds.clear();
    automationRequirements.clear();
    if (const auto balance = Attraction ? Attraction->generatorBalanceData() : nullptr) {
        for (const auto& requirement : balance->upgradeableCurrencyBuyRequirements())
            _buyRequirementIds.push_back(requirement.upgradeableCurrencyId());
        automationRequirements = balance->upgradeableCurrencyAutomationRequirements();
    }

    if (AttractionIcon && AttractionData) {
        // An icon without a portrait is hidden rather than left showing the template's picture.
        const auto sprite = imageService && AttractionData->ModelData
                                ? imageService->GetAttractionPortrait(AttractionData->ModelData->IconName)
                                : std::nullopt;
        if (sprite) AttractionIcon->SetSprite(sprite->qualifiedName());
        Show(AttractionIcon, sprite.has_value());
    }
}

// Drops just the content and the stage. The event manager has to stay, because the derived Cleanup
// calls this first and then needs it to unsubscribe.
void AttractionListViewItemBase::Cleanup() {
    _content.reset();
    _currentStage.reset();
}

void AttractionListViewItemBase::SetAttractionName() {
    if (GeneratorName && AttractionData) GeneratorName->SetText(AttractionData->AttractionName());
}

// Finds the dragon whose dialog to show. With automation requirements, it is the first character
// associated with the card of the first requirement; further requirements don't influence the
// choice. If no character is found, the tap does nothing.
void AttractionListViewItemBase::HandleAutomateReqirementsClick() {
    if (!_staticDataManager) return;
    std::shared_ptr<Ticwork::ICharacterData> character;
    if (!automationRequirements.empty()) {
        const std::string& cardId = automationRequirements.front().upgradeableCurrencyId();
        for (const auto& candidate : _staticDataManager->GetAllData<Ticwork::ICharacterData>())
            if (candidate && Contains(candidate->associatedUpgradeableCurrencyIds(), cardId)) {
                character = candidate;
                break;
            }
    } else if (const auto data = GeneratorData(); data && !data->associatedCharacterIds().empty()) {
        // A nest without a dragon level to reach is still automated from the dialog, which then
        // shows the nest's own dragon and the automation cost.
        character = _staticDataManager->GetData<Ticwork::ICharacterData>(data->associatedCharacterIds().front());
    }
    if (!character || !uiService) return;
    Brasswick::UI::OverlayBase* overlay = nullptr;
    try {
        overlay = uiService->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayAutomationRequirements);
    } catch (const std::exception& missing) {
        // A tap must not take the frame down with it: the dialog is missing from this build.
        Engine::Log::Error(std::string("[AttractionListViewItem][HandleAutomateReqirementsClick] ") + missing.what());
        return;
    }
    // The overlay is reached through its dialog interface, so an overlay without that component is
    // left as it was opened. Attraction may be null here and is passed on as it is, and so is the
    // dragon data when there is no database service.
    auto* dialog = overlay ? overlay->GetComponent<IAutomationRequirementsDialog>() : nullptr;
    if (dialog == nullptr) return;
    dialog->ShowRequirements(Attraction, databaseService ? databaseService->DragonDataFromId(character->id()) : nullptr,
                             character);
}

// ---- in-world panel --------------------------------------------------------------------

void AttractionListViewItemGameplay::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<AttractionListViewItemGameplay>& fields) {
    // These three are private to this class, unlike the services of the base, and equally
    // optional.
    const Engine::InjectOptions hidden{.isPrivate = true, .optional = true};
    fields.Inject("audioService", &AttractionListViewItemGameplay::audioService, hidden);
    fields.Inject("renderingService", &AttractionListViewItemGameplay::renderingService, hidden);
    fields.Inject("analyticsService", &AttractionListViewItemGameplay::analyticsService, hidden);
}

// Gate for each part that can be switched off through the UI service. Flag None is a part without
// a switch, and without a UI service everything counts as enabled.
bool AttractionListViewItemGameplay::Enabled(int32_t flag) const {
    if (flag == UIObjectType::None) return true;
    return !uiService || uiService->CanEnableObject(flag);
}

// Averages two opposite corners, so the result is the middle of the rectangle wherever its pivot
// lies: corners at x -4 and -1 give -2.5. A transform that is no rectangle falls back to its
// position.
float AttractionListViewItemGameplay::WorldCentreX() const {
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(transform())) {
        const auto corners = rect->GetWorldCorners();
        return (corners[0].x + corners[2].x) * 0.5f;
    }
    return transform()->position().x;
}

// Asked at the start of the buy, collect and unit taps, so that the choreographer can block them.
// Without a choreographer they are allowed.
bool AttractionListViewItemGameplay::AllowTaps() const { return choreo == nullptr || choreo->AllowGameplayButtons(); }

// Sets the amount and the picture of a price or payout view but doesn't change whether it is
// visible. A currency without an image keeps the sprite the view had.
void AttractionListViewItemGameplay::ShowAmount(Brasswick::UI::CurrencyListViewItem* view, const std::string& currencyId,
                                                double amount, bool roundDown) {
    if (view == nullptr) return;
    view->InitializeStaticData(currencyId, amount, 0.0, false, roundDown);
    if (view->CurrencyImage && imageService)
        if (auto sprite = imageService->GetCurrencyImage(currencyId)) view->CurrencyImage->SetSprite(sprite->qualifiedName());
}

// Listeners are added once per panel and are not removed in Cleanup, so a panel that is
// initialised again must not add them a second time.
void AttractionListViewItemGameplay::BindButtons() {
    if (buttonsBound) return;
    buttonsBound = true;
    if (_buyGeneratorButton)
        _buyGeneratorButton->onClick.AddListener(
            Engine::MakeDelegate(this, &AttractionListViewItemGameplay::HandleBuyGeneratorClick));
    if (_collectButton)
        _collectButton->onClick.AddListener(Engine::MakeDelegate(this, &AttractionListViewItemGameplay::HandleCollectClick));
    if (_buyMaxUnitsButton)
        _buyMaxUnitsButton->onClick.AddListener(
            Engine::MakeDelegate(this, &AttractionListViewItemGameplay::HandleBuyMaxUnitsClick));
}

// The base goes first because the rest reads the generator, the currency manager and the services
// it resolves. The amount views are initialised before the first refresh fills them, and the
// subscriptions come after that refresh.
void AttractionListViewItemGameplay::Initialize() {
    AttractionListViewItemBase::Initialize();
    for (Brasswick::UI::CurrencyListViewItem* view : {BuyUnitCurrencyView.Get(), BuyAttractionCurrencyView.Get(),
                                                       BuyMaxUnitsCurrencyView.Get(), PayoutCurrencyView.Get(),
                                                       CollectCurrencyView.Get()})
        if (view != nullptr) view->Initialize();
    // A panel centred left of x = 0 passes true, one at 0 or to the right of it passes false. With
    // a centre of -2.5 the queue is told true.
    if (FeedbackQueue) FeedbackQueue->Initialize(_currencyManager, WorldCentreX() < 0.0f);
    // Both bars run from 0 to 1, the scale in which UpdateItem writes the generator's progress.
    if (CollectionProgress) CollectionProgress->SetMaxValue(1.0);
    if (AutoCollectionProgress) AutoCollectionProgress->SetMaxValue(1.0);
    BindButtons();
    UpdateUnitText();
    UpdatePayoutText();
    UpdateButtons();
    EnableComponents();
    Subscribe(true);
    // The search includes inactive children, so a badge that is hidden at this moment is still
    // connected to the panel.
    if (auto* badge = gameObject()->GetComponentInChildren<Brasswick::UI::UIBreadCrumbAutomationRequirements>(true))
        badge->InitializeTicwork(this);
}

// Adds or removes all listeners through one list of handlers, so that both directions cover the
// same events. Calling it twice with the same value does nothing; a different generator is
// therefore picked up only after Subscribe(false) and Subscribe(true).
void AttractionListViewItemGameplay::Subscribe(bool subscribe) {
    if (subscribe == subscribed) return;
    subscribed = subscribe;
    const std::string enabledObjects =
        MessageConstants::Name(MessageConstants::eMessageConstant::UIEnabledObjectsChanged);
    const auto listener = Engine::MakeDelegate(this, &AttractionListViewItemGameplay::OnUIEnabledObjectsChanged);
    if (!subscribe) Messenger::RemoveListener<int32_t>(enabledObjects, listener);
    if (subscribe) Messenger::AddListener<int32_t>(enabledObjects, listener);
    if (!_eventManager) return;

    using Self = AttractionListViewItemGameplay;
    // Calls the given function once for each handler with the source it belongs to. A new event is
    // added here and is then both subscribed and unsubscribed.
    auto each = [&](auto&& apply) {
        // The generator is remembered at subscription. Unsubscribing must name the same source,
        // and Attraction may have been replaced by another Initialize in the meantime. The
        // reference is released only after the last handler has been removed.
        if (subscribe) subscribedGenerator = Attraction;
        if (subscribedGenerator) {
            const Ticwork::EventInstance generator(subscribedGenerator);
            apply(&Self::OnGeneratorInitializedEvent, generator);
            apply(&Self::OnGeneratorStateChangedEvent, generator);
            apply(&Self::OnIncrementGeneratorUnit, generator);
            apply(&Self::OnGeneratorPayoutChanged, generator);
            apply(&Self::OnCollectFromGenerator, generator);
        }
        // Currency and upgrade events are not tied to this generator. Their handlers compare ids
        // to find out whether the nest is concerned.
        apply(&Self::OnCurrencyChanged, Ticwork::EventInstance());
        apply(&Self::OnUpgradeCurrency, Ticwork::EventInstance());
        if (!subscribe) subscribedGenerator.reset();
    };
    // The event type is deduced from the handler's parameter, so the list needs no separate type
    // names. Removal builds its delegate anew from the same object and method.
    each([&]<class E>(void (Self::*handler)(E&), Ticwork::EventInstance instance) {
        if (subscribe)
            _eventManager->Subscribe<E>(Engine::MakeDelegate(this, handler), instance);
        else
            _eventManager->Unsubscribe<E>(Engine::MakeDelegate(this, handler), instance);
    });
}

// Runs the parts that depend on the current state and progress, without waiting for an event. The
// feedback queue is advanced even when there is no generator or its state is not there yet.
void AttractionListViewItemGameplay::UpdateItem() {
    ComponentListItem::UpdateItem();
    if (Attraction && Attraction->generatorState()) {
        const StateType type = Attraction->generatorStateType();
        UpdateAutomationButtons(type);
        UpdateCollectButton(type);
        Show(CollectionProgress, Producing(type) && Enabled(UIObjectType::CollectBtn));
        Show(AutoCollectionProgress, type == StateType::AutoCollect && Enabled(UIObjectType::AutoCollectProgress));
        Show(AttractionIcon, type != StateType::WaitToBuy);
        Show(PayoutCurrencyView, type != StateType::WaitToBuy && Enabled(UIObjectType::PayoutContainer));
        // Nothing to collect before the nest is open: its place is the buy button's.
        Show(CollectCurrencyView, type != StateType::WaitToBuy);
        // Only the bar of the current state is written. When automation takes over, the collection
        // bar is hidden above and the automatic one receives the progress from then on.
        const float progress = Attraction->generatorState()->progress();
        if (Producing(type) && CollectionProgress) {
            CollectionProgress->SetCurrentValue(progress);
        } else if (type == StateType::AutoCollect && AutoCollectionProgress) {
            // Too short a cycle to follow: the bar stays full.
            const bool full = static_cast<double>(Attraction->duration()) <
                              Brasswick::Core::GameplayTuning::Config().MinAttractionEarnDurationToShowFull;
            AutoCollectionProgress->SetCurrentValue(full ? 1.0 : progress);
        }
    }
    if (FeedbackQueue) FeedbackQueue->UpdateQueue();
}

void AttractionListViewItemGameplay::UpdateCollectButton(StateType state) {
    if (!_collectButton) return;
    Engine::GameObject* button = _collectButton->gameObject();
    // The button exists for the tap on a finished cycle, so each other state hides it.
    if (state != StateType::WaitToCollect) {
        Show(button, false);
        return;
    }
    // Read before Show changes it. The ready animation plays only on the step from hidden to
    // shown; without this test it would restart on each update while the cycle waits.
    const bool wasHidden = !button->activeSelf();
    const bool show = Enabled(UIObjectType::CollectBtn);
    Show(button, show);
    if (show && wasHidden && CollectReadyDirector) CollectReadyDirector->Play();
}

// At most one of the two buttons is up, and only while the nest produces for manual collection:
// the automate button once CanAutomate holds, the requirements button until then. Not yet bought
// or already automated nests show neither.
void AttractionListViewItemGameplay::UpdateAutomationButtons(StateType state) {
    if (!Attraction) return;
    if (Producing(state)) {
        if (Attraction->CanAutomate()) {
            HideButton(AutomateRequirementsButton.Get());
            SetupButton(AutomateButton.Get(), true, UIObjectType::AutomateBtn);
        } else {
            HideButton(AutomateButton.Get());
            SetupButton(AutomateRequirementsButton.Get(), true, UIObjectType::AutomateContainer);
        }
        return;
    }
    HideButton(AutomateButton.Get());
    HideButton(AutomateRequirementsButton.Get());
}

// Visibility comes from the flag alone and `interactable` only affects whether it can be pressed.
// A nest the player can't afford therefore keeps its buy button visible but inactive.
void AttractionListViewItemGameplay::SetupButton(Engine::Button* button, bool interactable, int32_t flag) {
    if (button == nullptr) return;
    Show(button->gameObject(), Enabled(flag));
    button->SetInteractable(interactable);
}

void AttractionListViewItemGameplay::HideButton(Engine::Button* button) {
    if (button != nullptr) Show(button->gameObject(), false);
}

// Before the purchase the nest's price and buy button are set up; afterwards that button is
// hidden. The unit buttons are handled last in either case, since SetupUnitButtons tests the state
// itself.
void AttractionListViewItemGameplay::UpdateButtons() {
    if (!Attraction) return;
    const auto balance = Attraction->generatorBalanceData();
    if (Attraction->generatorStateType() == StateType::WaitToBuy) {
        if (balance) ShowAmount(BuyAttractionCurrencyView.Get(), balance->buyCurrencyId(), Attraction->costToBuy(), false);
        SetupButton(_buyGeneratorButton.Get(), Attraction->CanBuy(), UIObjectType::BuyAttractionBtn);
        HideButton(_buyUnitButton.Get());
        HideButton(_buyMaxUnitsButton.Get());
    } else {
        HideButton(_buyGeneratorButton.Get());
    }
    SetupUnitButtons();
}

// Number of units one tap would buy. Both the display and HandleBuyMaxUnitsClick use it, which
// keeps the offered and the purchased amount on the same rule. Before the last target the economy
// limits it to what leads to the next target.
int32_t AttractionListViewItemGameplay::UnitsToBuy() const {
    if (!Attraction || !_economy) return 0;
    // Past the last target the purchase is no longer capped at a target.
    if (TargetsHit(*Attraction) >= TargetCount(*Attraction)) return _economy->GetMaxAffordableUnits(*Attraction, true, -1);
    return _economy->GetAffordableUnitsToNextTarget(*Attraction, true);
}

// Where the slider would stand after buying `units` more, measured between the previous target and
// the next. With targets 10 and 25, 1 hit, 13 units owned and 6 to buy: (13 + 6 - 10) / (25 - 10)
// = 0.6. Before the first hit the range starts at 0.
float AttractionListViewItemGameplay::SliderValue(int32_t units) const {
    if (!Attraction) return 0.0f;
    const int32_t hit = TargetsHit(*Attraction);
    const double next = TargetAmount(*Attraction, hit);
    const double previous = hit > 0 ? TargetAmount(*Attraction, hit - 1) : 0.0;
    // Every target passed (or none to pass): the slider is full.
    if (next - previous <= 0.0) return 1.0f;
    const double value = (static_cast<double>(Units(*Attraction)) + units - previous) / (next - previous);
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

// The single-unit button stays hidden in all states, though its price is still filled in. The
// button for several units shows once the nest is bought, and it is the one the slider, the count
// and the second price describe.
void AttractionListViewItemGameplay::SetupUnitButtons() {
    HideButton(_buyUnitButton.Get());
    const bool waitingToBuy = !Attraction || Attraction->generatorStateType() == StateType::WaitToBuy;
    if (_buyMaxUnitsButton) Show(_buyMaxUnitsButton->gameObject(), Enabled(UIObjectType::MaxCustomerBtn) && !waitingToBuy);
    if (waitingToBuy || !_economy) return;
    const auto balance = Attraction->generatorBalanceData();
    const std::string currency = balance ? balance->buyCurrencyId() : std::string();
    const double cost1 = _economy->GetIncrementGeneratorUnitCost(1, *Attraction, true);
    ShowAmount(BuyUnitCurrencyView.Get(), currency, cost1, false);
    const int32_t units = UnitsToBuy();
    if (CustomerToBuySlider) CustomerToBuySlider->SetNormalizedValue(SliderValue(units));
    // With nothing affordable the view shows the price of one unit instead of a price for 0. The
    // count then reads 0 and the button is inactive.
    const double costN = units > 0 ? _economy->GetIncrementGeneratorUnitCost(units, *Attraction, true) : cost1;
    ShowAmount(BuyMaxUnitsCurrencyView.Get(), currency, costN, false);
    if (MaxUnitCountText) MaxUnitCountText->SetText(std::to_string(units));
    UpdatePayoutText();
    if (_buyMaxUnitsButton) _buyMaxUnitsButton->SetInteractable(units > 0 && Attraction->CanIncrementGeneratorUnit(units));
}

// Between two targets the bar counts from the previous one. With targets 10 and 25, 1 hit and 13
// units, the offset is 10, the value 3 and the maximum stays 25.
void AttractionListViewItemGameplay::UpdateUnitText() {
    if (!CustomerProgress || !Attraction) return;
    const int32_t hit = TargetsHit(*Attraction);
    const int32_t count = TargetCount(*Attraction);
    const double next = TargetAmount(*Attraction, hit);
    CustomerProgress->SetMaxValue(next);
    const double units = Units(*Attraction);
    double value = units;
    double offset = 0.0;
    // The offset applies only after the first hit and while a target remains. Once all are hit,
    // the value is the full unit count against the last target's amount; before the first hit it
    // is the full count against the first.
    if (hit >= 1 && count >= 2 && hit <= count - 1) {
        offset = TargetAmount(*Attraction, hit - 1);
        value = units - offset;
    }
    CustomerProgress->SetValueOffsetDouble(offset);
    CustomerProgress->SetCurrentValue(value);
}

void AttractionListViewItemGameplay::UpdatePayoutText() {
    if (!Attraction) return;
    const auto balance = Attraction->generatorBalanceData();
    // The payout is cut to whole numbers, so 12.7 shows as 12 and the panel never promises more
    // than is paid.
    if (balance) ShowAmount(PayoutCurrencyView.Get(), balance->payoutCurrencyId(), std::floor(Attraction->payout()), true);
}

// The automation container belongs to the span between buying the nest and automating it; the
// state events call this again at both ends.
void AttractionListViewItemGameplay::EnableComponents() {
    if (AutoCollectContainer)
        Show(AutoCollectContainer.Get(), Attraction && Attraction->IsBought() && !Attraction->IsAutomated() &&
                                             Enabled(UIObjectType::AutomateContainer));
    if (CustomerContainerBG) Show(CustomerContainerBG.Get(), Enabled(UIObjectType::CustomersBgnd));
}

// ---- events ----------------------------------------------------------------------------

void AttractionListViewItemGameplay::OnUIEnabledObjectsChanged(int32_t) {
    UpdateButtons();
    EnableComponents();
}

// Does the full refresh, as a change of state can alter price, buttons, payout and containers
// together. The initialised event does the same for values that were filled in before the
// generator was ready.
void AttractionListViewItemGameplay::OnGeneratorStateChangedEvent(Ticwork::GeneratorStateChangedEvent&) {
    UpdateUnitText();
    UpdatePayoutText();
    UpdateButtons();
    EnableComponents();
}

void AttractionListViewItemGameplay::OnGeneratorInitializedEvent(Ticwork::GeneratorInitializedEvent&) {
    UpdateUnitText();
    UpdatePayoutText();
    UpdateButtons();
    EnableComponents();
}

// Reacts to the generator's event rather than to the tap, so units bought through another caller
// refresh the panel, queue their rewards and send the message too.
void AttractionListViewItemGameplay::OnIncrementGeneratorUnit(Ticwork::IncrementGeneratorUnitPlayerEvent& event) {
    UpdateButtons();
    EnableComponents();
    UpdateUnitText();
    UpdatePayoutText();
    if (!event.rewardResults().empty() && FeedbackQueue) FeedbackQueue->QueueRewards(event.rewardResults());
    Messenger::Broadcast(MessageConstants::eMessageConstant::CustomersPurchased);
}

void AttractionListViewItemGameplay::OnGeneratorPayoutChanged(Ticwork::GeneratorPayoutChangedEvent&) {
    UpdatePayoutText();
}

// The bar returns to 0 by a jump. JumpToValue is switched on for this one write and then set back
// to what it was, so later progress moves as the template configured it.
void AttractionListViewItemGameplay::OnCollectFromGenerator(Ticwork::CollectFromGeneratorPlayerEvent&) {
    if (!CollectionProgress) return;
    const bool jump = CollectionProgress->JumpToValue;
    CollectionProgress->JumpToValue = true;
    CollectionProgress->SetCurrentValue(0.0);
    CollectionProgress->JumpToValue = jump;
}

// Listens to all currencies, so it first filters by what the current state can spend or require.
// Before buying these are the price and the cards needed to buy; while producing, the unit and
// automation currencies and the automation cards; once automated, only the unit currency.
void AttractionListViewItemGameplay::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    if (!Attraction) return;
    const auto currency = event.currency();
    const auto balance = Attraction->generatorBalanceData();
    if (!currency || !balance) return;
    const std::string id = currency->staticDataId();
    const StateType type = Attraction->generatorStateType();
    bool matters = false;
    if (type == StateType::WaitToBuy) {
        matters = id == balance->buyCurrencyId() || Contains(_buyRequirementIds, id);
    } else if (Producing(type)) {
        matters = id == balance->generatorUnitCurrencyId() || id == balance->automateCurrencyId() ||
                  std::any_of(automationRequirements.begin(), automationRequirements.end(),
                              [&](const auto& requirement) { return requirement.upgradeableCurrencyId() == id; });
    } else if (type == StateType::AutoCollect) {
        matters = id == balance->generatorUnitCurrencyId();
    }
    if (!matters) return;
    UpdateButtons();
    EnableComponents();
}

// An upgrade of the nest's own card is logged, reported through OnUpgradeClicked and shown as
// multipliers, and then ends. An upgrade of another card matters only if automation requires it,
// because the automate button may now change.
void AttractionListViewItemGameplay::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) {
    const auto upgraded = event.upgradeableCurrency();
    if (!upgraded) return;
    if (UpgradeableCurrency && upgraded->staticDataId() == UpgradeableCurrency->staticDataId()) {
        if (analyticsService) analyticsService->LogNestLevel(UpgradeableCurrency->instanceId(), UpgradeableCurrency->level());
        if (OnUpgradeClicked) OnUpgradeClicked();
        const auto modifiers = UpgradeableCurrency->modifierDataCollection();
        // The index selects the amount of the current level in each modifier. A negative index
        // means there is none to show, so nothing is queued.
        const int32_t index = UpgradeableCurrency->modifierDataIndex();
        if (modifiers && FeedbackQueue && index >= 0)
            for (const auto& modifier : modifiers->modifierDatas()) {
                if (!modifier || modifier->amounts().empty()) continue;
                FeedbackQueue->QueueMultiplier({modifier, modifier->GetAmount(index), true});
            }
        return;
    }
    const std::string id = upgraded->staticDataId();
    if (std::any_of(automationRequirements.begin(), automationRequirements.end(),
                    [&](const auto& requirement) { return requirement.upgradeableCurrencyId() == id; })) {
        UpdateButtons();
        EnableComponents();
    }
}

// The panel doesn't subscribe to target hits; whoever holds it calls this with the multiplier. The
// last value of the queued entry is false here and true for a card upgrade, which tells the two
// apart.
void AttractionListViewItemGameplay::UnitTargetHit(double multiplier, std::shared_ptr<Ticwork::IModifierData> modifierData) {
    if (FeedbackQueue) FeedbackQueue->QueueMultiplier({std::move(modifierData), multiplier, false});
    if (UnitTargetHitDirector) UnitTargetHitDirector->Play();
}

void AttractionListViewItemGameplay::PlayAppearAnim() {
    if (AppearDirector) AppearDirector->Play();
}

// ---- taps ------------------------------------------------------------------------------

void AttractionListViewItemGameplay::HandleBuyGeneratorClick() {
    if (!AllowTaps()) return;
    Show(BuyAttractionCurrencyView, false);
    if (OnBuyAttractionClicked) OnBuyAttractionClicked();
    UpdateButtons();
    EnableComponents();
}

// Plays the effects first and requests the collection last, while the button is still where the
// player tapped it. Each effect is skipped on its own if its service is missing, and the
// collection request goes out regardless.
void AttractionListViewItemGameplay::HandleCollectClick() {
    if (!AllowTaps()) return;
    Engine::Transform* button = _collectButton ? _collectButton->transform() : transform();
    if (renderingService)
        renderingService->RequestSpawnParticle(button->position(), eParticleType::FX_OnCollectParticles, kEffectSeconds,
                                               button, false);
    if (audioService) audioService->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::CollectAttraction);
    Messenger::Broadcast(MessageConstants::eMessageConstant::CollectedFromAttraction);
    if (uiService) {
        auto* recipient = dynamic_cast<CindervaleLaunchAtTargetUIRecipient*>(
            uiService->GetLaunchRecipient(Brasswick::UI::LaunchAtTargetUIRecipient::eTargetType::GameCurrency));
        if (recipient != nullptr)
            uiService->SpawnLaunchAtTargetUI(recipient, button->position(), "", "", CollectLaunchTemplate.Get(), true,
                                             true, false);
    }
    if (OnCollectClicked) OnCollectClicked();
}

// Buys through the generator and leaves the refresh to OnIncrementGeneratorUnit. The number is
// worked out anew at the tap, as the balance may have changed since the button was last set up.
void AttractionListViewItemGameplay::HandleBuyMaxUnitsClick() {
    if (!AllowTaps() || !Attraction) return;
    const int32_t units = UnitsToBuy();
    if (units <= 0) return;
    // Success is judged by the unit count: 13 before and 19 after plays the effects, 13 before and
    // 13 after counts as refused.
    const int32_t before = Units(*Attraction);
    Attraction->IncrementGeneratorUnit(units);
    // A purchase the generator refused plays nothing.
    if (!Attraction || Units(*Attraction) <= before) return;
    if (audioService) audioService->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::PurchaseCustomer);
    if (renderingService && BuyMaxUnitsCurrencyView)
        renderingService->RequestSpawnParticle(BuyMaxUnitsCurrencyView->transform()->position(), eParticleType::FX_Hearts,
                                               kEffectSeconds, BuyMaxUnitsCurrencyView->transform(), false);
}

// ---- clean-up --------------------------------------------------------------------------

void AttractionListViewItemGameplay::Cleanup() {
    AttractionListViewItemBase::Cleanup();
    Subscribe(false);
    for (Brasswick::UI::CurrencyListViewItem* view : {BuyUnitCurrencyView.Get(), BuyAttractionCurrencyView.Get(),
                                                       BuyMaxUnitsCurrencyView.Get(), PayoutCurrencyView.Get(),
                                                       CollectCurrencyView.Get()})
        if (view != nullptr) view->ClearItem();
    if (FeedbackQueue) FeedbackQueue->Clear();
}

// Clearing the list item also ends the subscriptions, which readies the panel for another
// Initialize.
void AttractionListViewItemGameplay::ClearItem() {
    ComponentListItem::ClearItem();
    Cleanup();
}

// Covers a panel destroyed without being cleared first, whose listeners would otherwise stay
// registered for a destroyed object.
void AttractionListViewItemGameplay::OnDestroy() {
    AttractionListViewItemBase::OnDestroy();
    Cleanup();
}

ENGINE_COMPONENT(AttractionListViewItemBase);
ENGINE_COMPONENT(AttractionListViewItemGameplay);

} // namespace Cindervale
