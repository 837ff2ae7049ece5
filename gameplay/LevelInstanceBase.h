#pragma once
// The one level component of a level scene: creates its commanders from the
// level parameters (each spawning its units), updates them every frame and
// physics step while gameplay runs, keeps the level's countdowns and clears
// the units at the end.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "kernel/BaseAudioSource.h"
#include "kernel/ChoreographyEvent.h"
#include "gameplay/CollectableManager.h"
#include "gameplay/CollisionResolutionManager.h"
#include "gameplay/CommanderInstanceBase.h"
#include "gameplay/GameplayInstanceParams.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "ui/widgets/CountDownTimer.h"

namespace Brasswick::Core {
class GameplayService;
namespace Rendering {
class ParallaxObject;
}
} // namespace Brasswick::Core

namespace Brasswick::Core::Objects {

class LevelInstanceBase : public Engine::ComponentImpl<LevelInstanceBase, BaseBehaviour> {
public:
    Engine::Ref<CommanderInstanceBase> CommanderTemplate;
    Engine::Ref<Engine::Transform> CommanderParent;
    Engine::Ref<Engine::Transform> TimerParent;
    // The level's own sound, initialised first when the level is created; most levels have none.
    Engine::Ref<BaseAudioSource> AudioSource;
    std::shared_ptr<LevelBaseData> LevelData;
    // Arcade levels' managers, set in the scene; most levels have neither.
    Engine::Ref<Gameplay::CollisionResolutionManager> CollisionManager;
    Engine::Ref<Gameplay::CollectableManager> CollectableManager;
    // The level's opening camera shot.
    std::shared_ptr<ChoreographyEvent> CameraInitParams = std::make_shared<ChoreographyEvent>();
    // Seconds spent in gameplay state Active since creation.
    float ActiveDuration = 0.0f;
    std::vector<Engine::Ref<CommanderInstanceBase>> Commanders;
    std::vector<Engine::Ref<::Brasswick::UI::CountDownTimer>> ActiveTimers;
    int32_t LevelIndex = 1;

    virtual Engine::Task<void> CreateLevel(std::shared_ptr<GameplayInstanceParams> initParams);
    virtual void UpdateLevel();
    virtual void FixedUpdateLevel();
    virtual void ClearAll();
    // The collisions are reset for the completion animation.
    virtual void PlayLevelComplete();
    virtual Engine::Task<void> CreateCommanders(std::shared_ptr<GameplayInstanceParams> initParams);
    // The new commander, or null without a commander template.
    virtual Engine::Task<Engine::Ref<CommanderInstanceBase>> CreateCommander(
        int index, std::shared_ptr<Objects::CommanderInstanceParams> commanderParams);

    // Each parallax layer once; the level moves them after the units every frame.
    void RegisterParallaxObject(Rendering::ParallaxObject& aObject);
    const std::vector<Engine::Ref<Rendering::ParallaxObject>>& ParallaxObjects() const { return parallaxObjects; }
    void HideAllUnits();
    void AddTimer(::Brasswick::UI::CountDownTimer& timer);
    void ToggleTimers(bool paused);
    void ResetLevel(std::shared_ptr<GameplayInstanceParams> initParams, float propReconstrainDuration);
    void ResetLeveComplete();

    // The first unit of the first user-controlled commander; null when none.
    UnitInstanceBase* UserUnit() const;
    // Every commander's units, commander by commander.
    std::vector<Engine::Ref<UnitInstanceBase>> AllSpawnedUnits() const;

    static void DeclareInjectedFields(InjectedFields<LevelInstanceBase>& fields);

    ENGINE_JSON_BASE(LevelInstanceBase, CommanderTemplate, CommanderParent, TimerParent, AudioSource,
                     CollisionManager, CollectableManager, CameraInitParams)

protected:
    void Awake() override;

    Engine::Ref<GameplayService> gameplayService;
    std::vector<Engine::Ref<Rendering::ParallaxObject>> parallaxObjects;
};
ENGINE_CLASS(LevelInstanceBase, BaseBehaviour);

} // namespace Brasswick::Core::Objects
