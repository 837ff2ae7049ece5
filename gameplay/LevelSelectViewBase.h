#pragma once
// The arcade template's level-select screen ("Levels"): a snapping row of
// level cards (name and picture) from the database's level table in display
// order, the price of a locked level with a buy button that unlocks it for
// points (the preference total TotalScore), the best score of an open one,
// the coin count, play and back. Rebuilt at every activation; the selected
// card survives between activations.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ObjectInstanceData.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/HorizontalScrollSnap.h"
#include "ui/widgets/NumericText.h"

namespace Brasswick::Core {
class DatabaseService;
class GameplayService;
class IArcadeStoreProducts;
class UserService;
class DiscStorageService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core

namespace Brasswick::UI {
class NavigationService;
class UIService;
} // namespace Brasswick::UI

namespace Brasswick::Core::Gameplay {

// One level card: its name and its picture from "Sprites/LevelImages/".
class LevelSelectListItemBase : public Engine::ComponentImpl<LevelSelectListItemBase, UI::ComponentListItem> {
public:
    static constexpr const char* LevelImagesFolder = "Sprites/LevelImages/";

    Engine::Ref<Engine::Label> LevelName;
    Engine::Ref<Engine::Image> LevelImage;

    void Initialize() override;
    std::shared_ptr<Objects::LevelBaseData> Level() const { return ListObject().Shared<Objects::LevelBaseData>(); }

    ENGINE_JSON_FIELDS(LevelSelectListItemBase, UI::ComponentListItem, LevelName, LevelImage)
};
ENGINE_CLASS(LevelSelectListItemBase);

class LevelSelectListBase : public Engine::ComponentImpl<LevelSelectListBase, UI::ComponentList<LevelSelectListItemBase>> {
public:
    ENGINE_JSON_BASE(LevelSelectListBase, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(LevelSelectListBase);

class LevelSelectViewBase : public Engine::ComponentImpl<LevelSelectViewBase, UI::ViewBase> {
public:
    Engine::Ref<LevelSelectListBase> LevelList;
    Engine::Ref<UI::HorizontalScrollSnap> ScrollingList;
    Engine::Ref<Engine::Label> PurchaseCost;
    Engine::Ref<UI::NumericText> CoinCount;
    Engine::Ref<UI::NumericText> PreviousBestScore;
    Engine::Ref<Engine::GameObject> PurchaseUI;
    Engine::Ref<Engine::GameObject> LevelStatsUI;
    // The screen's buttons, wired by Initialize.
    Engine::Ref<Engine::Button> PlayButton;
    Engine::Ref<Engine::Button> BackButton;
    Engine::Ref<Engine::Button> PurchaseButton;

    void Initialize() override;
    void Activate() override;

    // The level at the selected index; null outside the list.
    std::shared_ptr<Objects::LevelBaseData> SelectedLevel() const;
    // No selected level, or one the user does not own.
    bool SelectedLevelIsLocked() const;
    const std::vector<std::shared_ptr<Objects::LevelBaseData>>& Levels() const { return levels; }
    int SelectedIndex() const { return selectedIndex; }

    void LevelSelected(int index);
    Engine::Task<void> GoToGameplay();
    void BackPressed();
    // Unlocks the selected level for its price in points, saving the user record
    // and the reduced points at once; `force` skips the price, in development builds only.
    void PurchaseSelected(bool force);

    static void DeclareInjectedFields(InjectedFields<LevelSelectViewBase>& fields);

    ENGINE_JSON_FIELDS(LevelSelectViewBase, UI::ViewBase, LevelList, ScrollingList, PurchaseCost, CoinCount,
                       PreviousBestScore, PurchaseUI, LevelStatsUI, PlayButton, BackButton, PurchaseButton)

protected:
    void RefreshCoinCount();

    std::vector<std::shared_ptr<Objects::LevelBaseData>> levels;
    int selectedIndex = 0;

    std::shared_ptr<DatabaseService> databaseService;
    Engine::Ref<GameplayService> gameplayService;
    std::shared_ptr<UI::NavigationService> navigationService;
    std::shared_ptr<IArcadeStoreProducts> storeService;
    std::shared_ptr<UserService> userService;
    std::shared_ptr<DiscStorageService> discStorageService;
    Engine::Ref<UI::UIService> uiService;
    std::shared_ptr<Rendering::RenderingService> renderingService;
};
ENGINE_CLASS(LevelSelectViewBase, UI::ViewBase);

} // namespace Brasswick::Core::Gameplay
