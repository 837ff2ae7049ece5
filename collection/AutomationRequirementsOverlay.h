#pragma once
// The dialog a nest's automation button opens: the card of the dragon whose level the nest
// needs, the requirement line, the automation cost against the game currency, and one action
// button (automate when the nest can be, upgrade the card when its level is short). It follows
// every currency change while it is open. Layout fields are set in the template, with
// CheckAutomation on.
#include <memory>

#include "collection/DragonCardDetailView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "stage/IAutomationRequirementsDialog.h"

namespace Ticwork {
class CurrencyChangedEvent;
class IEventManager;
} // namespace Ticwork

namespace Cindervale {

class AutomationRequirementsOverlay
    : public Engine::ComponentImpl<AutomationRequirementsOverlay, DragonCardDetailView>,
      public IAutomationRequirementsDialog {
public:
    ENGINE_JSON_FIELDS(AutomationRequirementsOverlay, DragonCardDetailView)

    void ShowRequirements(std::shared_ptr<Ticwork::IGeneratorEntity> nest, std::shared_ptr<DragonData> dragon,
                          std::shared_ptr<Ticwork::ICharacterData> character) override;
    void InitializeTicwork() override;
    void Activate() override;
    void DismissSelected() override;
    void OnDestroy() override;

private:
    void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    void Unsubscribe();

    std::shared_ptr<Ticwork::IEventManager> _eventManager;
};
ENGINE_CLASS(AutomationRequirementsOverlay, DragonCardDetailView, IAutomationRequirementsDialog);

} // namespace Cindervale
