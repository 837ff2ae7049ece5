/*
 * Sorts the nests into three lists of cards and keeps the screen's layout in step with them.
 * Initialize with a stage moves the event subscriptions to the new container's event manager, then
 * SetStage fills the lists: nests on the stage, nests with an available card, nests with a card
 * not available yet. Headers, card names and layout follow from the filled lists, so they are
 * handled after the fill. Ascension and content clearing empty the lists, and a change of a nest's
 * currency asks for a new layout pass.
 */
#include "collection/AttractionCollectionView.h"

#include <algorithm>
#include <exception>

#include "collection/CollectionLayout.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IStage.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataManager.h"
#include "kernel/DiContainer.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/AttractionData.h"

namespace Cindervale {

using Brasswick::Core::SceneObjectUtility;

namespace {

} // namespace

// ---- one section ---------------------------------------------------------------------

void AttractionListView::Cleanup() {
    // Cards are cleaned up while ListItems still holds them: an AttractionListViewItemUI drops its
    // event subscriptions and its preview here, before the pool takes it for reuse.
    for (const auto& entry : ListItems)
        if (AttractionListViewItemBase* item = entry.Get()) item->Cleanup();
    ClearList(true);
}

void AttractionListView::RenameCards() {
    for (const auto& entry : ListItems) {
        AttractionListViewItemBase* item = entry.Get();
        if (item == nullptr || !item->Attraction) continue;
        const auto data = item->Attraction->generatorEntityData();
        if (data) item->gameObject()->SetName(AttractionCollectionView::kCardNamePrefix + data->id());
    }
}

void AttractionListView::OnListFilled() {
    ComponentList::OnListFilled();
    // The list knows its items by their base type, so the cast picks out the cards that have a
    // details dialog. ShowDetails itself turns down a card that is not available.
    OnListItemSelected = [](AttractionListViewItemBase& item) {
        if (auto* card = dynamic_cast<AttractionListViewItemUI*>(&item)) card->ShowDetails();
    };
}

// ---- the screen ----------------------------------------------------------------------

void AttractionCollectionView::DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionCollectionView>& fields) {
    fields.Inject("databaseService", &AttractionCollectionView::databaseService, Engine::InjectOptions{.optional = true});
}

void AttractionCollectionView::Initialize() {
    ViewBase::Initialize();
    _attractionLists = {ActiveAttractions, UnLockedAttractions, LockedAttractions};
}

void AttractionCollectionView::Initialize(std::shared_ptr<Ticwork::IStage> stage,
                                          std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    // Resolved once: a later stage set finds databaseService filled and skips the container.
    if (!databaseService && Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // Covers a set-up that gets here without Initialize() before it. With no entries the loops
    // that rename, update and clean up the lists would have nothing to work on.
    if (_attractionLists.empty()) _attractionLists = {ActiveAttractions, UnLockedAttractions, LockedAttractions};
    // The old subscriptions go with the old container.
    Subscribe(false);
    _container = std::move(dependencyContainer);
    _economy = ::Ticwork::ResolveOrNull<Ticwork::IEconomy>(_container);
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(_container);
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(_container);
    _staticDataManager = ::Ticwork::ResolveOrNull<Ticwork::IStaticDataManager>(_container);
    // Subscribe works on _eventManager, so this has to follow the assignments above. Without an
    // event manager it does nothing.
    Subscribe(true);
    SetStage(std::move(stage));
}

void AttractionCollectionView::Subscribe(bool subscribe) {
    Ticwork::IEventManager* bus = _eventManager.get();
    if (bus == nullptr) return;
    // The delegates are built anew on each call, so removing an earlier subscription relies on
    // delegates of the same object and method comparing equal.
    const auto ascension = Engine::MakeDelegate(this, &AttractionCollectionView::OnAscensionComplete);
    const auto clear = Engine::MakeDelegate(this, &AttractionCollectionView::OnClearContent);
    const auto currency = Engine::MakeDelegate(this, &AttractionCollectionView::OnCurrencyChanged);
    // Removal comes first even when subscribing, so repeated calls leave one subscription per
    // event and a handler does not run twice.
    bus->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(ascension);
    bus->Unsubscribe<Ticwork::ClearContentPlayerEvent>(clear);
    bus->Unsubscribe<Ticwork::CurrencyChangedEvent>(currency);
    if (!subscribe) return;
    bus->Subscribe<Ticwork::AscensionCompletePlayerEvent>(ascension);
    bus->Subscribe<Ticwork::ClearContentPlayerEvent>(clear);
    bus->Subscribe<Ticwork::CurrencyChangedEvent>(currency);
}

void AttractionCollectionView::SetStage(std::shared_ptr<Ticwork::IStage> stage) {
    _stage = std::move(stage);
    PopulateAttractions();
}

void AttractionCollectionView::PopulateAttractions() {
    // A stage without nests leaves the screen as it was.
    if (!_stage || _stage->generatorEntities().empty()) return;
    if (!_currencyManager || !_staticDataManager) return;

    const auto cards = _currencyManager->GetAllCurrencies<Ticwork::IUpgradeableCurrency>();
    // The active list is complete before the database is searched, because the loop below uses it
    // to leave out nests that are already on the stage.
    std::vector<std::shared_ptr<Ticwork::IGeneratorData>> active, unlocked, locked;
    for (const auto& generator : _stage->generatorEntities())
        if (auto data = generator ? generator->generatorData() : nullptr) active.push_back(std::move(data));

    // Without the database the candidate list is empty, and just the active section gets cards.
    const auto attractions = databaseService && databaseService->Attractions ? databaseService->Attractions->GetAllObjects()
                                                                             : std::vector<std::shared_ptr<AttractionData>>{};
    for (const auto& candidate : attractions) {
        if (!candidate) continue;
        const std::string& cardId = candidate->CurrencyId();
        // Nests whose card the currency manager does not list are passed over quietly here.
        // Otherwise GetCurrency would be asked for them, and a throw there would log a warning for
        // each.
        const bool hasCard = std::any_of(cards.begin(), cards.end(),
                                         [&](const auto& card) { return card && card->staticDataId() == cardId; });
        if (!hasCard) continue;
        std::shared_ptr<Ticwork::IUpgradeableCurrency> card;
        std::shared_ptr<Ticwork::IGeneratorData> data;
        // A lookup that throws costs this one nest its card; the loop goes on with the next
        // candidate.
        try {
            card = _currencyManager->GetCurrency<Ticwork::IUpgradeableCurrency>(cardId);
            data = _staticDataManager->GetData<Ticwork::IGeneratorData>(candidate->MetadataId);
        } catch (const std::exception& e) {
            Engine::Log::Warning("[AttractionCollectionView][PopulateAttractions] leaves out " + candidate->MetadataId +
                                 ": " + e.what());
            continue;
        }
        if (!card || !data) continue;
        const bool onStage = std::any_of(active.begin(), active.end(),
                                         [&](const auto& listed) { return listed && listed->id() == data->id(); });
        // Nests are matched by id, so one on the stage is not listed twice. With A and B on the
        // stage and A, B, C and D in the database, where C's card is available and D's is not,
        // active gets A and B, unlocked gets C and locked gets D.
        if (onStage) continue;
        (card->available() ? unlocked : locked).push_back(std::move(data));
    }

    const std::pair<const Engine::Ref<AttractionListView>*, const std::vector<std::shared_ptr<Ticwork::IGeneratorData>>*>
        fills[] = {{&ActiveAttractions, &active}, {&UnLockedAttractions, &unlocked}, {&LockedAttractions, &locked}};
    // Empty vectors are passed on too; the card counts read below then decide which sections show.
    for (const auto& [list, data] : fills)
        if (AttractionListView* alive = list->Get()) alive->FillList(*data, true, false);

    const std::pair<const Engine::Ref<Engine::GameObject>*, const Engine::Ref<AttractionListView>*> sections[] = {
        {&ActiveHeader, &ActiveAttractions}, {&UnLockedHeader, &UnLockedAttractions}, {&LockedHeader, &LockedAttractions}};
    for (const auto& [header, list] : sections) {
        AttractionListView* alive = list->Get();
        // Read after the fill, so the count belongs to the new cards. A list that is gone hides
        // its header as well.
        const bool show = alive != nullptr && alive->Count() > 0;
        SceneObjectUtility::SetActiveSafe(header->Get(), show);
        if (alive != nullptr) SceneObjectUtility::SetActiveSafe(alive->gameObject(), show);
    }
    for (const auto& entry : _attractionLists)
        if (AttractionListView* list = entry.Get()) {
            list->RenameCards();
            list->RecalculateLayout();
        }
    // Comes last, when it is settled which sections are shown and what they hold.
    RefreshLayout();
}

void AttractionCollectionView::Activate() {
    ViewBase::Activate();
    // Makes up for the layout pass that RefreshLayout skipped if the cards were filled while the
    // screen was hidden.
    RefreshLayout();
}

void AttractionCollectionView::UpdateView() {
    ViewBase::UpdateView();
    for (const auto& entry : _attractionLists)
        if (AttractionListView* list = entry.Get()) list->UpdateList();
}

void AttractionCollectionView::RefreshLayout() {
    // A hidden screen starts no routine; Activate asks again when the screen is shown.
    if (!gameObject()->activeInHierarchy()) return;
    std::vector<Engine::Ref<Brasswick::UI::LayoutGroupRefresher>> sections;
    for (const auto& entry : _attractionLists)
        if (AttractionListView* list = entry.Get()) sections.push_back(list->LayoutRefresher);
    // The routine gets its own vector of refreshers, so it does not depend on _attractionLists
    // while it runs.
    StartRoutine(CollectionLayout::RefreshSectionsThenContent(std::move(sections), ContentContainer));
}

void AttractionCollectionView::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    const std::shared_ptr<Ticwork::ICurrency> changed = event.currency();
    // A currency that the database ties to no nest, such as the one payouts are made in, costs no
    // layout pass. Without the database each change is ignored.
    if (!changed || !databaseService || !databaseService->AttractionDataFromCurrency(changed->staticDataId())) return;
    RefreshLayout();
}

void AttractionCollectionView::OnAscensionComplete(Ticwork::AscensionCompletePlayerEvent& event) {
    (void)event;
    CleanUp();
}

void AttractionCollectionView::OnClearContent(Ticwork::ClearContentPlayerEvent& event) {
    (void)event;
    CleanUp();
}

void AttractionCollectionView::CleanUp() {
    // Empties the lists but keeps _stage and the subscriptions, so a later SetStage can fill the
    // screen again.
    for (const auto& entry : _attractionLists)
        if (AttractionListView* list = entry.Get()) list->Cleanup();
}

void AttractionCollectionView::OnDestroy() {
    ViewBase::OnDestroy();
    // The event manager can outlive the screen and would be left with delegates to a destroyed
    // object.
    Subscribe(false);
}

ENGINE_COMPONENT(AttractionListView);
ENGINE_COMPONENT(AttractionCollectionView);

} // namespace Cindervale
