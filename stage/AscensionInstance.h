#pragma once
// The level of the ascension minigame ("ascension_001"): the stage's ascension nest with its
// dragons, and one stack of riches per reward group of the stage's ascension reward. The
// first dragon flies in and lands on the first stack; while the game countdown runs every
// tap makes it bite the stack it stands on, and an eaten stack sends it on to the next one
// (the countdown pauses during the hop). The score is the threshold of the last stack whose
// progress is full. The cut-scene graph of the minigame watches the flags below and closes
// it through the ascension service.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/Task.h"
#include "gameplay/LevelInstanceBase.h"
#include "kernel/InjectAttribute.h"
#include "stage/AscensionRichesInstance.h"
#include "stage/IDayPhaseLevels.h"
#include "ui/widgets/CountDownTimer.h"

namespace Ticwork {
class IContent;
}
namespace Brasswick::Core::Rendering {
class RenderingService;
}
namespace Brasswick::Core {
class CindervaleAnalyticsService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AscensionService;
class AscensionView;
class DragonInstance;
class TicworkService;

// When the dragon carries a cut-scene actor with a skeletal animator, its alpha starts afresh.
void InitializeDragonActorAlpha(DragonInstance* dragon);

class AscensionInstance : public Engine::ComponentImpl<AscensionInstance, Brasswick::Core::Objects::LevelInstanceBase>,
                          public ICutsceneAscensionLevel,
                          public IAscensionLevel {
public:
    static constexpr const char* MinigameStartCountdownName = "MinigameStartCountdownTimer";
    static constexpr const char* AscensionCountdownName = "AscensionTimeRemaining";
    // The hop to the next stack after one was eaten.
    static constexpr float HopJumpHeight = 0.1f;

    Engine::Ref<DragonInstance> ActiveDragon;
    // Read by the cut-scene graphs (through the field list: the graphs check them by name).
    bool AllowBeginStateMachine = false;
    bool AllowInitializeStateMachine = false;
    bool ForceCompleteAscension = false;
    bool AscensionTimerComplete = false;
    bool MinigameComplete = false;

    // Scene references.
    Engine::Ref<Engine::Transform> CommanderSpawnStart;
    Engine::Ref<Engine::Transform> CameraInitialPosition;
    Engine::Ref<Engine::Transform> LowerLeftCameraBound;
    Engine::Ref<Engine::Transform> UpperRightCameraBound;
    Engine::Ref<Engine::Transform> RichesParent;
    std::vector<Engine::Ref<RichesInstance>> RichesTemplates;
    std::vector<Engine::Ref<Engine::GameObject>> RichesPileCaps;

    std::vector<Engine::Ref<RichesInstance>> RichesInstances;
    std::vector<Engine::Ref<DragonInstance>> Dragons;
    Engine::Ref<Brasswick::UI::CountDownTimer> AscensionCountdownTimer;
    Engine::Ref<Brasswick::UI::CountDownTimer> MiniGameStartCountdownTimer;

    RichesInstance* ActiveRiches() const { return activeRiches.Get(); }
    // A riches other than the current one, and not null, becomes Active.
    void SetActiveRiches(RichesInstance* riches);
    int32_t PilesCompleted() const { return pilesCompleted; }
    double BiteStrength() const { return biteStrength; }

    Engine::Task<void> CreateLevel(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) override;
    Engine::Task<void> CreateCommanders(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) override;
    Engine::Task<Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>> CreateCommander(
        int index, std::shared_ptr<Brasswick::Core::Objects::CommanderInstanceParams> commanderParams) override;

    // The intro: the first dragon and stack become active, the start countdown runs and the
    // dragon flies in.
    void FlyZurovIn();
    void AssignActiveDragon() override;
    void OnMinigameStartTimerComplete();
    void PerformBite() override;
    // The choreographer's view of the level: its camera bounds and whether a tap bites now.
    Engine::Transform* LowerLeftBound() const override { return LowerLeftCameraBound.Get(); }
    Engine::Transform* UpperRightBound() const override { return UpperRightCameraBound.Get(); }
    bool CanBite() const override;
    void StartFlyToRiches() override;
    void FlyToRichesComplete() override;
    // The graphs' view of the hop: the active dragon and riches, and the flight of a dragon to
    // the riches on that transform (none when either is not what the minigame knows).
    DragonInstance* ActiveDragonInstance() override { return ActiveDragon.Get(); }
    Engine::Transform* ActiveRichesTransform() override;
    void FlyDragonToRiches(DragonInstance* dragon, Engine::Transform* riches, float jumpHeight, bool resetProgress,
                           std::function<void()> onArrived) override;
    void PileComplete(RichesInstance& riches);
    // Piles standing on all riches.
    int32_t PilesRemaining() const override;
    // The graphs' view of the minigame's start and progress.
    bool BeginStateMachineAllowed() const override { return AllowBeginStateMachine; }
    int CommanderCount() const override;
    int ActiveRichesPilesRemaining() const override;
    void OnAscensionTimerComplete();
    void EndMinigame();
    void CompleteAscension();
    double CalculateScore() const;
    // Developer builds only.
    void SetAllPilesComplete();

    // Stops every routine of the level (logged) and starts the tap hint afresh.
    void RestartTapHint();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionInstance>& fields);

    ENGINE_JSON_FIELDS(AscensionInstance, Brasswick::Core::Objects::LevelInstanceBase, CommanderSpawnStart,
                       CameraInitialPosition, LowerLeftCameraBound, UpperRightCameraBound, RichesParent,
                       RichesTemplates, RichesPileCaps, AllowBeginStateMachine, AllowInitializeStateMachine,
                       ForceCompleteAscension, AscensionTimerComplete, MinigameComplete)

protected:
    void Awake() override;

private:
    void CreateRiches();
    void BeginIntroTimer();
    void ForceCompleteFirstPile();
    void StopAllLevelRoutines();
    Engine::Task<void> ShowTapHand();
    // The ascension screen, looked up once.
    AscensionView* View();
    DragonInstance* FirstDragon() const;
    RichesInstance* FirstRichesWithPiles() const;
    std::string StageIndexText() const;
    double AscensionPower() const;
    void DismissFirstDragonView();

    Engine::Ref<RichesInstance> activeRiches;
    Engine::Ref<AscensionView> ascensionView;
    std::shared_ptr<Ticwork::IContent> activeContent;
    int32_t pilesCompleted = 0;
    double biteStrength = 0;

    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<AscensionService> ascensionService;
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> analyticsService;
};
ENGINE_CLASS(AscensionInstance, Brasswick::Core::Objects::LevelInstanceBase, ICutsceneAscensionLevel, IAscensionLevel);

} // namespace Cindervale
