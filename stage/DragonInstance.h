#pragma once
// A dragon as an actor of a level: a unit whose commander is usually a nest.
// It shows its egg (a stone for a legendary card), its rig or nothing,
// depending on its card; flies along launch arcs onto its pedestal; and turns
// the requests of other parts (eat, land, talk, puke...) into the one action
// its animator plays each frame, through DragonActionModule.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "gameplay/ActionModuleBase.h"
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/RenderingService.h"
#include "gameplay/UnitAnimatorBase.h"
#include "gameplay/UnitInstanceBase.h"
#include "stage/ActionEnum.h"
#include "stage/DragonEggInstance.h"
#include "stage/LaunchTuningParams.h"
#include "stage/PedestalInstance.h"
#include "stage/StageInstanceParams.h"
#include "ui/widgets/CountDownTimer.h"

namespace Brasswick::Core {
class AudioService;
}

namespace Cindervale {

class DragonInstance;
class CindervaleDatabaseService;
class CindervaleGameplayService;

// Plays the looping ActiveIdle unless a one-shot request is pending; one
// request is consumed per frame, in a fixed priority order.
class DragonActionModule : public Brasswick::Core::Gameplay::ActionModuleBase {
public:
    DragonInstance* dragonInstance = nullptr;
    eAction ActiveIdle = eAction::Idle;

    void Initialize(Brasswick::Core::Gameplay::IActionUnit* unitInstance) override;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override;
    void SetActiveIdle(eAction action) { ActiveIdle = action; }
};
ENGINE_CLASS(DragonActionModule, Brasswick::Core::Gameplay::ActionModuleBase);

class DragonInstance : public Engine::ComponentImpl<DragonInstance, Brasswick::Core::Objects::UnitInstanceBase> {
public:
    using eAction = ActionEnum::eAction;
    using eFacing = ActionEnum::eFacing;
    using eFlightType = LaunchTuningParams::eFlightType;
    using eParticleType = Brasswick::Core::Rendering::RenderingService::eParticleType;
    using FlightCallback = std::function<void()>;

    static constexpr float kEffectSeconds = 4.0f;

    // Template-set.
    Engine::Ref<DragonEggInstance> EggTemplate;
    Engine::Ref<DragonEggInstance> StoneTemplate;
    Engine::Ref<Engine::Transform> EggParent;
    std::string PromotionSortingLayerName = "GameplayOverlay";
    std::string DemotionSortingLayerName = "Gameplay";
    std::string DemotionSortingLayerUIName = "GameplayUI";

    // Run-time.
    Engine::Ref<PedestalInstance> PedestalParent;
    bool CollectRequested = false;
    bool UpgradeRequested = false;
    bool EntranceRequested = false;
    bool EatRequested = false;
    bool TakeOffRequested = false;
    bool PukeRequested = false;
    bool Landing = false;
    bool HatchFromEggRequested = false;
    bool TalkRequested = false;
    bool IsOnPedestal = false;
    bool IsOnPile = false;
    bool AllowTap = false;
    bool ForceHatch = false;
    // Flights and the per-frame requests read this tuning list; the game's
    // choreographer hands it its own.
    std::vector<std::shared_ptr<LaunchTuningParams>> FlightTunings;

    // A card at level 0, obtained or not.
    bool IsEgg() const;
    // No card, or the card is obtained.
    bool IsObtained() const;
    std::shared_ptr<::Cindervale::DragonData> DragonData() const;
    std::shared_ptr<DragonInstanceParams> DragonParams() const;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> Card() const;

    DragonEggInstance* EggModel() const { return eggModel.Get(); }
    Brasswick::Core::Gameplay::UnitAnimatorBase* SkeletonAnimator() const { return skeletonAnimator.Get(); }
    DragonActionModule* ActionModuleOfDragon() const { return dragonActionModule.get(); }
    Brasswick::Core::Physics::LaunchAtTarget* Launcher() const { return launchAtTarget.Get(); }
    // The action handed to the animator in the last frame.
    eAction LastPlayedAction() const { return lastPlayedAction; }

    // The egg is active exactly when obtained, an egg and not forced; the rig
    // and the particle parent when forced, or obtained and hatched.
    void ShowModel(bool obtained, bool forceShowDragon);
    void HatchEgg();
    void EggHatchComplete();

    void FlyToTransform(Engine::Transform* target, FlightCallback onFlightComplete,
                        std::shared_ptr<const LaunchTuningParams> flightParams, bool playLandOnArrival);
    // An egg drops along an arc with its trail and landing sound; a hatched
    // dragon is set on the pedestal at once and completes after its entrance.
    void FlyToPedestal(FlightCallback onFlightComplete, std::shared_ptr<const LaunchTuningParams> tuningParams);
    void HoverOverPedestal(eFlightType flightType);
    void WarpToPedestal();

    void PlayAnimationFromAction(eAction action, bool forceLoop = false);
    void PerformBite() { PlayAnimationFromAction(eAction::Eat); }
    void SetPukeRequested(bool relaxAfterPuke);
    void SetGemPukeRequested();
    void SetFacing(eFacing facing);

    Engine::Task<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>> Initialize(
        Brasswick::Core::Objects::eControlType controlType) override;
    Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel() override;
    void SetupActionModule(Brasswick::Core::Objects::eControlType controlType) override;
    // The dragon's module, then its skeleton plays what the module asks for.
    void UpdateUnit(const std::vector<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>>& opponents) override;


    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonInstance>& fields);

    ENGINE_JSON_FIELDS(DragonInstance, Brasswick::Core::Objects::UnitInstanceBase, EggTemplate, StoneTemplate, EggParent,
                       PromotionSortingLayerName, DemotionSortingLayerName, DemotionSortingLayerUIName)

protected:
    void Awake() override;
    void OnTeardown() override;

private:
    friend class DragonActionModule;

    std::shared_ptr<const LaunchTuningParams> FlightParams(eFlightType type) const;
    void SetObjectActive(Engine::GameObject* object, bool active);
    void TintOrStone();

    Engine::Ref<DragonEggInstance> eggModel;
    Engine::Ref<Brasswick::Core::Gameplay::UnitAnimatorBase> skeletonAnimator;
    std::shared_ptr<DragonActionModule> dragonActionModule;
    Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget> launchAtTarget;
    Engine::Ref<Brasswick::UI::CountDownTimer> landingTimer;
    eAction lastPlayedAction = eAction::None;
    bool registeredWithDatabase = false;

    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    Engine::Ref<Brasswick::Core::AudioService> audioService;
    std::shared_ptr<CindervaleDatabaseService> cindervaleDatabase;
    Engine::Ref<CindervaleGameplayService> cindervaleGameplay;
};
ENGINE_CLASS(DragonInstance, Brasswick::Core::Objects::UnitInstanceBase);
ENGINE_COMPONENT(DragonInstance);

} // namespace Cindervale
