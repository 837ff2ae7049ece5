#pragma once
// The game's UI service: registers the game's screens under their names, names its own
// screens and dialogs, shows the three permanent HUD overlays, and gates which HUD elements
// may show (a set of UIObjectType flags the tutorial narrows and widens); it keeps the
// registry of the HUD element markers. Main thread only.
#include "ui/core/NavigationService.h"
#include "ui/core/UIService.h"
#include "ui/hud/DragonCardColorMap.h"
#include "ui/hud/UIObjectType.h"

#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brasswick::UI {

class CindervaleUIService : public Engine::ComponentImpl<CindervaleUIService, UIService> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CindervaleUIService>& fields);

    enum class eViewTypes {
        None = -1,
        AttractionCollection,
        DragonCollection,
        AscensionView,
        AscensionRewardView,
        SeasonSpellbookView,
        NumViewTypes
    };
#define CINDERVALE_OVERLAY_TYPES(X)                                                                                   \
    X(OverlayWelcomeBack) X(OverlayDragonCardDetails) X(OverlayAutomationRequirements) X(OverlayNewDragon)            \
    X(OverlayScrim) X(OverlayDebug) X(OverlayModelPreview) X(OverlayDayStart) X(OverlayHatchDragon) X(OverlayNews)    \
    X(OverlayPromoDeal) X(OverlayPromoDealEvent) X(OverlayAscensionRewards) X(OverlayDisableUIInput)                  \
    X(OverlayAttractionCardDetails) X(OverlayBeginAscension) X(OverlayGachaComplete) X(OverlayNewDayStart)            \
    X(OverlayFullScreenTransparentButton) X(OverlayPurchaseTrunk) X(OverlayUpgradeScrim) X(OverlayEventRewards)      \
    X(OverlayEventDescription) X(OverlayFTUE_UpgradedGoldToAutomate) X(OverlayFTUE_EpicGreenToMoreGems)               \
    X(OverlayFTUE_FreeChestEvery4Hours) X(OverlayFTUE_HeartsToMoreGold) X(OverlayFTUE_NIS_03_Animated)                \
    X(OverlayFTUE_PotionsCardsToUpgradeDragons) X(OverlayFTUE_PotionsToUpgradeEarnMoreGold)                           \
    X(OverlayFTUE_PotionsToUpgradeToAutomate) X(OverlayFTUE_UpgradeDragonsToAutomate) X(OverlayFTUE_WatchAdsEarnPotions) \
    X(OverlayFTUENewGoal) X(OverlayEventComplete) X(OverlayGoalDetails) X(OverlayNewDragonPresentation)               \
    X(OverlayPurchaseCard) X(OverlayMissingResources) X(OverlayFade) X(OverlayNISText) X(OverlayLoadingProgressBar)  \
    X(OverlayNISContinueButton) X(OverlayCompensation) X(OverlayAdFailed) X(OverlayScrimNoBG)                         \
    X(OverlayDragonCardDetails_Event) X(OverlayFTUEEventCurrencyOverlay) X(OverlayLegendaryDragonPresentation)        \
    X(OverlaySeasonSpellBookFinish) X(OverlayLeaderBoardRewards) X(OverlayLeaderBoardEventRewards) X(OverlayAutomate) \
    X(OverlayFTUEGold) X(OverlayDarkenedBG) X(OverlayFTUEGems) X(OverlayFTUEGoldCoinsUpgrade)
#define CINDERVALE_OVERLAY_ENUM(name) name,
    // Each name is also its template's file name under "Prefabs/UI/Overlays/".
    enum class eOverlayTypes { None = -1, CINDERVALE_OVERLAY_TYPES(CINDERVALE_OVERLAY_ENUM) };
#undef CINDERVALE_OVERLAY_ENUM

    static std::string Name(eViewTypes view);
    static std::string Name(eOverlayTypes overlay);

    // The HUD elements that may show; All after construction.
    int32_t ActivelyEnabledObjects = UIObjectType::All;
    // Card and egg colours; none until the service's template or the game sets them.
    std::shared_ptr<DragonCardColorMap> DragonCardColors;

    using UIService::ActivateView;
    using UIService::DismissOverlay;
    using UIService::GetOverlay;
    using UIService::GetView;
    using UIService::IsViewActive;
    using UIService::ShowOverlay;
    ViewBase* GetView(eViewTypes viewType) const { return GetView(Name(viewType)); }
    void ActivateView(eViewTypes viewType) { ActivateView(Name(viewType)); }
    // The active screen is one of the game's own and it is `viewType`.
    bool IsViewActive(eViewTypes viewType) const;
    OverlayBase* ShowOverlay(eOverlayTypes overlayType, std::string_view title = {}, std::string_view description = {},
                             DismissCallback onDismissed = {}, bool isPermanent = false, bool forceCreateNew = false,
                             UILayer::eUILayer uiLayer = UILayer::eUILayer::Overlay) {
        return ShowOverlay(Name(overlayType), title, description, std::move(onDismissed), isPermanent, forceCreateNew,
                           uiLayer);
    }
    OverlayBase* GetOverlay(eOverlayTypes overlayType) const { return GetOverlay(Name(overlayType)); }
    void DismissOverlay(eOverlayTypes overlayType) { DismissOverlay(Name(overlayType)); }

    Engine::Task<void> Initialize() override;
    void Cleanup() override;
    void Reset() override;
    // OverlaySafeArea, OverlayFreemiumBar and OverlayNavigation, permanent, then ordered.
    void LoadPermanentOverlays() override;
    // Subscribes the marker registry to the bus (never twice).
    void RegisterListeners();

    // HUD gating.
    // Replaces the set and broadcasts "UIEnabledObjectsChanged".
    void CheckEnableUIObjects(int32_t objectFlags);
    // Shares a bit with the set, or the set is exactly None.
    bool CanEnableObject(int32_t objectType) const;
    void EnableUIObject(int32_t objectType) { ActivelyEnabledObjects |= objectType; }
    void DisableUIObject(int32_t objectType) { ActivelyEnabledObjects &= ~objectType; }

    // Markers.
    void RegisterUIObjectEnabler(UIObjectEnabler* enabler);
    void UnRegisterUIObjectEnabler(UIObjectEnabler* enabler);
    // The live markers of exactly that kind; null when there are none.
    const std::vector<Engine::Ref<UIObjectEnabler>>* GetUIObject(UIObjectType::eType objectType) const;

    // Switches the camera of the scene object "AnimatedDragonCamera" (when there is one).
    static void EnableDragonCamera(bool enable);

    ENGINE_JSON_BASE(CindervaleUIService)

protected:
    void AddToDictionary(ViewBase* newView) override;
    void OverlayDismissed(OverlayBase& overlay) override;
    void OnTeardown() override;

private:
    void RemoveBusListeners();
    void ListenToMarkers(bool listen);

    Engine::Ref<UICanvas> _canvas;
    std::shared_ptr<NavigationService> _navigation;
    std::map<int32_t, std::vector<Engine::Ref<UIObjectEnabler>>> _uiObjectEnablers;
};
ENGINE_COMPONENT(CindervaleUIService);
ENGINE_CLASS(CindervaleUIService, UIService);

} // namespace Brasswick::UI
