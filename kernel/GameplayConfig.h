#pragma once
// The game's gameplay tuning asset "Config/GameplayConfig": camera, stage
// layout, day-flow delays, ascension and gacha timings, day gates and HUD
// limits. Replaced at start-up by the copy in the configuration archive when
// it has one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathJson.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ChoreographyEvent.h"
#include "kernel/LaunchTuningParams.h"
#include "kernel/ScheduledNotificationParams.h"

namespace Brasswick::Core {

class GameplayConfig : public Engine::DataAsset {
public:
    // Camera and input.
    float InputCameraDamping = 0.001f;
    float Camera2DZOffset = -100.0f;
    // The shot played when a dragon is upgraded.
    std::shared_ptr<ChoreographyEvent> UpgradeDragonCameraChoreo = std::make_shared<ChoreographyEvent>();
    // The stage camera's speed factor by its distance to the target.
    Engine::AnimationCurve CameraDecelerationCurve;
    float HeightOffPedestalForCamera = 3.51f;
    float DistanceFromCameraToEnableGameplayBreadcrums = 0.1f;
    float HardCurrencyCameraOffset = 2.0f;
    float HardCurrencyCameraMoveSpeed = 5.0f;
    float AscensionGachaIntroCameraMoveSpeed = 5.0f;
    Engine::Color NighttimeColor{0.118f, 0.094f, 0.22f, 1.0f};
    Engine::Color DaytimeColor{0.95f, 0.78f, 0.6f, 1.0f};

    // Stage layout and dragons.
    float VerticalDistanceBetweenAttractions = 3.65f;
    float VerticalOffsetOfAscensionDragons = 5.0f;
    float YHeightOffPedestalForHover = 3.0f;
    float YHeightOffPedestalForHoverAscension = 5.0f;
    float HeightOffPedestalForHatchSpawn = 400.0f;
    // How dragons fly, by kind of flight (an egg's drop needs its entry).
    std::vector<std::shared_ptr<::Cindervale::LaunchTuningParams>> FlightTuningParams;
    float EggDropLandingDelay = 0.35f;
    float DelayToFireDragonLandingOnEntrance = 1.75f;
    float DelayOnStartNestToPlayDragonEntry = 1.75f;
    float MinDragonVocalPitch = 0.5f;
    float MaxDragonVocalPitch = 1.5f;
    float AttractionModifierFeedbackDurationSec = 2.0f;
    double MinAttractionEarnDurationToShowFull = 500.0;
    float UpgradeDelayBetweenModifiers = 1.0f;

    // Day flow, ascension and gacha, in seconds.
    int32_t MaxNumAttractionsForIntro = 8;
    float DayStartTimeDelay = 0.0f;
    float DayStartChoreoCompleteInputDelay = 0.5f;
    float DayEndTimeDelay = 3.0f;
    float DragonLandingInputDelay = 3.0f;
    float TotalUpgradeChoreoDurationSeconds = 3.0f;
    float TimeToStartIntroSec = 0.35f;
    float TimeToStartMinigameSec = 3.0f;
    float AscensionDurationSec = 8.0f;
    float MinigameCompleteGachaDelaySec = 3.0f;
    float AscensionFadeToNightDuration = 1.0f;
    float DefaultBaseBitePower = 1000.0f;
    float DelayBeforeShowingHandSeconds = 1.5f;
    float AscensionPileYSpacing = 3.0f;
    float AscensionPileCapYSpacing = 1.0f;
    float AscensionXDistanceBetweenPiles = 12.0f;
    float AscensionYDistanceBetweenPiles = 2.0f;
    float DefaultHardCurrencyGachaBonus = 1.0f;
    float AscensionGachaEstablishingShotDuration = 0.75f;
    float ZurovGachaEntraceDelaySeconds = 2.0f;
    float ZurovRewardPositionY = 5.0f;

    // Day gates and limits.
    int32_t MinDayIndexForAdRewards = 6;
    int32_t MinDayIndexForTrades = 8;
    int32_t MinDayIndexForEvents = 6;
    int32_t MinDayForGameplayActionArrows = 2;
    int32_t MinDayIndexForShowNews = 4;
    int32_t MinDayIndexForShowCompensations = 4;
    int32_t MinDayForStoreTutorial = 4;
    int32_t MinDayForSpellbooks = 12;
    int32_t StageToBeginDownloadingAssetBundles = 5;
    int32_t EventExpirySeconds = 604800;
    int32_t EventComingSoonSeconds = 259200;
    int32_t MaxNumRewardButtonsToShow = 2;
    int32_t MaxNumActiveEventButtonsToShow = 2;
    int32_t MaxNumComingSoonButtonsToShow = 2;
    int32_t MaxNumVisiblePromos = 3;
    float CardStoreRefreshdurationSeconds = 7200.0f;
    double MinMinutesOfflineForWelcomeBack = 2.0;
    std::vector<std::string> LeaderBoardNamesPool;
    std::string MetadataTestConfigName = "metadata";
    // The scheduled local notifications, keyed by ScheduledNotificationParams::Name of their kind.
    std::map<std::string, Cindervale::ScheduledNotificationParams> NotificationParams;
    // The entry of the kind; null when the asset has none.
    const Cindervale::ScheduledNotificationParams* NotificationParamsFor(
        Cindervale::ScheduledNotificationParams::eType type) const;

    // Kept in the asset format; nothing reads them.
    float ValhallaPanCameraMoveSpeed = 4.5f;
    float DayStartCameraVerticalOffsetFromZurov = -3.0f;
    int32_t NumBundledDragons = 28;
    float AscensionButtonPressedChoreographyDuration = 3.0f;
    int32_t MaxNumDragonSlots = 6;
    std::string NISActivationTestConfigName = "nis_activation";
    std::string PromoActivationTestConfigName = "promo_activation";

    // While the game runs, the configuration service's asset (the container's
    // error when the service is not bound); null when no container exists.
    static std::shared_ptr<const GameplayConfig> Instance();
    // The first flight tuning of that kind; null (logged) when the list has none.
    std::shared_ptr<const ::Cindervale::LaunchTuningParams> GetFlightParams(
        ::Cindervale::LaunchFlightType flightType) const;

    ENGINE_JSON_BASE(GameplayConfig, InputCameraDamping, Camera2DZOffset, UpgradeDragonCameraChoreo,
                     CameraDecelerationCurve, NighttimeColor, DaytimeColor, HeightOffPedestalForCamera,
                     DistanceFromCameraToEnableGameplayBreadcrums, HardCurrencyCameraOffset, HardCurrencyCameraMoveSpeed,
                     AscensionGachaIntroCameraMoveSpeed, VerticalDistanceBetweenAttractions,
                     VerticalOffsetOfAscensionDragons, YHeightOffPedestalForHover, YHeightOffPedestalForHoverAscension,
                     HeightOffPedestalForHatchSpawn, FlightTuningParams, EggDropLandingDelay,
                     DelayToFireDragonLandingOnEntrance,
                     DelayOnStartNestToPlayDragonEntry, MinDragonVocalPitch, MaxDragonVocalPitch,
                     AttractionModifierFeedbackDurationSec, MinAttractionEarnDurationToShowFull,
                     UpgradeDelayBetweenModifiers, MaxNumAttractionsForIntro, DayStartTimeDelay,
                     DayStartChoreoCompleteInputDelay, DayEndTimeDelay, DragonLandingInputDelay,
                     TotalUpgradeChoreoDurationSeconds, TimeToStartIntroSec, TimeToStartMinigameSec,
                     AscensionDurationSec, MinigameCompleteGachaDelaySec, AscensionFadeToNightDuration,
                     DefaultBaseBitePower, DelayBeforeShowingHandSeconds, AscensionPileYSpacing, AscensionPileCapYSpacing,
                     AscensionXDistanceBetweenPiles, AscensionYDistanceBetweenPiles, DefaultHardCurrencyGachaBonus,
                     AscensionGachaEstablishingShotDuration, ZurovGachaEntraceDelaySeconds, ZurovRewardPositionY,
                     MinDayIndexForAdRewards, MinDayIndexForTrades, MinDayIndexForEvents, MinDayForGameplayActionArrows,
                     MinDayIndexForShowNews, MinDayIndexForShowCompensations, MinDayForStoreTutorial,
                     MinDayForSpellbooks, StageToBeginDownloadingAssetBundles, EventExpirySeconds,
                     EventComingSoonSeconds, MaxNumRewardButtonsToShow, MaxNumActiveEventButtonsToShow,
                     MaxNumComingSoonButtonsToShow, MaxNumVisiblePromos, CardStoreRefreshdurationSeconds,
                     MinMinutesOfflineForWelcomeBack, LeaderBoardNamesPool, MetadataTestConfigName, NotificationParams,
                     ValhallaPanCameraMoveSpeed, DayStartCameraVerticalOffsetFromZurov, NumBundledDragons,
                     AscensionButtonPressedChoreographyDuration, MaxNumDragonSlots, NISActivationTestConfigName,
                     PromoActivationTestConfigName)
};
ENGINE_CLASS(GameplayConfig);

} // namespace Brasswick::Core
