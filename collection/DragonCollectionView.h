#pragma once
// The dragon collection screen ("DragonCollection"): every dragon of the loaded
// content as a card on one of five shelves, in this order: obtained green
// dragons (with the green slots), obtained nest dragons, obtained royal dragons
// (with the royal slots), cards to be had but not owned yet, and the rest. A
// shelf shows only when it has cards; while a shelf edits its slots the others
// hide and the screen scrolls to its slots. While a shelf has unsaved slot
// edits the screen refuses every screen switch and the back key and asks the
// player to save or discard them; a shelf editing without changes just leaves
// edit mode. The main object sets the screen up again at each stage set.
// Layout fields are set in the screen's template.
#include <memory>
#include <string>
#include <vector>

#include "collection/DragonCardShelf.h"
#include "collection/NewDragonPresentationOverlay.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/widgets/ScrollRectEnsureVisible.h"

namespace Ticwork {
class AscensionCompletePlayerEvent;
class ClearContentPlayerEvent;
class CurrencyChangedEvent;
class ICurrencyManager;
class IDependencyContainer;
class IEconomy;
class IEventManager;
class IStage;
class IStaticDataManager;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class TicworkService;

class DragonCollectionView : public Engine::ComponentImpl<DragonCollectionView, Brasswick::UI::ViewBase>,
                             public IStageBoundView,
                             public IDragonCollectionSlots {
public:
    // Layout.
    Engine::Ref<Engine::LayoutGroup> ContentContainer;
    Engine::Ref<Brasswick::UI::ScrollRectEnsureVisible> ScrollRect;
    Engine::Ref<DragonCardShelf> DragonShelfGreen;
    Engine::Ref<DragonCardShelf> DragonShelfNest;
    Engine::Ref<DragonCardShelf> DragonShelfRoyal;
    Engine::Ref<DragonCardShelf> DragonShelfAvailable;
    Engine::Ref<DragonCardShelf> DragonShelfUnavailable;
    Engine::Ref<Brasswick::UI::LocalizedText> PurpleCenterHeader;
    Engine::Ref<Brasswick::UI::LocalizedText> PurpleLeftHeader;

    ENGINE_JSON_FIELDS(DragonCollectionView, Brasswick::UI::ViewBase, ContentContainer, ScrollRect, DragonShelfGreen,
                       DragonShelfNest, DragonShelfRoyal, DragonShelfAvailable, DragonShelfUnavailable,
                       PurpleCenterHeader, PurpleLeftHeader)

    // The card the last activation picked to centre on (the scroll view centres it); none when
    // there is no egg to hatch.
    Engine::RectTransform* lastCentred() const { return _lastCentred.Get(); }
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCollectionView>& fields);

    using ViewBase::Initialize;
    // The shelves rebuilt and filled for the stage, the subscriptions renewed,
    // the headers named after the content.
    void Initialize(std::shared_ptr<Ticwork::IStage> stage,
                    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) override;
    virtual void SetStage(std::shared_ptr<Ticwork::IStage> stage);
    // Centres the egg that can hatch now (the rarest, the first met among equals).
    void Activate() override;
    void OnDestroy() override;

    // The slot rows show the slot service's entries.
    void UpdateSlots() override;
    // Reject while a shelf has unsaved slot edits (after asking the player).
    Brasswick::UI::eRequestStatus SystemRequestingNavigation(const std::string& aRequestedDestination) override;
    // True while a shelf has unsaved slot edits (after asking the player).
    bool DoesConsumeBackRequest() override;

    // Green, nest, royal, available, unavailable (the ones the layout has).
    const std::vector<Engine::Ref<DragonCardShelf>>& Shelves() const { return mDragonCardShelves; }
    // The first card, shelves in order, whose object name contains the id.
    DragonCardViewItem* FindCardInShelves(const std::string& id) const;
    // Every shelf's cards, then the visibility, slots and card names.
    void PopulateDragons(bool useObjectPool);
    // Shows the shelf when it has cards and no other shelf is editing; in the
    // main content a slot shelf shows its slots instead of its header.
    void CheckEnableCardViewHeaderPair(DragonCardShelf& shelf, bool editActive);
    const std::shared_ptr<Ticwork::IStage>& stage() const { return _stage; }
    bool isEvent() const { return _isEvent; }

protected:
    virtual void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);
    virtual void OnAscensionCompleted(Ticwork::AscensionCompletePlayerEvent& event);
    virtual void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);

private:
    void OnClearContent(Ticwork::ClearContentPlayerEvent& event);
    void Cleanup();
    void Subscribe(bool subscribe);
    // The walk of the navigation vote and the back key: true when a shelf's
    // unsaved edits stopped it (the dialog is open).
    bool StopForUnsavedEdits();
    void OnShelfEditModeToggled(DragonCardShelf& shelf, bool editActive);
    void RefreshLayout();
    static Engine::Task<void> ShelfEditRoutine(Engine::Ref<DragonCollectionView> self, Engine::Ref<DragonCardShelf> shelf);
    bool IsEventContent() const;

    std::vector<Engine::Ref<DragonCardShelf>> mDragonCardShelves;
    std::shared_ptr<Ticwork::IStage> _stage;
    bool _isEvent = false;
    Engine::Ref<Brasswick::UI::ScrollRectEnsureVisible> _scrollRectEnsureVisible;
    Engine::Ref<Engine::RectTransform> _lastCentred;
    std::shared_ptr<Ticwork::IDependencyContainer> _container;
    std::shared_ptr<Ticwork::IEconomy> _economy;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IStaticDataManager> _staticDataManager;

protected:
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(DragonCollectionView, Brasswick::UI::ViewBase, IStageBoundView, IDragonCollectionSlots);

} // namespace Cindervale
