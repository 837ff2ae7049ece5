#pragma once
// The nest collection screen ("AttractionCollection"): every nest of the
// content as a card, in three sections: the current stage's nests, the nests
// whose cards are available but that are not on this stage, and the nests
// whose cards are not available yet. A section without cards hides its
// header and list. The main object sets the screen up again at each stage
// set; an ascension or a content clear empties it until then. Tapping an
// available card opens its details dialog. Layout fields are set in the
// screen's template.
#include <memory>
#include <vector>

#include "collection/AttractionListViewItemUI.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/LayoutTools.h"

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
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;

// One section's cards.
class AttractionListView
    : public Engine::ComponentImpl<AttractionListView, Brasswick::UI::ComponentList<AttractionListViewItemBase>> {
public:
    Engine::Ref<Brasswick::UI::LayoutGroupRefresher> LayoutRefresher;

    ENGINE_JSON_BASE(AttractionListView, ListItemTemplate, ListParent, ObjectPoolParent, LayoutRefresher)

    // Every card cleaned up, then back into the pool.
    void Cleanup();
    // A card with a stage nest is named "AttractionCardItem_<generator entity id>".
    void RenameCards();

protected:
    void OnListFilled() override;
};
ENGINE_CLASS(AttractionListView);

class AttractionCollectionView : public Engine::ComponentImpl<AttractionCollectionView, Brasswick::UI::ViewBase>,
                                 public IStageBoundView {
public:
    static constexpr const char* kCardNamePrefix = "AttractionCardItem_";

    Engine::Ref<Engine::LayoutGroup> ContentContainer;
    Engine::Ref<Engine::GameObject> ActiveHeader;
    Engine::Ref<AttractionListView> ActiveAttractions;
    Engine::Ref<Engine::GameObject> UnLockedHeader;
    Engine::Ref<AttractionListView> UnLockedAttractions;
    Engine::Ref<Engine::GameObject> LockedHeader;
    Engine::Ref<AttractionListView> LockedAttractions;

    ENGINE_JSON_FIELDS(AttractionCollectionView, Brasswick::UI::ViewBase, ContentContainer, ActiveHeader,
                       ActiveAttractions, UnLockedHeader, UnLockedAttractions, LockedHeader, LockedAttractions)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionCollectionView>& fields);

    void Initialize() override;
    void Initialize(std::shared_ptr<Ticwork::IStage> stage,
                    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) override;
    virtual void SetStage(std::shared_ptr<Ticwork::IStage> stage);
    void Activate() override;
    void UpdateView() override;
    void OnDestroy() override;

    // Active, unlocked, locked.
    const std::vector<Engine::Ref<AttractionListView>>& attractionLists() const { return _attractionLists; }

protected:
    virtual void OnAscensionComplete(Ticwork::AscensionCompletePlayerEvent& event);
    virtual void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);

private:
    void OnClearContent(Ticwork::ClearContentPlayerEvent& event);
    void Subscribe(bool subscribe);
    void PopulateAttractions();
    void CleanUp();
    void RefreshLayout();

    std::vector<Engine::Ref<AttractionListView>> _attractionLists;
    std::shared_ptr<Ticwork::IDependencyContainer> _container;
    std::shared_ptr<Ticwork::IStage> _stage;
    std::shared_ptr<Ticwork::IEconomy> _economy;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IStaticDataManager> _staticDataManager;

protected:
    std::shared_ptr<CindervaleDatabaseService> databaseService;
};
ENGINE_CLASS(AttractionCollectionView, Brasswick::UI::ViewBase, IStageBoundView);

} // namespace Cindervale
