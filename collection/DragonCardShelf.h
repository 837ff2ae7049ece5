#pragma once
// One shelf of the collection screen: a title row, the shelf's dragon cards and,
// on the green and royal shelves, the slot row with its edit and auto buttons.
// In edit mode tapping a hatched card puts it into a free slot or takes it out
// of its slot; leaving edit mode by the edit button saves the slots through the
// slot service, the auto button (reading Cancel meanwhile) discards the edits.
// Outside edit mode the auto button arranges the slots by card level. Layout
// fields are set in the screen's template.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/AudioTypes.h"
#include "collection/DragonCardView.h"
#include "collection/DragonSlotView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "ui/widgets/LayoutTools.h"

namespace Brasswick::UI {
class UIService;
}
namespace Ticwork {
class ICharacterData;
class IEventManager;
class UpgradeCurrencyPlayerEvent;
namespace Cindervale {
class CindervaleAudioService;
class DragonSlotService;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {

class TicworkService;

class DragonCardShelf : public Engine::ComponentImpl<DragonCardShelf, Brasswick::Core::BaseBehaviour> {
public:
    static constexpr const char* OverlayOk = "OverlayOk";
    static constexpr const char* OverlayYesNo = "OverlayYesNo";

    // Raised when the shelf enters or leaves edit mode by its buttons or the
    // save-or-discard dialog.
    std::function<void(DragonCardShelf&, bool)> OnEditModeToggled;

    // Layout.
    Engine::Ref<Engine::GameObject> Header;
    Engine::Ref<DragonSlotView> SlotView;
    Engine::Ref<DragonCardView> CardView;
    Engine::Ref<Engine::Label> EditButtonText;
    Engine::Ref<Engine::Label> AutoButtonText;
    Engine::Ref<Brasswick::UI::LayoutGroupRefresher> LayoutRefresher;
    // The buttons that run ToggleEditMode and AutoPopulate.
    Engine::Ref<Engine::Button> EditButton;
    Engine::Ref<Engine::Button> AutoButton;

    ENGINE_JSON_BASE(DragonCardShelf, Header, SlotView, CardView, EditButtonText, AutoButtonText, LayoutRefresher,
                     EditButton, AutoButton)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonCardShelf>& fields);

    bool InEditMode() const { return mEditModeActive; }

    // Set up for the screen: the slot row, the buttons, the upgrade subscription
    // (each once) and the edit-mode labels.
    void Initialize();
    // The cards for the character records (the card list cleared first).
    void FillCards(const std::vector<std::shared_ptr<Ticwork::ICharacterData>>& characters, bool useObjectPool);
    // Cards without pooling, slots into the pool, and the upgrade subscription dropped.
    void Clear();

    // The buttons.
    void ToggleEditMode();
    void AutoPopulate();
    // The edits of this shelf's slots discarded and edit mode left.
    void CancelEdits();
    // Edit mode off, nothing saved or discarded.
    void ExitEditMode();

    void UpdateEditModeVisuals();
    // In edit mode each card shows whether it is in a slot or may be placed.
    void UpdateCardSelectedState();
    void CardViewItemSelected(DragonCardViewItem& card);
    void SlotSelected(DragonSlotViewItem& slot);
    // In edit mode, some slot of the shelf differs from its saved record.
    bool HasUnsavedChanges() const;
    // The save-or-discard dialog (none while a yes/no dialog is open).
    void UserDecideSaveCancel();

    void OnDestroy() override;

private:
    void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);
    void Unsubscribe();
    void ShowSlotsFull();
    void PlaySound(Ticwork::Cindervale::AudioTypes::eSFX sfx);
    Brasswick::UI::UIService* UI() const;

    bool mEditModeActive = false;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;

protected:
    std::shared_ptr<Ticwork::Cindervale::DragonSlotService> _slotService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    Engine::Ref<TicworkService> _ticworkService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> _audioService;
};
ENGINE_CLASS(DragonCardShelf, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
