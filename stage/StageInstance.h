#pragma once
// The level of a day's stage. It stacks the regular nests upward from a start
// marker at the tuning's spacing, puts the green-dragon nest and the stage top
// one offset above the stack and the royal lagoon at its marker, shows the
// lake-bottom piece opposite the bottom nest, and holds the markers that bound
// the camera. It runs the start of a day: the primary dragon's flight, the
// newly hatchable eggs one by one (top pedestal first), the green and royal
// dragons, then a camera pan down to the bottom nest before the intro callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "gameplay/LevelInstanceBase.h"
#include "stage/AdRewardInstance.h"
#include "stage/AttractionInstance.h"
#include "stage/DoorOfDoomInstance.h"
#include "stage/ValhallaInstance.h"
#include "stage/IDayIntro.h"
#include "stage/TradeInstance.h"

namespace Brasswick::Core {
class UserService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleDatabaseService;
class DragonInstance;
class IStageChoreography;
class TicworkService;

class StageInstance : public Engine::ComponentImpl<StageInstance, Brasswick::Core::Objects::LevelInstanceBase>,
                      public IDayIntro,
                      public ICutsceneStage {
public:
    static constexpr const char* DayStartPanTimerName = "Camera day start pan timer";
    static constexpr float DummyBackgroundRise = 1.25f;

    // Markers.
    Engine::Ref<Engine::Transform> LowerBound;
    Engine::Ref<Engine::Transform> MainAreaUpperBound;
    Engine::Ref<Engine::Transform> StageTopUpperBound;
    Engine::Ref<Engine::Transform> SwampLowerBound;
    Engine::Ref<Engine::Transform> CommanderSpawnStart;
    Engine::Ref<Engine::Transform> LagoonCommanderSpawn;
    Engine::Ref<Engine::Transform> IntroCameraStart;
    // Templates of the special nests; the regular nest is the base's CommanderTemplate.
    Engine::Ref<AttractionInstanceAscension> AscensionTemplate;
    Engine::Ref<AttractionInstanceLagoon> LagoonTemplate;
    Engine::Ref<Cindervale::DoorOfDoomInstance> DoorOfDoomTemplate;
    Engine::Ref<Cindervale::ValhallaInstance> ValhallaTemplate;
    // Scene objects.
    Engine::Ref<Engine::GameObject> DummyCommanderBackground;
    Engine::Ref<Engine::GameObject> StageTopObject;
    Engine::Ref<Engine::GameObject> RiverBottomLeft;
    Engine::Ref<Engine::GameObject> RiverBottomRight;
    Engine::Ref<Engine::Transform> DoorOfDoomParent;
    Engine::Ref<Engine::Transform> ValhallaParent;
    // Created once per level scene, when their template and parent are set; null until then.
    Engine::Ref<Cindervale::DoorOfDoomInstance> DoorOfDoomInstance;
    Engine::Ref<Cindervale::ValhallaInstance> ValhallaInstance;
    // The stage's recurring visitors: the merchant and the advertising-reward visitor.
    Engine::Ref<Cindervale::TradeInstance> TradeTemplate;
    Engine::Ref<Cindervale::AdRewardInstance> AdRewardTemplate;
    Engine::Ref<Cindervale::TradeInstance> TradeInstance;
    Engine::Ref<Cindervale::AdRewardInstance> AdRewardInstance;

    Engine::Task<void> CreateLevel(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) override;
    void ClearAll() override;
    void PlayLevelComplete() override;
    Engine::Task<void> CreateCommanders(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) override;
    Engine::Task<Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>> CreateCommander(
        int index, std::shared_ptr<Brasswick::Core::Objects::CommanderInstanceParams> commanderParams) override;

    const std::vector<Engine::Ref<AttractionInstance>>& Attractions() const { return attractions; }
    std::vector<Engine::Ref<AttractionInstance>> NestAttractions() const;
    AttractionInstanceAscension* AscensionAttraction() const;
    AttractionInstanceLagoon* LagoonAttraction() const;
    // The dummy background of a one-nest stage; null otherwise.
    Engine::GameObject* DummyBackground() const { return dummyBackground.Get(); }

    // The spawned dragon of the first dragon record marked primary; null when none.
    DragonInstance* GetPrimaryDragon() const;
    // The spawned dragons whose level-0 card can be upgraded now and whose nest is missing,
    // bought or buyable, highest pedestal first.
    std::vector<Engine::Ref<DragonInstance>> GetNewEggs() const;
    const std::vector<Engine::Ref<DragonInstance>>& EggsStillToDisplay() const { return newEggsToDisplay; }

    // Blocks the HUD's input, parks the camera on the primary dragon (else the last
    // commander) and hides the nest panels.
    void SetCameraToDayStart();
    void SetCameraToIntroStart();
    void BeginIntro(std::function<void()> onIntroComplete);
    void BeginDay(std::function<void()> onIntroComplete) override;
    std::string InstanceId() const override { return gameObject() ? gameObject()->name() : std::string(); }

    // The stage's door, resting realm and visitors, as the graphs reach them.
    IDoorOfDoom* DoorOfDoom() override { return DoorOfDoomInstance.Get(); }
    IValhalla* Valhalla() override { return ValhallaInstance.Get(); }
    IRecurringVisitor* TradeVisitor() override;
    IRecurringVisitor* AdRewardVisitor() override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<StageInstance>& fields);

    ENGINE_JSON_FIELDS(StageInstance, Brasswick::Core::Objects::LevelInstanceBase, LowerBound, MainAreaUpperBound,
                       StageTopUpperBound, SwampLowerBound, CommanderSpawnStart, LagoonCommanderSpawn,
                       IntroCameraStart, AscensionTemplate, LagoonTemplate, DummyCommanderBackground,
                       StageTopObject, RiverBottomLeft, RiverBottomRight, DoorOfDoomTemplate, ValhallaTemplate,
                       DoorOfDoomParent, ValhallaParent, TradeTemplate, AdRewardTemplate)

protected:
    void Awake() override;

private:
    IStageChoreography* Choreography() const;
    void FlyPrimaryDragonToPedestal();
    void SendUnitsToPedestals(const std::vector<Engine::Ref<DragonInstance>>& units, DragonInstance* primary);
    void SendNewEggsToPedestals();
    void OnNewEggLanded(DragonInstance& dragon);
    void IntroComplete();
    void FocusCamera(Engine::Transform* target, bool warp);
    void ShowIntroBlock();
    Engine::Task<void> CreateDoorOfDoom();
    void CreateValhalla();
    void CreateTradeInstance();
    void CreateAdInstance();
    // The first regular nest on that side, or null.
    AttractionInstance* GetFirstSidedAttraction(bool left) const;

    std::vector<Engine::Ref<AttractionInstance>> attractions;
    std::vector<Engine::Ref<DragonInstance>> newEggsToDisplay;
    std::function<void()> onIntroCompleteAction;
    Engine::Ref<Engine::GameObject> dummyBackground;

    std::shared_ptr<Brasswick::Core::UserService> userService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    Engine::Ref<TicworkService> ticworkService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(StageInstance, Brasswick::Core::Objects::LevelInstanceBase, IDayIntro, ICutsceneStage);

} // namespace Cindervale
