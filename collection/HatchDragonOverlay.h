#pragma once
// The dialog of an egg (a dragon whose card is obtained but still at level 0):
// it shows the egg's card with a hatch button that works only when the card can
// be upgraded, a store button for when it cannot, and a button that buys the
// egg's nest when the nest is not bought yet. Hatching opens the new-dragon
// presentation (the legendary one for a legendary card) with this dialog's card
// and stage dragon, and closes this dialog. Layout fields are set in the template.
#include <memory>
#include <string>

#include "collection/DragonCardDetailView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionInstance.h"
#include "stage/DragonCollaborators.h"
#include "ui/hud/NavigationBars.h"

namespace Brasswick::UI {
class UIService;
}

namespace Cindervale {

class CindervaleGameplayService;

class HatchDragonOverlay : public Engine::ComponentImpl<HatchDragonOverlay, DragonCardDetailView>,
                           public IDragonHatchOverlay {
public:
    static constexpr const char* OverlayNewDragonPresentation = "OverlayNewDragonPresentation";
    static constexpr const char* OverlayLegendaryDragonPresentation = "OverlayLegendaryDragonPresentation";

    // Allow the store button when hatching is not possible.
    bool ShowStoreButton = false;

    // Layout.
    Engine::Ref<Engine::GameObject> NotEnoughCurrencyObject;
    Engine::Ref<Engine::Button> HatchButton;
    Engine::Ref<Engine::Button> StoreButton;
    Engine::Ref<Engine::Button> OpenAttractionButton;
    Engine::Ref<Brasswick::UI::CurrencyListViewItem> OpenAttractionCost;

    // The stage's nest of the dragon, when the active level is the stage and has it.
    Engine::Ref<AttractionInstance> attractionInstance;

    ENGINE_JSON_FIELDS(HatchDragonOverlay, DragonCardDetailView, ShowStoreButton, NotEnoughCurrencyObject, HatchButton,
                       StoreButton, OpenAttractionButton, OpenAttractionCost)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<HatchDragonOverlay>& fields);

    void Initialize() override;
    using DragonCardDetailView::Initialize;
    // The card shows (portrait even for an egg, no event following); the hatch,
    // store and nest controls follow what the card and its nest allow.
    void InitializeTicwork() override;

    // The buttons.
    void HatchEgg();
    void StoreSelected();
    void OpenAttraction();

    // Whether the card can be upgraded (hatched) now, as set up.
    bool canHatch() const { return _canHatch; }

    // As a tapped stage egg opens it.
    void SetDragonInstance(::Cindervale::DragonInstance* dragon) override;
    void SetDetails(std::shared_ptr<::Cindervale::DragonData> dragonData,
                    std::shared_ptr<Ticwork::ICharacterData> character) override;
    // Hatches now; the flag is the presentation's (upgrade the card first).
    void HatchEgg(bool performUpgrade) override;

private:
    AttractionInstance* FindAttractionInstance() const;
    void SetPurchaseRow();

    bool _canHatch = false;

protected:
    Engine::Ref<CindervaleGameplayService> _gameplayService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
};
ENGINE_CLASS(HatchDragonOverlay, DragonCardDetailView, IDragonHatchOverlay);

} // namespace Cindervale
