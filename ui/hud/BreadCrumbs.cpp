/*
 * Decides when notification marks and shortcut buttons show that the player can do something:
 * upgrade a card, hatch an egg or act on a nest. Most badges work the same way: Initialize finds
 * what to watch and subscribes to the event bus, an event leads to CheckNotify, and that ends in
 * Notify or Consume. The dragon collection adds a second step, in which Notify only chooses an egg
 * and ShowHatchableEgg puts it on screen. The gameplay shortcuts do not use the event bus; they
 * compare stage positions with the camera each time UpdateBreadCrumb is called. Subscriptions are
 * removed before they are added, so setting a badge up again does not double its handlers, and
 * Shutdown has to run to end them.
 */
#include "ui/hud/BreadCrumbs.h"

#include "ui/core/UIPlayableDirector.h"
#include "ui/core/UIService.h"
#include "ui/widgets/ListObject.h"

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardView.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyData.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/EventManager.h"
#include "idle/StaticDataManager.h"
#include "idle/TagData.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/AttractionInstance.h"
#include "stage/AttractionListViewItem.h"
#include "stage/CindervaleChoreographer.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Brasswick::UI {

namespace {

using Ticwork::Cindervale::DragonAttractionEntityPair;

constexpr const char* kGameCurrencyTag = "shrd_tag_currency_game";

// The test for a card that can be upgraded now. A null card gives false, so lists with empty
// entries can be passed through it directly.
bool ObtainedAndUpgradeable(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
    return card && card->obtained() && card->CanUpgrade();
}

// The pair's nest is missing, bought or buyable.
bool NestAllows(const DragonAttractionEntityPair& pair) {
    return !pair.Attraction || pair.Attraction->IsBought() || pair.Attraction->CanBuy();
}

// Adds the nest to the card test: a dragon whose nest exists but is neither bought nor affordable
// does not count, even if its card could be upgraded.
bool Upgradeable(const std::shared_ptr<DragonAttractionEntityPair>& pair) {
    return pair && ObtainedAndUpgradeable(pair->Currency) && NestAllows(*pair);
}

// Without a container this does nothing, so services that were set by hand stay as they are.
template <class T>
void InjectWhenContained(T* component) {
    if (Core::DiContainer::Instance() != nullptr) Core::DiContainer::ResolveDependencies(component, false);
}

// Returns null without a bridge. Callers store the result as it is and test it before they
// subscribe.
std::shared_ptr<Ticwork::IEventManager> EventManagerOf(::Cindervale::TicworkService* bridge) {
    return bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
}

} // namespace

// ---- UIBreadCrumbCollectionBase ----------------------------------------------------

void UIBreadCrumbCollectionBase::DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbCollectionBase>& fields) {
    fields.Inject("_ticworkService", &UIBreadCrumbCollectionBase::_ticworkService,
                  Engine::InjectOptions{.optional = true});
}

// Always removes the three handlers first, then adds them again only if asked. Calling it twice
// with true therefore still leaves one subscription per event. It acts on the manager stored at
// that moment, so the order in which callers replace _eventManager matters.
void UIBreadCrumbCollectionBase::Subscribe(bool subscribe) {
    if (!_eventManager) return;
    auto changed = Engine::MakeDelegate(this, &UIBreadCrumbCollectionBase::OnCurrencyChanged);
    auto cleared = Engine::MakeDelegate(this, &UIBreadCrumbCollectionBase::OnClearContent);
    auto upgraded = Engine::MakeDelegate(this, &UIBreadCrumbCollectionBase::OnUpgradeCurrency);
    _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(changed);
    _eventManager->Unsubscribe<Ticwork::ClearContentPlayerEvent>(cleared);
    _eventManager->Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(upgraded);
    if (!subscribe) return;
    _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(changed);
    _eventManager->Subscribe<Ticwork::ClearContentPlayerEvent>(cleared);
    _eventManager->Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(upgraded);
}

// Prepares the shared part for subclasses: it empties the list of cards and connects to the
// current event bus. The list is still empty when this ends, so a subclass that fills it has to
// check again afterwards. Without a bridge it stops before touching the list or the subscriptions.
void UIBreadCrumbCollectionBase::Initialize() {
    UIBreadCrumbBase::Initialize();
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr) return;
    upgradeableCurrencies.clear();
    if (bridge->TicworkDependencyContainer()) {
        // The old bus first: a content switch brings a new one.
        Subscribe(false);
        _eventManager = EventManagerOf(bridge);
        // A failed subscription is logged and does not stop the set-up, so the badge still gets
        // its first state below.
        try {
            Subscribe(true);
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("[UIBreadCrumbCollectionBase][Initialize] ") + e.what());
        }
    }
    CheckNotify();
}

// One upgradeable card is enough to show the mark. An empty list gives false and so clears it.
void UIBreadCrumbCollectionBase::CheckNotify() {
    const bool any = std::any_of(upgradeableCurrencies.begin(), upgradeableCurrencies.end(), ObtainedAndUpgradeable);
    if (any)
        Notify();
    else
        Consume();
}

void UIBreadCrumbCollectionBase::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    // An event can still arrive after the badge's object has gone. Shutting down here removes the
    // handlers, so later events no longer reach it.
    if (Gone()) {
        Shutdown();
        return;
    }
    const auto currency = event.currency();
    // Changes of the game currency are ignored, so they do not set off a scan of the cards. Only
    // the first tag is compared; a currency with no tags, or an event with no currency, still
    // leads to a check.
    if (currency) {
        const auto& tags = currency->tagDatas();
        if (!tags.empty() && tags.front() && tags.front()->id() == kGameCurrencyTag) return;
    }
    CheckNotify();
}

void UIBreadCrumbCollectionBase::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent&) { CheckNotify(); }

// The event manager stays stored after the handlers are removed, so a repeated Shutdown or a later
// Initialize can still unsubscribe from it.
void UIBreadCrumbCollectionBase::Shutdown() {
    UIBreadCrumbBase::Shutdown();
    Subscribe(false);
    upgradeableCurrencies.clear();
}

// ---- UIBreadCrumbAttractionCollection ----------------------------------------------

void UIBreadCrumbAttractionCollection::Initialize() {
    // Collects one card for each generator that has a match, then checks again, because the check
    // in the base ran on an empty list. If the data cannot be resolved, the list stays empty and
    // the badge keeps the state the base gave it.
    UIBreadCrumbCollectionBase::Initialize();
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr || !bridge->TicworkDependencyContainer()) return;
    std::vector<std::shared_ptr<Ticwork::IGeneratorData>> generators;
    std::vector<std::shared_ptr<Ticwork::IUpgradeableCurrency>> cards;
    try {
        const auto staticData = bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>();
        const auto currencies = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
        if (!staticData || !currencies) return;
        generators = staticData->GetAllData<Ticwork::IGeneratorData>();
        cards = currencies->GetAllCurrencies<Ticwork::IUpgradeableCurrency>();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[UIBreadCrumbAttractionCollection][Initialize] ") + e.what());
        return;
    }
    for (const auto& generator : generators) {
        if (!generator) continue;
        const auto& ids = generator->associatedUpgradeableCurrencyIds();
        // Takes the first match in the order of the cards, not of the ids. With ids {a, b} and
        // cards in the order b, a, the card b is chosen. Two generators that name the same card
        // add it twice, which does not matter because CheckNotify only asks whether one card
        // qualifies.
        const auto card = std::find_if(cards.begin(), cards.end(), [&](const auto& candidate) {
            return candidate && std::find(ids.begin(), ids.end(), candidate->staticDataId()) != ids.end();
        });
        if (card != cards.end()) upgradeableCurrencies.push_back(*card);
    }
    CheckNotify();
}

// ---- UIBreadCrumbDragonCollection --------------------------------------------------

void UIBreadCrumbDragonCollection::DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbDragonCollection>& fields) {
    fields.Inject("_databaseService", &UIBreadCrumbDragonCollection::_databaseService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

// Besides the base set-up, it listens for rewards that fly to the badge, and then shows the egg if
// a pair has already been chosen.
void UIBreadCrumbDragonCollection::Initialize() {
    UIBreadCrumbCollectionBase::Initialize();
    // A recipient that is already assigned is kept; the children are searched only when there is
    // none.
    if (!launchRecipient) launchRecipient = gameObject()->GetComponentInChildren<LaunchAtTargetUIRecipient>(true);
    if (LaunchAtTargetUIRecipient* recipient = launchRecipient.Get()) {
        // The recipient holds the callback and may outlive this badge, so the badge is looked up
        // again on arrival.
        Engine::Ref<UIBreadCrumbDragonCollection> self(this);
        recipient->OnLaunchArrived = [self](Engine::GameObject* launched) {
            if (UIBreadCrumbDragonCollection* badge = self.Get()) badge->RewardLaunchReceived(launched);
        };
    }
    ShowHatchableEgg();
}

// Rebuilds the candidates from the database on each call and ignores upgradeableCurrencies, which
// the base check uses. The list holds unhatched dragons as well as those that can merely gain a
// level; Notify separates the two. Without a database the list is empty and the mark is cleared.
void UIBreadCrumbDragonCollection::CheckNotify() {
    sortedNotifiableDragons.clear();
    if (_databaseService)
        for (const auto& [dragonId, pair] : _databaseService->DragonIdToDragonAttractionEntityMap)
            if (Upgradeable(pair)) sortedNotifiableDragons.push_back(pair);
    if (sortedNotifiableDragons.empty())
        Consume();
    else
        Notify();
}

// Expects sortedNotifiableDragons to hold only pairs that passed Upgradeable, since it reads their
// cards without a null check. Level 0 means not yet hatched. If such a dragon exists, an egg is
// chosen and the plain mark is left alone; otherwise the remaining candidates are ordinary
// upgrades and get the plain mark.
void UIBreadCrumbDragonCollection::Notify() {
    std::vector<PairPtr> hatchable;
    for (const PairPtr& pair : sortedNotifiableDragons)
        if (pair->Currency->level() == 0 && NestAllows(*pair)) hatchable.push_back(pair);
    // Sorts the highest rarity value first, and equal ones keep the order in which the map gave
    // them. For rarities 1, 3, 3 the first of the two with 3 leads.
    std::stable_sort(hatchable.begin(), hatchable.end(), [](const PairPtr& a, const PairPtr& b) {
        return static_cast<int32_t>(a->Rarity()) > static_cast<int32_t>(b->Rarity());
    });
    sortedNotifiableDragons = hatchable;
    if (!hatchable.empty()) {
        // The chosen pair is replaced only when the leading rarity differs, so the egg does not
        // jump between dragons of equal rarity on each currency change. Nothing is drawn here;
        // ShowHatchableEgg does that later.
        if (!activeNotifierPair || activeNotifierPair->Rarity() != hatchable.front()->Rarity())
            activeNotifierPair = hatchable.front();
        return;
    }
    // An egg left from an earlier pass is removed first, so it does not stay beside the plain
    // mark.
    if (activeNotificationDragon) Consume();
    UIBreadCrumbBase::Notify();
}

// Removes whichever mark is showing, egg or plain, and clears both references to it. The chosen
// pair is kept, which ShowHatchableEgg relies on: it calls this and then still uses the pair to
// build the new egg.
void UIBreadCrumbDragonCollection::Consume() {
    if (Engine::GameObject* mark = notificationInstance.Get()) Engine::Object::Destroy(mark);
    notificationInstance.Reset();
    activeNotificationDragon.Reset();
}

// Brings the egg on screen in line with the pair that Notify chose. Without a chosen pair,
// whatever is showing stays.
void UIBreadCrumbDragonCollection::ShowHatchableEgg() {
    if (!activeNotifierPair) return;
    const auto& dragon = activeNotifierPair->Dragon;
    if (::Cindervale::DragonCardViewItem* shown = activeNotificationDragon.Get()) {
        const auto character = shown->CharacterData();
        // The same dragon is already showing, so the egg is not destroyed and built again.
        if (character && dragon && character->id() == dragon->id()) return;
    }
    const bool legendary =
        activeNotifierPair->Rarity() == ::Cindervale::CategoryEnums::eCharacterRarityCategory::shrd_character_legendary;
    ::Cindervale::DragonCardViewItem* original =
        legendary ? LegendaryEggNotificationTemplate.Get() : RegularEggNotificationTemplate.Get();
    // The old mark is removed before the template is tested, so with no template assigned the
    // badge ends up without a mark rather than with an outdated egg.
    Consume();
    if (original == nullptr) return;
    // Falls back to the badge's own transform when no parent is assigned.
    Engine::Transform* parent = DragonNotifierParent ? DragonNotifierParent.Get() : transform();
    ::Cindervale::DragonCardViewItem* card = Engine::GameObject::Instantiate(*original, parent, false);
    if (card == nullptr) return;
    // Both references point to the same new object: one is used to compare dragons, the other lets
    // Consume destroy it.
    activeNotificationDragon = card;
    notificationInstance = card->gameObject();
    card->SetListObject(ListObject::Of(dragon));
    card->Initialize();
    card->gameObject()->SetActive(true);
}

void UIBreadCrumbDragonCollection::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) {
    const auto& upgraded = event.upgradeableCurrency();
    // The chosen pair is dropped before the check, when its own card was the one upgraded.
    // Otherwise Notify would keep it whenever the next egg has the same rarity: after hatching one
    // of two eggs of equal rarity, the hatched one would remain chosen.
    if (activeNotifierPair && activeNotifierPair->Currency && upgraded &&
        upgraded->staticDataId() == activeNotifierPair->Currency->staticDataId())
        activeNotifierPair.reset();
    CheckNotify();
}

// The choice is refreshed first and then shown. Currency events alone only update the choice, so a
// new egg appears when the launched reward arrives, not while it is still on its way.
void UIBreadCrumbDragonCollection::RewardLaunchReceived(Engine::GameObject*) {
    CheckNotify();
    ShowHatchableEgg();
}

// The base knows only its own list, so the chosen pair and the candidates are released here. A
// later ShowHatchableEgg then finds no pair and does nothing.
void UIBreadCrumbDragonCollection::Shutdown() {
    UIBreadCrumbCollectionBase::Shutdown();
    activeNotifierPair.reset();
    sortedNotifiableDragons.clear();
}

// ---- UIBreadCrumbUpgradeableCurrency -----------------------------------------------

void UIBreadCrumbUpgradeableCurrency::DeclareInjectedFields(
    Core::InjectedFields<UIBreadCrumbUpgradeableCurrency>& fields) {
    fields.Inject("_ticworkService", &UIBreadCrumbUpgradeableCurrency::_ticworkService,
                  Engine::InjectOptions{.optional = true});
}

void UIBreadCrumbUpgradeableCurrency::Unsubscribe() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &UIBreadCrumbUpgradeableCurrency::OnCurrencyChanged));
}

// Stores the card before the first check, because CheckNotify treats a missing card as a reason to
// shut down. The handler is removed from the old event manager and then from the new one before it
// is added, so a badge reused for another card is subscribed once.
void UIBreadCrumbUpgradeableCurrency::Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> aUpgradeableCurrency) {
    UIBreadCrumbBase::Initialize();
    upgradeableCurrency = std::move(aUpgradeableCurrency);
    Unsubscribe();
    _eventManager = EventManagerOf(_ticworkService.Get());
    Unsubscribe();
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &UIBreadCrumbUpgradeableCurrency::OnCurrencyChanged));
    CheckNotify();
}

void UIBreadCrumbUpgradeableCurrency::CheckNotify() {
    // Without a card there is nothing to watch, so Shutdown also takes back the subscription that
    // Initialize made just before.
    if (!upgradeableCurrency) {
        Shutdown();
        return;
    }
    if (ObtainedAndUpgradeable(upgradeableCurrency))
        Notify();
    else
        Consume();
}

void UIBreadCrumbUpgradeableCurrency::Shutdown() {
    UIBreadCrumbBase::Shutdown();
    Unsubscribe();
}

// ---- UIBreadCrumbDragonCard --------------------------------------------------------

void UIBreadCrumbDragonCard::DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbDragonCard>& fields) {
    fields.Inject("_databaseService", &UIBreadCrumbDragonCard::_databaseService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

// Finds the dragon's pair for the card, so that the nest can be taken into account as well. The
// check at the end is needed because the pair is known only after the base set-up has finished.
void UIBreadCrumbDragonCard::Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> aUpgradeableCurrency) {
    // Cleared first, so a badge reused without a database or a card does not keep the pair of the
    // card before.
    entityPair.reset();
    UIBreadCrumbUpgradeableCurrency::Initialize(aUpgradeableCurrency);
    if (_databaseService && upgradeableCurrency)
        entityPair = ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
            _databaseService->DragonIdToDragonAttractionEntityMap,
            _databaseService->UpgradeableIdFromCurrencyId(upgradeableCurrency->staticDataId()));
    CheckNotify();
}

// Stricter than the check in the base class, which looks at the card alone: here the nest must
// also be absent, bought or affordable. Without a pair the mark is left as it is, neither shown
// nor cleared.
void UIBreadCrumbDragonCard::CheckNotify() {
    if (!entityPair) return;
    if (Upgradeable(entityPair))
        Notify();
    else
        Consume();
}

void UIBreadCrumbDragonCard::Shutdown() {
    UIBreadCrumbUpgradeableCurrency::Shutdown();
    entityPair.reset();
}

// ---- UIBreadCrumbAutomationRequirements --------------------------------------------

void UIBreadCrumbAutomationRequirements::DeclareInjectedFields(
    Core::InjectedFields<UIBreadCrumbAutomationRequirements>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_ticworkService", &UIBreadCrumbAutomationRequirements::_ticworkService, optional);
    fields.Inject("_databaseService", &UIBreadCrumbAutomationRequirements::_databaseService, optional);
}

void UIBreadCrumbAutomationRequirements::Unsubscribe() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &UIBreadCrumbAutomationRequirements::OnCurrencyChanged));
}

// Sets the badge up for one nest: it finds the dragon card whose level the nest's automation asks
// for. It may be called again with another nest, or with null, which ends with no card and a
// cleared mark.
void UIBreadCrumbAutomationRequirements::InitializeTicwork(::Cindervale::AttractionListViewItemBase* attractionUI) {
    InjectWhenContained(this);
    Unsubscribe();
    _eventManager = EventManagerOf(_ticworkService.Get());
    Unsubscribe();
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &UIBreadCrumbAutomationRequirements::OnCurrencyChanged));
    // The card and level of the previous nest are dropped before the search, so a nest without a
    // usable requirement does not inherit them.
    upgradeableCurrency.reset();
    requiredLevel = 0;
    const auto nest = attractionUI != nullptr ? attractionUI->Attraction : nullptr;
    const auto balance = nest ? nest->generatorBalanceData() : nullptr;
    if (balance && _databaseService) {
        // The first requirement that leads to a pair with a card is used and the rest are not
        // looked at. Requirements whose id belongs to no dragon, or whose pair has no card, are
        // passed over.
        for (const Ticwork::UpgradeableCurrencyRequirement& requirement :
             balance->upgradeableCurrencyAutomationRequirements()) {
            const std::string dragonId = _databaseService->UpgradeableIdFromCurrencyId(requirement.upgradeableCurrencyId());
            if (dragonId.empty()) continue;
            const auto pair = ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
                _databaseService->DragonIdToDragonAttractionEntityMap, dragonId);
            if (!pair || !pair->Currency) continue;
            // The level and the card come from the same requirement and are set together, since
            // CheckNotify compares one with the other.
            requiredLevel = requirement.upgradeableCurrencyLevel();
            upgradeableCurrency = pair->Currency;
            break;
        }
    }
    CheckNotify();
}

// The mark shows only while an upgrade helps to reach the automation level. With a required level
// of 5, a card at level 4 that can be upgraded gets the mark; at level 5 it is cleared, even if a
// further upgrade is possible.
void UIBreadCrumbAutomationRequirements::CheckNotify() {
    if (upgradeableCurrency && upgradeableCurrency->level() < requiredLevel && upgradeableCurrency->CanUpgrade())
        Notify();
    else
        Consume();
}

// Checks again only for the soft currency and for the watched card, since other currencies are not
// taken to change the result. Ids are compared instead of pointers. If the soft currency cannot be
// found, only the card itself counts.
void UIBreadCrumbAutomationRequirements::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr || !upgradeableCurrency) return;
    const auto changed = event.currency();
    if (!changed) return;
    const auto soft = bridge->GetCurrencyFromTag(::Cindervale::CategoryEnums::eTagCategory::shrd_tag_currency_soft);
    if ((soft && changed->staticDataId() == soft->staticDataId()) ||
        changed->staticDataId() == upgradeableCurrency->staticDataId())
        CheckNotify();
}

void UIBreadCrumbAutomationRequirements::Shutdown() {
    UIBreadCrumbBase::Shutdown();
    upgradeableCurrency.reset();
    Unsubscribe();
}

// Unsubscribes here as well, so a badge that is torn down without Shutdown leaves no handler
// behind on the event bus.
void UIBreadCrumbAutomationRequirements::OnTeardown() {
    UIBreadCrumbBase::OnTeardown();
    Unsubscribe();
}

// ---- UIBreadCrumbGameplayAction ----------------------------------------------------

void UIBreadCrumbGameplayAction::DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbGameplayAction>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_ticworkService", &UIBreadCrumbGameplayAction::_ticworkService, optional);
    fields.Inject("_gameplayService", &UIBreadCrumbGameplayAction::_gameplayService, optional);
    fields.Inject("_databaseService", &UIBreadCrumbGameplayAction::_databaseService, optional);
}

// Follows the loading of stages and can be called again, as the listener is removed before it is
// added.
void UIBreadCrumbGameplayAction::Initialize() {
    InjectWhenContained(this);
    const std::string message = Core::MessageConstants::Name(Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
    Core::Messenger::RemoveListener<>(message, Engine::MakeDelegate(this, &UIBreadCrumbGameplayAction::OnStageInitialized));
    Core::Messenger::AddListener<>(message, Engine::MakeDelegate(this, &UIBreadCrumbGameplayAction::OnStageInitialized));
    // Called directly too, because the stage may already have been loaded before this listener
    // existed, and no message would follow for it.
    OnStageInitialized();
    gameplayConfig = Core::GameplayConfig::Instance();
    BindClicks();
}

// Links each shortcut to its handler. A shortcut that is unset, or that has no button on the same
// object, is skipped and the other is still linked.
void UIBreadCrumbGameplayAction::BindClicks() {
    using Action = void (UIBreadCrumbGameplayAction::*)();
    for (const auto& [object, action] : {std::pair<Engine::GameObject*, Action>{AboveShortcutObject.Get(),
                                                                                &UIBreadCrumbGameplayAction::AboveSelected},
                                         std::pair<Engine::GameObject*, Action>{BelowShortcutObject.Get(),
                                                                                &UIBreadCrumbGameplayAction::BelowSelected}}) {
        Engine::Button* button = object != nullptr ? object->GetComponent<Engine::Button>() : nullptr;
        if (button == nullptr) continue;
        Engine::BindClick(button, this, action);
    }
}

// Reads the choreographer from the gameplay service, and the camera and stage from the
// choreographer. All three references are replaced on each call, so nothing of the previous stage
// is kept. A missing link or an object of another type leaves the reference empty, and
// UpdateBreadCrumb then hides both shortcuts.
void UIBreadCrumbGameplayAction::OnStageInitialized() {
    Core::GameplayService* gameplay = _gameplayService.Get();
    choreo = Engine::Ref<::Cindervale::CindervaleChoreographer>(
        gameplay != nullptr ? dynamic_cast<::Cindervale::CindervaleChoreographer*>(gameplay->Choreographer.Get())
                            : nullptr);
    ::Cindervale::CindervaleChoreographer* runner = choreo.Get();
    gameplayCamera = Engine::Ref<::Cindervale::CindervaleGameplayCamera>(
        runner != nullptr ? dynamic_cast<::Cindervale::CindervaleGameplayCamera*>(runner->GameplayCamera.Get()) : nullptr);
    stageInstance = Engine::Ref<::Cindervale::StageInstance>(
        runner != nullptr ? dynamic_cast<::Cindervale::StageInstance*>(runner->ActiveLevel.Get()) : nullptr);
}

// Dropping the stage, choreographer and camera makes any later UpdateBreadCrumb hide the shortcuts
// and any later click skip the camera move.
void UIBreadCrumbGameplayAction::Shutdown() {
    Core::Messenger::RemoveListener<>(
        Core::MessageConstants::Name(Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded),
        Engine::MakeDelegate(this, &UIBreadCrumbGameplayAction::OnStageInitialized));
    stageInstance.Reset();
    choreo.Reset();
    gameplayCamera.Reset();
}

void UIBreadCrumbGameplayAction::OnTeardown() {
    Core::BaseBehaviour::OnTeardown();
    Shutdown();
}

// Returns the index of the nearest height above the camera and of the nearest one below it,
// counting only those farther away than the threshold. With the camera at 10, a threshold of 3 and
// heights 12, 15, 20, 4, 1, the distances are 2, 5, 10, 6, 9. The 12 is too close, so index 1 wins
// above and index 3 below. A side without a candidate keeps the default of Winners.
UIBreadCrumbGameplayAction::Winners UIBreadCrumbGameplayAction::PickWinners(const std::vector<float>& heights,
                                                                            float cameraY, float threshold) {
    Winners winners;
    float bestAbove = std::numeric_limits<float>::max();
    float bestBelow = std::numeric_limits<float>::max();
    for (size_t i = 0; i < heights.size(); ++i) {
        const float distance = std::fabs(heights[i] - cameraY);
        // A distance equal to the threshold is skipped as well. A height that is not a number
        // gives a distance for which the comparison is false, so the negated test skips it too.
        if (!(distance > threshold)) continue;
        // The strict comparison means that of two equal distances the earlier entry wins.
        if (cameraY < heights[i] && distance < bestAbove) {
            bestAbove = distance;
            winners.above = static_cast<int>(i);
        } else if (cameraY > heights[i] && distance < bestBelow) {
            bestBelow = distance;
            winners.below = static_cast<int>(i);
        }
    }
    return winners;
}

// Collects everything on the stage the player could act on, then points the two shortcuts at the
// nearest target above and below the view. Both lists are rebuilt on each call, and entry i of
// heights belongs to entry i of actionableTransforms.
void UIBreadCrumbGameplayAction::UpdateBreadCrumb() {
    actionableTransforms.clear();
    heights.clear();
    ::Cindervale::StageInstance* stage = stageInstance.Get();
    ::Cindervale::CindervaleGameplayCamera* camera = gameplayCamera.Get();
    // No stage, choreographer or camera means there is nothing to compare or to move to, so both
    // shortcuts are hidden.
    if (stage == nullptr || !choreo || camera == nullptr) {
        if (Engine::GameObject* above = AboveShortcutObject.Get()) above->SetActive(false);
        if (Engine::GameObject* below = BelowShortcutObject.Get()) below->SetActive(false);
        return;
    }
    if (_databaseService)
        for (const auto& [dragonId, pair] : _databaseService->DragonIdToDragonAttractionEntityMap) {
            // Only unhatched dragons, at level 0, count as targets here; an ordinary level upgrade
            // does not lead the camera anywhere.
            if (!pair || !pair->DragonData || !pair->Currency || pair->Currency->level() != 0) continue;
            if (!ObtainedAndUpgradeable(pair->Currency) || !NestAllows(*pair)) continue;
            // The pair holds data only, so the figure on the stage is looked up separately by its
            // metadata id. A dragon with no live figure has no position and is left out.
            const auto actor = ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(
                _databaseService->DragonIdToDragonInstanceMap, pair->DragonData->MetadataId);
            if (Engine::Component* alive = actor.Get()) actionableTransforms.emplace_back(alive->transform());
        }
    for (const auto& attraction : stage->Attractions()) {
        ::Cindervale::AttractionInstance* nest = attraction.Get();
        const auto generator = nest != nullptr ? nest->Generator() : nullptr;
        // An automated nest is never a target; the others count when they can be collected from,
        // bought or automated.
        if (!generator || generator->IsAutomated()) continue;
        if (generator->CanCollect() || generator->CanBuy() || generator->CanAutomate())
            actionableTransforms.emplace_back(nest->transform());
    }
    // The stage's visitors, while they are out.
    for (Engine::Component* visitor : {static_cast<Engine::Component*>(stage->TradeInstance.Get()),
                                       static_cast<Engine::Component*>(stage->AdRewardInstance.Get())})
        if (visitor != nullptr && visitor->gameObject()->activeInHierarchy())
            actionableTransforms.emplace_back(visitor->transform());
    // Without a loaded config, the defaults of a fresh GameplayConfig are used. The offset is
    // added to each target's height but not to the camera's, so a target at 2 with an offset of
    // 1.5 is compared as 3.5.
    const float offset = gameplayConfig ? gameplayConfig->HeightOffPedestalForCamera : Core::GameplayConfig{}.HeightOffPedestalForCamera;
    const float threshold = gameplayConfig ? gameplayConfig->DistanceFromCameraToEnableGameplayBreadcrums
                                           : Core::GameplayConfig{}.DistanceFromCameraToEnableGameplayBreadcrums;
    for (const auto& target : actionableTransforms)
        heights.push_back(target.Get() != nullptr ? target->position().y + offset : std::numeric_limits<float>::quiet_NaN());
    const Winners winners = PickWinners(heights, camera->transform()->position().y, threshold);
    // The winners are stored for the click handlers, which run later and do not search again. An
    // empty reference marks a side without a target.
    nearestAboveTransform = winners.above >= 0 ? actionableTransforms[winners.above] : Engine::Ref<Engine::Transform>();
    nearestBelowTransform = winners.below >= 0 ? actionableTransforms[winners.below] : Engine::Ref<Engine::Transform>();
    if (Engine::GameObject* above = AboveShortcutObject.Get()) above->SetActive(winners.above >= 0);
    if (Engine::GameObject* below = BelowShortcutObject.Get()) below->SetActive(winners.below >= 0);
}

// Takes the winner by reference in order to clear the member itself. The shortcut is hidden at
// once, and both stay that way until the next UpdateBreadCrumb chooses again. If the target or the
// choreographer has gone since then, the camera is not moved, but the shortcut still disappears.
void UIBreadCrumbGameplayAction::Select(Engine::Ref<Engine::Transform>& winner, Engine::GameObject* shortcut) {
    ::Cindervale::CindervaleChoreographer* runner = choreo.Get();
    if (runner != nullptr && winner) runner->FocusOnTransform(winner.Get(), false, false, false, true);
    winner.Reset();
    if (shortcut != nullptr) shortcut->SetActive(false);
}

void UIBreadCrumbGameplayAction::AboveSelected() { Select(nearestAboveTransform, AboveShortcutObject.Get()); }

void UIBreadCrumbGameplayAction::BelowSelected() { Select(nearestBelowTransform, BelowShortcutObject.Get()); }

ENGINE_COMPONENT(UIBreadCrumbCollectionBase);
ENGINE_COMPONENT(UIBreadCrumbAttractionCollection);
ENGINE_COMPONENT(UIBreadCrumbDragonCollection);
ENGINE_COMPONENT(UIBreadCrumbUpgradeableCurrency);
ENGINE_COMPONENT(UIBreadCrumbDragonCard);
ENGINE_COMPONENT(UIBreadCrumbAutomationRequirements);
ENGINE_COMPONENT(UIBreadCrumbGameplayAction);

} // namespace Brasswick::UI
