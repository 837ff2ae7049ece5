#pragma once
// The deal buttons of the gameplay screen: one per active deal the screen
// lists (the screen picks and orders them), each with the deal's button
// text, its first reward's icon and its time left (refreshed every 500 ms on
// the framework clock; none for a one-time deal). A tap opens the deal's
// dialog, "OverlayPromoDealEvent" in a live event's world, else
// "OverlayPromoDeal". Layout fields are set in the templates.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/InjectAttribute.h"
#include "stage/HudGameplayView.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"

namespace Brasswick::UI {
class OverlayBase;
class UIService;
} // namespace Brasswick::UI
namespace Cindervale {
class CindervaleImageService;
class TicworkService;
} // namespace Cindervale

namespace Ticwork::Cindervale {

class PromoDeal;
class PromoDealTimer;

class PromoDealListViewItem
    : public Engine::ComponentImpl<PromoDealListViewItem, Brasswick::UI::ComponentListItem> {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<PromoDealListViewItem>& fields);

    // Opens the deal's dialog.
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::Label> Text;
    Engine::Ref<Engine::Label> TimeText;
    Engine::Ref<Engine::Image> RewardImage;

    // The list object as a deal; null for anything else.
    std::shared_ptr<PromoDeal> Deal() const;

    void Initialize() override;
    void ClearItem() override;
    void OnDestroy() override;
    // The dialog of the item's deal, or null when it cannot be shown.
    Brasswick::UI::OverlayBase* ShowPromoOverlay();

    ENGINE_JSON_FIELDS(PromoDealListViewItem, Brasswick::UI::ComponentListItem, Button, Text, TimeText, RewardImage)

private:
    void OnButton() { ShowPromoOverlay(); }
    void RefreshTimeText();

    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<PromoDealTimer> _timer;
};
ENGINE_CLASS(PromoDealListViewItem);

// The list the gameplay screen fills with its deals (its `_promoDealList`).
class PromoDealListView
    : public Engine::ComponentImpl<PromoDealListView, Brasswick::UI::ComponentList<PromoDealListViewItem>>,
      public ::Cindervale::IGameplayButtonList {
public:
    void FillButtons(const std::vector<Brasswick::UI::ListObject>& entries) override { FillList(entries, true, true); }
    void ClearButtons() override { ClearList(true); }

    ENGINE_JSON_BASE(PromoDealListView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(PromoDealListView, ::Cindervale::IGameplayButtonList);

} // namespace Ticwork::Cindervale
