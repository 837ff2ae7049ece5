/*
 * Sorts the dragons of the loaded content onto five shelves by ownership and attraction type, and
 * refills or re-sorts them when the event bus reports a change. Initialize lists the shelves,
 * swaps the managers for those of the new container and ends in SetStage, whose fill needs both
 * steps done. Currency changes come back to that same fill, PopulateDragons, while toggling a
 * shelf's edit mode only recomputes what is visible. Activate picks the egg to scroll to from the
 * cards already on the shelves. Screen switches and the back key share one check for unsaved slot
 * edits.
 */
#include "collection/DragonCollectionView.h"

#include <exception>
#include <string_view>
#include <unordered_map>

#include "collection/CollectionLayout.h"
#include "collection/DragonAttractionEntityPair.h"
#include "collection/HatchOverlaySupport.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataManager.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/DragonData.h"
#include "ui/core/UIService.h"
#include "ui/widgets/LayoutTools.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptTerms;
using eAttractionType = AttractionData::eAttractionType;
using HatchOverlaySupport::SetActive;

namespace {

// Passes null through, so callers can hand in an optional layout object and test only the result.
Engine::RectTransform* RectOf(Engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<Engine::RectTransform>() : nullptr;
}

} // namespace

void DragonCollectionView::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCollectionView>& fields) {
    // Optional: a field may stay empty after resolving, so the methods below test the database and
    // the bridge before use. Without a database the fill runs on an empty dragon list.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_uiService", &DragonCollectionView::_uiService, optional);
    fields.Inject("_ticworkService", &DragonCollectionView::_ticworkService, optional);
    fields.Inject("_databaseService", &DragonCollectionView::_databaseService, optional);
}

void DragonCollectionView::Initialize(std::shared_ptr<Ticwork::IStage> stage,
                                      std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    // Initialize runs again at each stage set; without the clear each shelf would be listed twice.
    // A layout without, say, the royal shelf gives a list of four, and the loops below walk just
    // those.
    mDragonCardShelves.clear();
    for (const auto* shelf : {&DragonShelfGreen, &DragonShelfNest, &DragonShelfRoyal, &DragonShelfAvailable,
                              &DragonShelfUnavailable})
        if (*shelf) mDragonCardShelves.push_back(*shelf);
    // Must follow the rebuilding of the list, because Cleanup empties the shelves it finds there.
    // It also drops the old stage; SetStage stores the new one at the end.
    Cleanup();
    for (const auto& entry : mDragonCardShelves) {
        DragonCardShelf* shelf = entry.Get();
        if (shelf == nullptr) continue;
        shelf->Initialize();
        // Assignment replaces the handler of an earlier Initialize, so a toggle is not handled
        // twice. The handler holds a plain pointer to the screen, so a shelf must not toggle once
        // the screen is gone.
        shelf->OnEditModeToggled = [this](DragonCardShelf& toggled, bool editActive) {
            OnShelfEditModeToggled(toggled, editActive);
        };
    }

    // The old subscriptions go with the old container.
    Subscribe(false);
    _container = std::move(dependencyContainer);
    _economy = ::Ticwork::ResolveOrNull<Ticwork::IEconomy>(_container);
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(_container);
    // Replaces the screen's handle on the previous bus. Unsubscribing therefore has to come before
    // this line and subscribing after it.
    _eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(_container);
    _staticDataManager = ::Ticwork::ResolveOrNull<Ticwork::IStaticDataManager>(_container);
    Subscribe(true);

    // Comes after the managers are resolved: the fill reads the currency and static data managers,
    // and the event check reads the container.
    SetStage(std::move(stage));

    // The event header's term lives in the term data only: it has no accessor.
    const std::string header(IsEventContent() ? std::string_view("TXT_GLOBAL_DRAGONS") : ScriptTerms::TXT_ROYAL_DRAGONS);
    for (const auto* label : {&PurpleCenterHeader, &PurpleLeftHeader})
        if (Brasswick::UI::LocalizedText* alive = label->Get()) alive->SetTerm(header);
}

void DragonCollectionView::Subscribe(bool subscribe) {
    Ticwork::IEventManager* bus = _eventManager.get();
    if (bus == nullptr) return;
    const auto upgrade = Engine::MakeDelegate(this, &DragonCollectionView::OnUpgradeCurrency);
    const auto ascension = Engine::MakeDelegate(this, &DragonCollectionView::OnAscensionCompleted);
    const auto clear = Engine::MakeDelegate(this, &DragonCollectionView::OnClearContent);
    const auto currency = Engine::MakeDelegate(this, &DragonCollectionView::OnCurrencyChanged);
    // Removing first in both cases makes a repeated Subscribe(true) harmless: one registration per
    // event remains. This relies on a delegate built again from the same object and method
    // matching the earlier one.
    bus->Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(upgrade);
    bus->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(ascension);
    bus->Unsubscribe<Ticwork::ClearContentPlayerEvent>(clear);
    bus->Unsubscribe<Ticwork::CurrencyChangedEvent>(currency);
    if (!subscribe) return;
    bus->Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(upgrade);
    bus->Subscribe<Ticwork::AscensionCompletePlayerEvent>(ascension);
    bus->Subscribe<Ticwork::ClearContentPlayerEvent>(clear);
    bus->Subscribe<Ticwork::CurrencyChangedEvent>(currency);
}

void DragonCollectionView::OnDestroy() {
    // The bus is shared and can outlive the screen, while its delegates point at this object, so
    // they go before the base class tears down.
    Subscribe(false);
    ViewBase::OnDestroy();
}

void DragonCollectionView::SetStage(std::shared_ptr<Ticwork::IStage> stage) {
    _stage = std::move(stage);
    // Set before the fill, because CheckEnableCardViewHeaderPair reads it to choose between header
    // and slots.
    _isEvent = IsEventContent();
    PopulateDragons(false);
}

// Asks the screen's own container first, then the bridge. The cast also gives null for content of
// another type, so the bridge is tried then too; if neither yields Cindervale content, the answer
// is false, as for the main content.
bool DragonCollectionView::IsEventContent() const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(::Ticwork::ResolveOrNull<Ticwork::IContent>(_container));
    if (!content) {
        TicworkService* bridge = _ticworkService.Get();
        content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
            bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr);
    }
    return content && content->IsEvent();
}

// Leaves the subscriptions and managers in place, so a later currency event can still fill the
// emptied shelves.
void DragonCollectionView::Cleanup() {
    _stage.reset();
    for (const auto& entry : mDragonCardShelves)
        if (DragonCardShelf* shelf = entry.Get()) shelf->Clear();
}

void DragonCollectionView::PopulateDragons(bool useObjectPool) {
    using Characters = std::vector<std::shared_ptr<Ticwork::ICharacterData>>;
    Characters green, nest, royal, available, unavailable;
    const auto dragons = _databaseService && _databaseService->Dragons ? _databaseService->Dragons->GetAllObjects()
                                                                       : std::vector<std::shared_ptr<DragonData>>{};
    // Without either manager the five lists stay empty, and the shelves are still handed those
    // empty lists below.
    if (_currencyManager && _staticDataManager) {
        std::unordered_map<std::string, std::shared_ptr<Ticwork::IUpgradeableCurrency>> cards;
        // Indexed once by static data id, so each dragon needs a lookup instead of a scan. If two
        // cards share an id, emplace keeps the first.
        for (const auto& card : _currencyManager->GetAllCurrencies<Ticwork::IUpgradeableCurrency>())
            if (card) cards.emplace(card->staticDataId(), card);
        for (const auto& dragon : dragons) {
            if (!dragon) continue;
            // The try sits inside the loop so that one dragon with bad data is logged and left out
            // while the rest still reach their shelves.
            try {
                const auto found = cards.find(dragon->CurrencyId());
                if (found == cards.end()) continue;
                const auto& card = found->second;
                auto character = _staticDataManager->GetData<Ticwork::ICharacterData>(dragon->MetadataId);
                if (!character) continue;
                // Ownership outranks availability: a card obtained but no longer available goes to
                // an owned shelf, one available but not obtained goes to the available shelf, and
                // one that is neither goes to the unavailable shelf.
                if (!card->available() && !card->obtained()) {
                    unavailable.push_back(std::move(character));
                } else if (card->obtained()) {
                    switch (dragon->AttractionType) {
                    case eAttractionType::Regular:
                        nest.push_back(std::move(character));
                        break;
                    case eAttractionType::Royal:
                        royal.push_back(std::move(character));
                        break;
                    case eAttractionType::Ascension:
                        green.push_back(std::move(character));
                        break;
                    // An owned dragon of another attraction type appears on no shelf.
                    default:
                        break;
                    }
                } else {
                    available.push_back(std::move(character));
                }
            } catch (const std::exception& e) {
                Engine::Log::Warning("The collection leaves out dragon " + dragon->MetadataId + ": " + e.what());
            }
        }
    }
    const std::pair<const Engine::Ref<DragonCardShelf>*, const Characters*> fills[] = {
        {&DragonShelfGreen, &green},         {&DragonShelfNest, &nest},
        {&DragonShelfRoyal, &royal},         {&DragonShelfAvailable, &available},
        {&DragonShelfUnavailable, &unavailable}};
    for (const auto& [shelf, characters] : fills)
        if (DragonCardShelf* alive = shelf->Get()) alive->FillCards(*characters, useObjectPool);

    // Gathered over all shelves before any is shown or hidden: if the third shelf is editing, the
    // first must already know it in order to hide.
    bool editActive = false;
    for (const auto& entry : mDragonCardShelves)
        if (DragonCardShelf* shelf = entry.Get(); shelf != nullptr && shelf->InEditMode()) editActive = true;
    for (const auto& entry : mDragonCardShelves) {
        DragonCardShelf* shelf = entry.Get();
        if (shelf == nullptr) continue;
        // Needs the shelves filled, since it counts their cards.
        CheckEnableCardViewHeaderPair(*shelf, editActive);
        if (DragonSlotView* slots = shelf->SlotView.Get()) slots->PopulateSlots();
        if (DragonCardView* cards = shelf->CardView.Get()) cards->RenameCards();
    }
    RefreshLayout();
}

void DragonCollectionView::CheckEnableCardViewHeaderPair(DragonCardShelf& shelf, bool editActive) {
    DragonCardView* cards = shelf.CardView.Get();
    // Example: a shelf with 3 cards shows normally, but when another shelf is editing and this one
    // is not, show is false and its cards, header and slots all hide. A shelf without a card view
    // hides its header and slots too.
    const bool show = cards != nullptr && cards->Count() > 0 && (!editActive || shelf.InEditMode());
    if (cards != nullptr) SetActive(cards->gameObject(), show);
    DragonSlotView* slots = shelf.SlotView.Get();
    // With show true, exactly one of header and slots is asked to appear on a slot shelf: the
    // header in event content, the slots in the main content. A shelf without slots uses its
    // header in both.
    SetActive(shelf.Header.Get(), show && (slots == nullptr || _isEvent));
    if (slots != nullptr) SetActive(slots->gameObject(), show && !_isEvent);
}

void DragonCollectionView::RefreshLayout() {
    // A fill while the screen is hidden starts no routine; Activate asks for the refresh again.
    if (!gameObject()->activeInHierarchy()) return;
    std::vector<Engine::Ref<Brasswick::UI::LayoutGroupRefresher>> sections;
    for (const auto& entry : mDragonCardShelves)
        if (DragonCardShelf* shelf = entry.Get()) sections.push_back(shelf->LayoutRefresher);
    StartRoutine(CollectionLayout::RefreshSectionsThenContent(std::move(sections), ContentContainer));
}

void DragonCollectionView::Activate() {
    ViewBase::Activate();
    // Looked up once and kept. The layout field wins; otherwise the children are searched,
    // inactive ones included.
    if (!_scrollRectEnsureVisible) {
        _scrollRectEnsureVisible = ScrollRect ? ScrollRect
                                              : Engine::Ref<Brasswick::UI::ScrollRectEnsureVisible>(
                                                    gameObject()->GetComponentInChildren<Brasswick::UI::ScrollRectEnsureVisible>(true));
    }
    Brasswick::UI::ScrollRectEnsureVisible* scroll = _scrollRectEnsureVisible.Get();
    // The hatchable egg of the highest rarity; between equal ones the first in content order.
    std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> egg;
    if (_databaseService) {
        std::shared_ptr<Ticwork::IStaticDataManager> staticData =
            ::Ticwork::ResolveOrNull<Ticwork::IStaticDataManager>(_container);
        if (!staticData)
            if (TicworkService* bridge = _ticworkService.Get())
                staticData = bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>();
        for (const auto& pair : _databaseService->DragonAttractionPairsInContentOrder(staticData.get())) {
            if (!pair || !pair->CanHatch()) continue;
            // The strict comparison keeps the earlier pair on a tie: rarities 1, 3, 3 pick the
            // second pair.
            if (!egg || pair->Rarity() > egg->Rarity()) egg = pair;
        }
    }
    // Cleared first, so a pick from an earlier activation does not linger when no egg can hatch
    // now.
    _lastCentred = nullptr;
    if (egg && egg->Dragon)
        if (DragonCardViewItem* card = FindCardInShelves(egg->Dragon->id()))
            _lastCentred = card->RectTransform() ? card->RectTransform() : RectOf(card->gameObject());
    // The pick is already stored here, so lastCentred() reports it even without a scroll view.
    if (scroll == nullptr) return;
    if (Engine::RectTransform* target = _lastCentred.Get()) scroll->CenterOnItem(target, true);
    RefreshLayout();
}

DragonCardViewItem* DragonCollectionView::FindCardInShelves(const std::string& id) const {
    for (const auto& entry : mDragonCardShelves) {
        const DragonCardShelf* shelf = entry.Get();
        const DragonCardView* cards = shelf ? shelf->CardView.Get() : nullptr;
        if (DragonCardViewItem* card = cards ? cards->GetDragonCard(id) : nullptr) return card;
    }
    return nullptr;
}

void DragonCollectionView::UpdateSlots() {
    for (const auto& entry : mDragonCardShelves) {
        DragonCardShelf* shelf = entry.Get();
        if (shelf == nullptr || !shelf->SlotView) continue;
        shelf->SlotView->PopulateSlots();
        // Follows PopulateSlots so that the cards' selected marks are updated after the slot row
        // has its new entries.
        shelf->UpdateCardSelectedState();
    }
}

void DragonCollectionView::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event) {
    (void)event;
    // Only reorders the cards within their shelves. A card that has to change shelves is moved by
    // the refill in OnCurrencyChanged.
    for (const auto& entry : mDragonCardShelves)
        if (DragonCardShelf* shelf = entry.Get())
            if (DragonCardView* cards = shelf->CardView.Get()) cards->SortItems();
}

void DragonCollectionView::OnAscensionCompleted(Ticwork::AscensionCompletePlayerEvent& event) {
    (void)event;
    Cleanup();
}

void DragonCollectionView::OnClearContent(Ticwork::ClearContentPlayerEvent& event) {
    (void)event;
    Cleanup();
}

void DragonCollectionView::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    const std::shared_ptr<Ticwork::ICurrency> changed = event.currency();
    // Currencies that belong to no dragon stop here; otherwise every balance change would rebuild
    // all shelves.
    if (!changed || !_databaseService || !_databaseService->DragonDataFromCurrency(changed->staticDataId())) return;
    // A full refill, because a newly obtained dragon leaves one shelf and joins another. It asks
    // for pooled items, unlike the fill in SetStage.
    PopulateDragons(true);
}

// Walks the shelves in order and stops at the first with unsaved edits, so one call opens at most
// one dialog. Shelves met before it that were editing without changes have already left edit mode
// by then.
bool DragonCollectionView::StopForUnsavedEdits() {
    for (const auto& entry : mDragonCardShelves) {
        DragonCardShelf* shelf = entry.Get();
        if (shelf == nullptr || !shelf->InEditMode()) continue;
        if (shelf->HasUnsavedChanges()) {
            shelf->UserDecideSaveCancel();
            return true;
        }
        shelf->ExitEditMode();
        // Refills after leaving edit mode, which recomputes the edit state and lets the hidden
        // shelves show again.
        PopulateDragons(true);
    }
    return false;
}

Brasswick::UI::eRequestStatus DragonCollectionView::SystemRequestingNavigation(const std::string& aRequestedDestination) {
    (void)aRequestedDestination;
    return StopForUnsavedEdits() ? Brasswick::UI::eRequestStatus::Reject : Brasswick::UI::eRequestStatus::Ok;
}

bool DragonCollectionView::DoesConsumeBackRequest() { return StopForUnsavedEdits(); }

void DragonCollectionView::OnShelfEditModeToggled(DragonCardShelf& shelf, bool editActive) {
    // Visibility is updated even while the screen is inactive; only the scrolling below needs an
    // active object.
    for (const auto& entry : mDragonCardShelves)
        if (DragonCardShelf* alive = entry.Get()) CheckEnableCardViewHeaderPair(*alive, editActive);
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(ShelfEditRoutine(Engine::Ref<DragonCollectionView>(this), Engine::Ref<DragonCardShelf>(&shelf)));
}

Engine::Task<void> DragonCollectionView::ShelfEditRoutine(Engine::Ref<DragonCollectionView> self,
                                                          Engine::Ref<DragonCardShelf> shelf) {
    co_await Engine::Seconds(0.1f);
    // Screen and shelf may be destroyed during the wait, so the routine is static, holds
    // references and resolves them only now.
    DragonCollectionView* view = self.Get();
    DragonCardShelf* alive = shelf.Get();
    Brasswick::UI::ScrollRectEnsureVisible* scroll = view ? view->ScrollRect.Get() : nullptr;
    if (alive == nullptr || scroll == nullptr) co_return;
    // Scrolls to the slot row if the shelf has one, else to its header. This runs on leaving edit
    // mode as well as on entering it.
    Engine::GameObject* target = alive->SlotView ? alive->SlotView->gameObject() : alive->Header.Get();
    if (Engine::RectTransform* rect = RectOf(target)) scroll->CenterOnItem(rect, false);
}

ENGINE_COMPONENT(DragonCollectionView);

} // namespace Cindervale
