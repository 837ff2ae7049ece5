#pragma once
// The gacha level ("gacha_001"): the ascension nest's dragons, the first of which flies onto
// its pedestal and presents the ascension's rewards one by one, each in the ascension
// rewards dialog. The gacha cut-scene graph runs the steps: assign the dragon, hand it the
// rewards, puke one on each tap, show it, until no dragon holds a reward.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/Transform.h"
#include "gameplay/LevelInstanceBase.h"
#include "kernel/InjectAttribute.h"
#include "game/content/RewardData.h"
#include "stage/IDayPhaseLevels.h"

namespace Brasswick::Core {
class CindervaleAnalyticsService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class DragonInstance;

class GachaLevelInstance : public Engine::ComponentImpl<GachaLevelInstance, Brasswick::Core::Objects::LevelInstanceBase>,
                           public ICutsceneGachaLevel,
                           public IGachaLevel {
public:
    Engine::Ref<DragonInstance> ActiveDragon;
    Engine::Ref<Engine::Transform> CameraInitialPosition;
    Engine::Ref<Engine::Transform> LowerLeftCameraBound;
    Engine::Ref<Engine::Transform> UpperRightCameraBound;
    std::vector<Engine::Ref<DragonInstance>> Dragons;

    // Where the choreographer starts the camera and how far it may go.
    Engine::Vector3 InitialCameraPosition() const override {
        return CameraInitialPosition ? CameraInitialPosition->position() : Engine::Vector3::zero();
    }
    Engine::Transform* LowerLeftBound() const override { return LowerLeftCameraBound.Get(); }
    Engine::Transform* UpperRightBound() const override { return UpperRightCameraBound.Get(); }

    Engine::Task<void> CreateCommanders(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) override;
    Engine::Task<Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>> CreateCommander(
        int index, std::shared_ptr<Brasswick::Core::Objects::CommanderInstanceParams> commanderParams) override;

    // The first spawned dragon hides until its flight.
    void Initialize();
    // The first dragon that still holds rewards; none when no dragon does.
    void AssignActiveDragon() override;
    DragonInstance* ActiveDragonInstance() override { return ActiveDragon.Get(); }
    // The first dragon receives every reward of the ascension.
    void BeginGacha() override;
    // How many rewards the dragon still has to present (0 when it keeps none).
    int RemainingRewardCount(DragonInstance* dragon) override;
    void FlyZurovToPedestal();
    void PukeReward() override;
    // Opens the ascension rewards dialog with the active dragon's first reward; once it is
    // dismissed the shown rewards leave the dragon, the active dragon is cleared and the
    // callback runs.
    void ShowPukedReward(std::function<void()> onRewardComplete) override;

    // The rewards the dragon still has to present; null when the dragon keeps none.
    static std::vector<std::shared_ptr<RewardData>>* RewardsOf(DragonInstance* dragon);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaLevelInstance>& fields);

    ENGINE_JSON_FIELDS(GachaLevelInstance, Brasswick::Core::Objects::LevelInstanceBase, CameraInitialPosition,
                       LowerLeftCameraBound, UpperRightCameraBound)

protected:
    void Awake() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> analyticsService;
};
ENGINE_CLASS(GachaLevelInstance, Brasswick::Core::Objects::LevelInstanceBase, ICutsceneGachaLevel, IGachaLevel);

} // namespace Cindervale
