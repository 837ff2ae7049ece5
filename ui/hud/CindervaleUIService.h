#pragma once
// The game's UI service: registers the game's screens under their names, names its own
// screens and dialogs, shows the three permanent HUD overlays, and gates which HUD elements
// may show (a set of UIObjectType flags the tutorial narrows and widens: each stage's
// tracker set names goals whose arrival replaces the set). It keeps the registries of the
// HUD element markers and of the reward flights' targets, and launches reward icons from a
// point on the screen to the counter that receives them. It starts the badges at every stage
// set-up and shuts them down when the content goes, and passes the content's timed-chest
// checks on to the navigation bar's chest badge. Main thread only.
#include "ui/core/NavigationService.h"
#include "ui/core/UIService.h"
#include "ui/hud/CurrencyCardColorData.h"
#include "ui/hud/DragonCardColorData.h"
#include "ui/hud/IRewardLauncher.h"
#include "ui/hud/ITimerTrunkBadge.h"
#include "ui/hud/UIObjectEnablerTrackerSetData.h"
#include "ui/hud/UIObjectType.h"

#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

#include <map>
#include <memory>
#include <optional>
#include <exception>
#include <string>
#include <vector>

namespace Ticwork {
class IDependencyContainer;
class IEventManager;
class IGoal;
class IStage;
class CreateGoalPlayerEvent;
} // namespace Ticwork

namespace Cindervale {
class CindervaleDatabaseService;
class LaunchAtTargetUIInstance;
class RewardData;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::Core {
class CameraService;
class IAssetBundleService;
class ObjectPoolService;
class RewardBaseData;
} // namespace Brasswick::Core

namespace Brasswick::UI {

class CindervaleUIService : public Engine::ComponentImpl<CindervaleUIService, UIService>,
                            public ::Cindervale::ITimerTrunkBadge,
                            public IRewardLauncher {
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
    std::shared_ptr<DragonCardColorData> DragonColorData;
    // Currency reward card colours by currency kind; none until the template sets them.
    std::shared_ptr<CurrencyCardColorData> CurrencyColorData;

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
    // The dialog of a failure the game cannot go on from: "OverlayOk" on the Boot layer, above
    // every screen (the boot screen included) and reached first by a tap. Its text is the
    // failure's own message in a development build, else `text`, with the designer record that
    // did not load named on a line under it (Core::DataLoadException). None, logged, when the
    // dialog cannot be shown.
    OverlayBase* ShowFailure(const std::string& title, const std::string& text, const std::exception& failure,
                             DismissCallback onDismissed);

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

    // Stage set-up, in this order when a stage's gameplay loads.
    // Takes the framework bus of the loaded content, follows goal creation, initialises every
    // registered badge and starts reading the tracker sets of the content's current stage
    // from the archive.
    void SetStage(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    // The stage's trackers become the tracked list, now or as soon as the archive has answered
    // (whatever the archive's speed, a stage load sees its own trackers); the safe-area frame
    // takes the level's tint.
    void SetStage(std::shared_ptr<Ticwork::IStage> stage);
    // The badges are shut down and the tracker sets forgotten (the content is going).
    void ClearContent();
    // The navigation bar's chest badge looks at the content's chest again (when the bar is open).
    void CheckTimerTrunk() override;
    // Every active goal of the current stage may set off its tracker.
    void CheckGoalUIActivators();
    void OnCreateGoal(Ticwork::CreateGoalPlayerEvent& createGoalPlayerEvent);
    // The first remaining tracker of the goal's static id fires (once per stage load).
    void CheckActivatorFromGoal(const std::shared_ptr<Ticwork::IGoal>& goal);
    // The trackers of the loaded stage that have not fired yet.
    const std::vector<UIObjectEnablerTrackerSetData::TrackerData>& TrackedEnablers() const { return _trackedEnablers; }
    bool HasStageTrackers(const std::string& stageId) const { return _stageTrackers.count(stageId) != 0; }

    // The loaded level's tint of that type (CindervaleLevelData::eTintableType), when the
    // level data is known.
    std::optional<Engine::Color> LevelTint(int tintableType) const;

    // Reward flights.
    using LaunchRecipient = LaunchAtTargetUIRecipient;
    void RegisterLaunchTargetRecipient(LaunchRecipient* recipient);
    void UnRegisterLaunchTargetRecipient(LaunchRecipient* recipient);
    // The latest registered target of the type; null (logged when the type has none) otherwise.
    LaunchRecipient* GetLaunchRecipient(LaunchRecipient::eTargetType targetType) const;
    LaunchRecipient* GetLaunchRecipientFromReward(const ::Cindervale::RewardData& rewardData) const;
    // Launches `instance` (or a pooled copy of `instanceTemplate`'s object when `instantiate`)
    // from a world point to the recipient; without a recipient the flight arrives at once.
    ::Cindervale::LaunchAtTargetUIInstance* SpawnLaunchAtTargetUI(LaunchRecipient* recipient,
                                                                  const Engine::Vector3& startLocation,
                                                                  const std::string& amountString,
                                                                  const std::string& sprite,
                                                                  ::Cindervale::LaunchAtTargetUIInstance* instanceTemplate,
                                                                  bool instantiate, bool destroyOnArrival, bool fromUI);
    // Flies the reward's icon (currency, dragon or nest template) from the transform to its
    // counter; the icon's reward item shows the record. The rewards dialog and the reward cards
    // reach it as their IRewardLauncher.
    void LaunchRewardToRecipient(Engine::Transform* fromTransform, const std::shared_ptr<Core::RewardBaseData>& reward,
                                 bool fromUI, bool useBasicTimeline) override;

    // Set on the template: the flying icons of the reward kinds.
    Engine::Ref<Engine::GameObject> DragonRewardLaunchTemplate;
    Engine::Ref<Engine::GameObject> CurrencyRewardLaunchTemplate;
    Engine::Ref<Engine::GameObject> AttractionRewardLaunchTemplate;

    // Collaborators (injected; tests set them).
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> databaseService;
    std::shared_ptr<Core::IAssetBundleService> assetBundleService;
    Engine::Ref<::Cindervale::TicworkService> ticworkService;
    Engine::Ref<Core::ObjectPoolService> objectPoolService;
    std::shared_ptr<Core::CameraService> cameraService;

    ENGINE_JSON_BASE(CindervaleUIService, DragonRewardLaunchTemplate, CurrencyRewardLaunchTemplate,
                     AttractionRewardLaunchTemplate, DragonColorData, CurrencyColorData)

protected:
    void AddToDictionary(ViewBase* newView) override;
    void NavigationRequestRejected(NavigationRequest& navigationRequest) override;
    void OverlayDismissed(OverlayBase& overlay) override;
    void OnTeardown() override;

private:
    void RemoveBusListeners();
    void ListenToMarkers(bool listen);
    void RemoveListeners();
    static Engine::Task<void> BuildEnablersDb(Engine::Ref<CindervaleUIService> self,
                                              std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer,
                                              int generation);
    // The tracked list from the stage's set (the set build has finished).
    void ApplyStageTrackers();
    void Launch(::Cindervale::LaunchAtTargetUIInstance& instance, LaunchRecipient* recipient,
                const Engine::Vector3& startLocation, const std::string& amountString, const std::string& sprite,
                bool destroyOnArrival, bool fromUI);

    Engine::Ref<UICanvas> _canvas;
    std::shared_ptr<NavigationService> _navigation;
    std::map<int32_t, std::vector<Engine::Ref<UIObjectEnabler>>> _uiObjectEnablers;
    std::map<int32_t, std::vector<Engine::Ref<LaunchRecipient>>> _launchRecipientMap;
    std::vector<UIObjectEnablerTrackerSetData::TrackerData> _trackedEnablers;
    std::map<std::string, std::shared_ptr<UIObjectEnablerTrackerSetData>> _stageTrackers;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IDependencyContainer> _dependencyContainer;
    // Each SetStage(container) starts a new build; an older build that answers late is ignored.
    int _buildGeneration = 0;
    bool _buildComplete = true;
    // The stage whose trackers wait for the build.
    std::optional<std::string> _pendingStageId;
    // Goals were checked while the trackers were not known yet: check again when they come.
    bool _goalCheckPending = false;
};
ENGINE_CLASS(CindervaleUIService, UIService, ::Cindervale::ITimerTrunkBadge, IRewardLauncher);

} // namespace Brasswick::UI
