#pragma once
// The base of the card-details dialogs (the details, hatch, new-dragon and
// automation-requirements overlays): it shows one card in its details item,
// lets the player upgrade it through the store service and, in its
// automation variant, shows the dragon level the dragon's nest needs before
// it can be automated, with the nest's automation cost against the game
// currency. Layout fields are set in the templates.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "collection/DragonCardView.h"
#include "collection/RequirementListView.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/NavigationBars.h"
#include "ui/widgets/TicworkNumbers.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine
namespace Brasswick::Services {
class CindervaleStoreService;
}
namespace Ticwork {
class ICurrencyManager;
class IGeneratorEntity;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Cindervale {

class TicworkService;
class CindervaleDatabaseService;

class DragonCardDetailView : public Engine::ComponentImpl<DragonCardDetailView, Brasswick::UI::OverlayBase> {
public:
    // Set by the opener.
    Engine::Ref<::Cindervale::DragonInstance> DragonInstance;
    // The dragon's nest; found from the pair map when not set.
    std::shared_ptr<Ticwork::IGeneratorEntity> Attraction;
    // The action button's handler; cleared when it has nothing to do.
    std::function<void()> handleButtonClicked;

    // Layout.
    Engine::Ref<DragonCardViewItem> DetailsItem;
    Engine::Ref<Engine::Label> RequirementsText;
    Engine::Ref<Engine::Button> SelectedButton;
    Engine::Ref<Engine::Label> ButtonText;
    bool CheckAutomation = false;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> AutomationCostView;
    Engine::Ref<Engine::Transform> ParticleParent;
    Engine::Ref<Engine::GameObject> UpgradeAvailableObject;
    Engine::Ref<Engine::GameObject> UpgradeUnavailableObject;
    Engine::Ref<Brasswick::UI::TicworkFillableBar> CostRequirementFillableBar;
    // Tinted by whether the game currency covers the nest's automation cost.
    UpgradeableImageColorPair UpgradeableImage;

    ENGINE_JSON_FIELDS(DragonCardDetailView, Brasswick::UI::OverlayBase, DetailsItem, RequirementsText, SelectedButton,
                       ButtonText, CheckAutomation, AutomationCostView, ParticleParent, UpgradeAvailableObject,
                       UpgradeUnavailableObject, CostRequirementFillableBar, UpgradeableImage)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardDetailView>& fields);

    // After the opener filled DetailsItem: the card shows, the upgrade button
    // upgrades it, and with CheckAutomation the requirement shows.
    virtual void InitializeTicwork();
    void UpdateView() override;
    void DismissSelected() override;

    void OnUpgradeSelected(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card);
    void OnAutomateSelected();
    // The details of the card (to upgrade it), then this dialog goes.
    void ShowDetails();
    void UpdateGameCurrencyRequirements();
    void SetUpgradeableRequirements();

    // The action of the button as SetUpgradeableRequirements chose it.
    enum class eAction { None, Automate, ShowDetails };
    eAction buttonAction() const { return _buttonAction; }
    bool blocked() const { return _blocked; }

private:
    std::shared_ptr<Ticwork::IGeneratorEntity> FindAttraction() const;
    void SetButton(eAction action, bool interactable);

    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    bool _upgradeRegistered = false;
    bool _blocked = false;
    eAction _buttonAction = eAction::None;

protected:
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Brasswick::Services::CindervaleStoreService> _storeService;
};
ENGINE_CLASS(DragonCardDetailView, Brasswick::UI::OverlayBase);

} // namespace Cindervale
