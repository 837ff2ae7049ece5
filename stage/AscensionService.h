#pragma once
// Runs the end of a day. BeginAscension pans the stage camera to the sky, plays the level
// complete, turns the stage to night and hands over to the ascension level, which the game's
// main object loads; OnAscensionLevelLoaded frames the minigame's intro; OnMinigameComplete
// and CompleteAscension close the minigame and report its score to the framework, whose
// grant of the stage's ascension reward comes back in OnMinigameRewardsGranted: the rewards
// go into the shared level parameters, the day advance is marked in the user record, and
// "AscensionRewardReady" hands over to the gacha level.
//
// Every delay is a named countdown of the running level. Each step that finds no level, or
// that fails, ends the chain with the HUD usable again: the input block gone, scrolling and
// cut-scene triggering back on and the state back to None.
//
// A container service: ticked (nothing to do) and disposed by the container. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "ui/hud/IAscensionDialogServices.h"

namespace Ticwork {
class AscensionCompletePlayerEvent;
class AscensionReward;
class ICurrencyManager;
class IDependencyContainer;
class IContent;
class IEconomy;
class IEventManager;
class IRewardManager;
class IStage;
namespace Cindervale {
class CindervaleContent;
}
} // namespace Ticwork
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AscensionInstance;
class CindervaleDatabaseService;
class CindervaleGameplayService;
class CindervaleUserService;
class GachaService;
class NISService;
class TicworkService;

// The green dragon slots as the ascension power reads them: the cards placed in them. The
// dragon slot service answers it.
class IGreenDragonSlots {
public:
    virtual ~IGreenDragonSlots() = default;
    virtual std::vector<std::string> GreenSlotUpgradeableIds() const = 0;
};
ENGINE_INTERFACE(IGreenDragonSlots);

class AscensionService : public Brasswick::Core::ITickable,
                         public Brasswick::Core::IDisposable,
                         public IAscensionFlow,
                         public Brasswick::UI::IAscensionStart {
public:
    enum class eAscensionState : int32_t { None = 0, SkyPan = 1, Intro = 2, Gameplay = 3, Complete = 4 };

    static constexpr const char* AscensionRewardReadyMessage = "AscensionRewardReady";
    static constexpr const char* LevelCompleteCountdownName = "Level Complete Countdown Timer";
    static constexpr const char* NighttimeCountdownName = "Activate Nighttime Countdown Timer";
    static constexpr const char* IntroDelayCountdownName = "Begin ascension intro delay";
    static constexpr const char* MinigameCompleteCountdownName = "AscensionMinigameCompleteTimer";
    static constexpr const char* OverlayLoading = "OverlayLoading";

    std::shared_ptr<Ticwork::IStage> ActiveStage;
    eAscensionState AscensionState = eAscensionState::None;

    void Initialize(std::shared_ptr<Ticwork::IContent> content,
                    std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    void SetStage(std::shared_ptr<Ticwork::IStage> stage);
    void Tick() override {}
    void Dispose() override;

    void BeginAscension() override;
    void OnAscensionLevelLoaded();
    void PauseAscensionGameplay(bool pause) override;
    void OnMinigameComplete() override;
    // Reports the minigame's score once per minigame; a second press does nothing.
    void CompleteAscension();
    void SetState(eAscensionState state) { AscensionState = state; }
    double GetAscensionPower(bool applyBaseBitePower) const override;
    std::shared_ptr<Ticwork::AscensionReward> GetActiveStageAscensionReward() const;
    int32_t GetPotentialRewardCount() const;
    void DebugSkipAscension();
    void OnMinigameRewardsGranted(Ticwork::AscensionCompletePlayerEvent& ascendEvent);

    bool SkipGachaRewardPresentation() const { return skipGachaRewardPresentation; }
    const std::shared_ptr<Ticwork::Cindervale::CindervaleContent>& Content() const { return content; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionService>& fields);

private:
    AscensionInstance* ActiveAscensionLevel() const;
    // The chain ends here: the HUD is given back to the player.
    void AbortDayEnd(const std::string& reason);
    // Runs a step of the day end, logging and aborting on a failure.
    void RunStep(const char* step, const std::function<void()>& body);
    void AfterLevelComplete();
    void AfterNighttime();
    void BeginIntro();
    void ReportScore(Engine::Ref<AscensionInstance> level);

    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content;
    std::shared_ptr<Ticwork::IEventManager> eventManager;
    std::shared_ptr<Ticwork::ICurrencyManager> currencyManager;
    std::shared_ptr<Ticwork::IRewardManager> rewardManager;
    std::shared_ptr<Ticwork::IEconomy> economy;
    bool skipGachaRewardPresentation = false;
    // The score of the running minigame was asked for.
    bool scoreRequested = false;

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<CindervaleGameplayService> gameplayService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
    Engine::Ref<NISService> nisService;
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<CindervaleUserService> userService;
    Engine::Ref<GachaService> gachaService;
    std::shared_ptr<IGreenDragonSlots> dragonSlots;
};
ENGINE_CLASS(AscensionService, Brasswick::Core::ITickable, Brasswick::Core::IDisposable, IAscensionFlow,
             Brasswick::UI::IAscensionStart);

} // namespace Cindervale
