#pragma once
// Small steps the hatch dialog and the new-dragon presentation share.
#include <memory>

#include "collection/DragonCardView.h"
#include "economy/ICharacter.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/ListObject.h"

namespace Cindervale::HatchOverlaySupport {

inline void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}


// The card item shows the dragon and its character record.
inline void FillDetails(DragonCardViewItem* item, std::shared_ptr<DragonData> dragonData,
                        std::shared_ptr<Ticwork::ICharacterData> character) {
    if (item == nullptr) return;
    item->SetListObject(Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(std::move(character)));
    item->DragonData = std::move(dragonData);
}

// The store screen, then the dialog goes.
inline void OpenStore(Brasswick::UI::OverlayBase& overlay, Brasswick::UI::UIService* ui) {
    if (ui != nullptr) ui->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Store);
    overlay.DismissSelected();
}

} // namespace Cindervale::HatchOverlaySupport
