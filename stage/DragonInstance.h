#pragma once
// A dragon as an actor of a level: a unit whose commander is usually a nest.
// It shows its egg (a stone for a legendary card), its rig or nothing,
// depending on its card; flies along launch arcs onto its pedestal or between
// the riches piles of the ascension minigame; and turns the requests of other
// parts (eat, land, talk, puke...) into the one action its animator plays each
// frame, through DragonActionModule. With a cut-scene actor on its object it
// has an in-world view (DragonActorView) whose tap button selects it: a hatched
// dragon talks, an obtained egg opens its hatch dialog. It follows its card's
// changes (egg tint, attract marker) and upgrades (bonus feedback and the
// choreographer's upgrade sequence) on the framework's event bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutscenes/ICutsceneDragon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "gameplay/ActionModuleBase.h"
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/RenderingService.h"
#include "gameplay/UnitAnimatorBase.h"
#include "gameplay/UnitInstanceBase.h"
#include "idle/EventManager.h"
#include "kernel/RewardBaseData.h"
#include "gameplay/ActionEnum.h"
#include "stage/AscensionChoreography.h"
#include "stage/DragonCollaborators.h"
#include "stage/DragonEggInstance.h"
#include "stage/IDragonIdentity.h"
#include "kernel/LaunchTuningParams.h"
#include "stage/PedestalInstance.h"
#include "stage/StageInstanceParams.h"
#include "ui/widgets/CountDownTimer.h"

namespace Brasswick::Core {
class AudioService;
class RandomService;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Ticwork {
class CurrencyChangedEvent;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Cindervale {

class DragonInstance;
class DragonActorView;
class DragonSkeletonAnimator;
class CindervaleDatabaseService;
class CindervaleGameplayService;
class TicworkService;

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

class DragonInstance : public Engine::ComponentImpl<DragonInstance, Brasswick::Core::Objects::UnitInstanceBase>,
                       public ICutsceneDragon,
                       public IDragonIdentity,
                       public IAscensionDragon {
public:
    using eAction = ActionEnum::eAction;
    using eFacing = ActionEnum::eFacing;
    using eFlightType = LaunchTuningParams::eFlightType;
    using eParticleType = Brasswick::Core::Rendering::RenderingService::eParticleType;
    using FlightCallback = std::function<void()>;

    static constexpr float kEffectSeconds = 4.0f;
    static constexpr const char* kNamePrefix = "DragonInstance_";

    // The actions a tapped card view or presentation dialog picks from.
    static const std::vector<eAction>& RandomActions();
    static const std::vector<eAction>& RandomIdleActions();

    // Template-set.
    Engine::Ref<DragonEggInstance> EggTemplate;
    Engine::Ref<DragonEggInstance> StoneTemplate;
    Engine::Ref<Engine::Transform> EggParent;
    std::string PromotionSortingLayerName = "GameplayOverlay";
    std::string DemotionSortingLayerName = "Gameplay";
    std::string DemotionSortingLayerUIName = "GameplayUI";
    // Developer hook: the next update flies the dragon to its pedestal with this tuning.
    eFlightType DebugForceFlyToPedestalType = eFlightType::None;

    // Run-time.
    Engine::Ref<PedestalInstance> PedestalParent;
    std::vector<std::shared_ptr<RewardData>> ActiveRewards;
    Engine::Ref<::Cindervale::DragonActorView> DragonActorView;
    Engine::Ref<CindervaleNISActorInstance> DragonActor;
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
    DragonSkeletonAnimator* SkeletonAnimator() const { return skeletonAnimator.Get(); }
    DragonActionModule* ActionModuleOfDragon() const { return dragonActionModule.get(); }
    Brasswick::Core::Physics::LaunchAtTarget* Launcher() const { return launchAtTarget.Get(); }
    Brasswick::UI::CountDownTimer* LandingTimer() const { return landingTimer.Get(); }
    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return renderers; }
    IDragonRiches* ActiveRiches() const { return activeRiches.Get(); }
    // The action handed to the animator in the last frame.
    eAction LastPlayedAction() const { return lastPlayedAction; }
    // Whether the card handlers are on the framework's event bus.
    bool SubscribedToCard() const { return subscribedEvents != nullptr; }

    // The egg is active exactly when obtained, an egg and not forced; the rig
    // and the particle parent when forced, or obtained and hatched.
    void ShowModel(bool obtained, bool forceShowDragon);
    void HatchEgg();
    void EggHatchComplete();
    // A newly obtained dragon's in-world view plays its new-egg intro (nothing without a view).
    void PlayNewEggIntro();

    void FlyToTransform(Engine::Transform* target, FlightCallback onFlightComplete,
                        std::shared_ptr<const LaunchTuningParams> flightParams, bool playLandOnArrival);
    // An egg drops along an arc with its trail and landing sound; a hatched
    // dragon is set on the pedestal at once and completes after its entrance.
    void FlyToPedestal(FlightCallback onFlightComplete, std::shared_ptr<const LaunchTuningParams> tuningParams) override;
    // Onto the riches' pedestal (at once when it already stands there).
    void FlyToRiches(IDragonRiches* riches, FlightCallback onFlightComplete);
    void HoverOverPedestal(eFlightType flightType);
    // The minigame's hop onto a riches stack: the flight between piles has its own tuning, so
    // the jump height and progress reset the graph hands over are not used.
    void FlyToRiches(RichesInstance& riches, float jumpHeight, bool resetProgress, FlightCallback onFlightComplete) override;
    void WarpToPedestal() override;

    void PlayAnimationFromAction(eAction action, bool forceLoop = false) override;
    void PerformBite() { PlayAnimationFromAction(eAction::Eat); }
    void SetPukeRequested(bool relaxAfterPuke);
    void SetGemPukeRequested();
    // One of the list, drawn uniformly and played; logged "Picked Action <name>".
    void PickRandomActionFromList(const std::vector<eAction>& actions);
    void PickRandomAction() { PickRandomActionFromList(RandomActions()); }
    void PickRandomIdleAction() { PickRandomActionFromList(RandomIdleActions()); }
    void PlayUpgradeBonus();
    void CompletedPile(IDragonRiches* riches);
    void CompletedPile(RichesInstance& riches) override;
    // The in-world view as the minigame and the gacha level use it; each call checks it is there.
    bool HasActorView() const override { return DragonActorView.Get() != nullptr; }
    void DismissActorView() override;
    void ShowActorViewScrim(const std::string& title, const std::string& message, bool showMessageBox) override;
    // The entry's own launch component flies from the view to the nearest recipient among the
    // entry's parents.
    void PukeRewardItem(Brasswick::UI::RewardListViewItem& item) override;
    std::vector<std::shared_ptr<RewardData>>& ActiveRewardList() override { return ActiveRewards; }
    void SetFacing(eFacing facing) override;
    // Highlighted (promote) or back to the level's layers.
    void SetSortingLayer(bool promote);
    void DestroyProps();
    void ParentPropsToBones();
    // The egg-attract marker and the egg's attract pose, from the dragon's pair.
    void RefreshEggAttract();
    void TintEgg();

    // The view's tap.
    void OnDragonSelected();

    // Card events of the framework's bus (this dragon's card only).
    virtual void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event);
    virtual void OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent& event);

    Engine::Task<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>> Initialize(
        Brasswick::Core::Objects::eControlType controlType) override;
    Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel() override;
    void SetupActionModule(Brasswick::Core::Objects::eControlType controlType) override;
    // The base update (module, animator, audio, renderer), then the developer flight hook.
    void UpdateUnit(const std::vector<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>>& opponents) override;
    // The update cut-scenes run for the dragons they created.
    void UpdateUnit() override { UpdateUnit({}); }

    // The character id its spawn parameters name.
    std::optional<std::string> CharacterDataId() const override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonInstance>& fields);

    ENGINE_JSON_FIELDS(DragonInstance, Brasswick::Core::Objects::UnitInstanceBase, EggTemplate, StoneTemplate, EggParent,
                       PromotionSortingLayerName, DemotionSortingLayerName, DemotionSortingLayerUIName,
                       DebugForceFlyToPedestalType)

protected:
    void Awake() override;
    void OnTeardown() override;

private:
    friend class DragonActionModule;

    std::shared_ptr<const LaunchTuningParams> FlightParams(eFlightType type) const;
    void SetObjectActive(Engine::GameObject* object, bool active);
    void SetUpActorView();
    void SubscribeToCard();
    void UnsubscribeFromCard();

    Engine::Ref<DragonEggInstance> eggModel;
    Engine::Ref<DragonSkeletonAnimator> skeletonAnimator;
    std::shared_ptr<DragonActionModule> dragonActionModule;
    Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget> launchAtTarget;
    Engine::Ref<Brasswick::UI::CountDownTimer> landingTimer;
    Engine::Ref<IDragonRiches> activeRiches;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    eAction lastPlayedAction = eAction::None;
    std::shared_ptr<Ticwork::IEventManager> subscribedEvents;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> subscribedCard;

    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    Engine::Ref<Brasswick::Core::AudioService> audioService;
    std::shared_ptr<CindervaleDatabaseService> cindervaleDatabase;
    Engine::Ref<CindervaleGameplayService> cindervaleGameplay;
    Engine::Ref<TicworkService> ticworkService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<Brasswick::Core::RandomService> randomService;
};
ENGINE_CLASS(DragonInstance, Brasswick::Core::Objects::UnitInstanceBase, ICutsceneDragon, IDragonIdentity,
             IAscensionDragon);

} // namespace Cindervale
