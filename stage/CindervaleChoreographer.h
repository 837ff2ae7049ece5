#pragma once
// The game's level runner. It recognises the level a phase of the day loaded
// (the day's stage, the ascension mini-game or the gacha level), points the
// stage camera at a physics-driven camera target that swipes scroll up and
// down and that slides on after the finger lifts, turns a tap into a bite in
// the mini-game, and offers focus, day and night and sky operations.
//
// It also runs the short sequences with which the stage answers the economy:
// dragons fly onto their pedestals from a queue of requests (every ready
// request starts in the frame it is ready, the newest first), an upgraded
// dragon or nest is brought into view and lifted above a scrim, a bought or
// automated nest is focused, and at the gacha level the camera opens on the
// highest dragon and pans from one gem-bonus dragon to the next.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/Task.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/PhysicsParticle.h"
#include "stage/AscensionChoreography.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/DragonCollaborators.h"
#include "stage/IDayPhaseLevels.h"
#include "stage/IStageChoreography.h"
#include "kernel/LaunchTuningParams.h"
#include "stage/PendingDragonChoreography.h"
#include "stage/StageInstanceParams.h"

namespace Engine {
class Canvas;
}
namespace Ticwork {
class CurrencyObtainedEvent;
class ICurrency;
class IEventManager;
class IStaticDataManager;
} // namespace Ticwork
namespace Ticwork::Cindervale {
class CindervaleAudioService;
}
namespace Brasswick::Core {
class GestureSwipe;
class UserService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AttractionInstance;
class CindervaleDatabaseService;
class DragonInstance;
class StageInstance;
class TicworkService;

class CindervaleChoreographer
    : public Engine::ComponentImpl<CindervaleChoreographer, Brasswick::Core::GameplayChoreographerBase>,
      public IStageChoreography,
      public ICutsceneChoreography,
      public IAscensionChoreography,
      public IDragonUpgradeChoreography {
public:
    static constexpr const char* kDragonLandingCountdownPrefix = "Dragon Landing Input Delay ";
    static constexpr const char* kAttractionUpgradeCountdown = "Attraction Upgrade Countdown";
    static constexpr const char* kMissingCameraError = "Unable to find gameplay camera";
    static constexpr const char* kMissingPedestalError = "Unable to find pedestal for hatching dragon ";

    // The screens on which the world takes input.
    static const std::vector<std::string>& GameplayViewTypes();

    // Template-set.
    Engine::Ref<::Cindervale::CindervaleGameplayCamera> CindervaleGameplayCamera;
    Engine::Ref<::Cindervale::CindervaleGameplayCamera> CinematicGameplayCamera;
    Engine::Ref<Brasswick::Core::Physics::PhysicsParticle> CameraTargetObject;
    Engine::Ref<Engine::GameObject> UpgradeOverlay;
    bool AllowScrollInspector = true;
    // The flight tunings the dragons fly by, by kind of flight.
    // The one level record of every phase, made by CreateInstanceParams.
    std::shared_ptr<AscensionInstanceParams> AscensionInitParams;

    // Level runner.
    void Initialize() override;
    std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> CreateInstanceParams() override;
    Engine::Task<void> BeginChoreography(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> params) override;
    void EndChoreography(bool showMainMenu) override;
    Engine::Task<void> SpawnLevel(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> params) override;
    void UpdateChoreographer() override;
    void LateUpdateChoreographer() override;
    void UpdateInput() override;
    void ActivateCamera(Brasswick::Core::CameraService::eCameraType cameraType) override;
    void ResetCinematicCameraToGameplayCamera() override;
    void ShowMainMenu() override;

    // Input.
    bool AllowScroll() const { return AllowScrollInspector; }
    void SetAllowScroll(bool allow) override;
    bool AllowGameplayButtons() const override { return !cameraInMotion; }
    void UpdateSwipe(Brasswick::Core::GestureSwipe& swipe, bool swipeActive);
    void UpdateTap();
    void OnViewActivated(std::string viewName);

    // Camera.
    void FocusOnTransform(Engine::Transform* target, bool warp, bool overrideInput, bool allowOffset,
                          bool applyOffset) override;
    void ResetCameraMoveTarget() override;
    float GetTimeToMoveTarget() const override;
    void PanCameraToSky() override;
    void ActivateNighttime() override;
    void ActivateDaytime();
    void ShowAttractionUI(bool show) override;
    void HideAllDragons();

    // Dragon flights and the economy's sequences.
    void QueuePendingDragonChoreo(PendingDragonChoreography request) override;
    void SendDragonToPedestal(PendingDragonChoreography request);
    // Brings an upgraded dragon into view above the scrim for the upgrade shot; fire and forget.
    void UpgradeDragon(DragonInstance& dragon);
    void UpgradeDragon(DragonInstance* dragon) override {
        if (dragon != nullptr) UpgradeDragon(*dragon);
    }
    void UpgradeAttraction(AttractionInstance& nest) override;
    void PurchaseAttraction(AttractionInstance& nest) override;
    void AutomateAttraction(AttractionInstance& nest) override;
    void HighlightDragon(DragonInstance& dragon, bool highlight);
    // The graphs' highlights: a missing dragon is skipped, and so is the door of a stage without one.
    void HighlightDragon(DragonInstance* dragon, bool highlight) override;
    void HighlightDoorOfDoom(bool highlight) override;
    void HighlightObject(Engine::GameObject* object, const std::string& promotionLayer, Engine::Canvas* canvas,
                         bool highlight, bool isGameplayUI) override;
    // The number of rewards the day's ascension granted (0 before the grant).
    int AscensionRewardCount() const override;
    // The tuning asset's flight of that kind (GameplayConfig::GetFlightParams).
    std::shared_ptr<const LaunchTuningParams> FlightParams(LaunchTuningParams::eFlightType type) const override;
    // The canvas (when given) and every renderer under the object, inactive ones too, take
    // `promotionLayer` when promoting, else "GameplayUI" or "Gameplay".
    static void SetSortingLayer(Engine::GameObject* object, const std::string& promotionLayer, Engine::Canvas* canvas,
                                bool promote, bool isGameplayUI);
    void BeginAscensionGachaChoreography() override;
    void BeginGemBonusChoreography() override;
    std::shared_ptr<AscensionInstanceParams> SharedAscensionParams() override { return AscensionInitParams; }
    void OnCurrencyObtained(Ticwork::CurrencyObtainedEvent& event);

    // State.
    StageInstance* StageLevel() const { return stageInstance.Get(); }
    IAscensionLevel* AscensionLevel() const;
    IGachaLevel* GachaLevel() const;
    const std::vector<PendingDragonChoreography>& PendingDragonChoreos() const { return mDragonChoreoStack; }
    bool CameraInMotion() const { return cameraInMotion; }
    bool CameraMovingToTransform() const { return cameraMovingToTransform; }
    bool GameplayActive() const { return gameplayActive; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleChoreographer>& fields);

    ENGINE_JSON_FIELDS(CindervaleChoreographer, Brasswick::Core::GameplayChoreographerBase, CindervaleGameplayCamera,
                       CinematicGameplayCamera, CameraTargetObject, UpgradeOverlay, AllowScrollInspector)

protected:
    void OnTeardown() override;

private:
    void AddListeners();
    void RemoveListeners();
    void OnStageInitializedAndLoaded();
    void UpdatePendingDragonChoreos();
    void CompleteLanding(Engine::Ref<DragonInstance> dragon, const PendingDragonChoreography& request);
    Engine::Task<void> SpawnObtainedDragon(std::shared_ptr<Ticwork::ICurrency> currency, std::string dragonId);
    Engine::Task<void> UpgradeDragonSequence(Engine::Ref<DragonInstance> dragon);
    Engine::Task<void> FocusWait(float seconds);
    Engine::Task<void> GemBonusPan(std::vector<Engine::Ref<DragonInstance>> gemDragons);
    void ShowScrim(bool useDuration);
    void HideScrim();
    void ShowGameplayView();
    void DismissOverlay(int overlay);
    Engine::Transform* CameraTargetTransform() const;
    void PlaceCameraTarget(const Engine::Vector3& position);
    std::vector<PendingDragonChoreography> mDragonChoreoStack;
    Engine::Ref<StageInstance> stageInstance;
    Engine::Ref<Brasswick::Core::Objects::LevelInstanceBase> ascensionInstance;
    Engine::Ref<Brasswick::Core::Objects::LevelInstanceBase> gachaLevelInstance;
    std::shared_ptr<Ticwork::IEventManager> eventManager;
    std::shared_ptr<Ticwork::IStaticDataManager> staticDataManager;
    bool cameraInMotion = false;
    bool cameraMovingToTransform = false;
    bool gameplayActive = false;
    bool listening = false;
    Engine::Task<void> focusRoutine;
    Engine::Task<void> gemBonusRoutine;

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> audioService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    std::shared_ptr<Brasswick::Core::UserService> userService;
    Engine::Ref<IGemBonusSource> gemBonusSource;
};
ENGINE_CLASS(CindervaleChoreographer, Brasswick::Core::GameplayChoreographerBase, IStageChoreography,
             ICutsceneChoreography, IAscensionChoreography, IDragonUpgradeChoreography);

} // namespace Cindervale
