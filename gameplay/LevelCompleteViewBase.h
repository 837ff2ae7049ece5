#pragma once
// The arcade template's level-complete panel: it shows the finished level's
// duration and tallies the duration coins, then (after the named countdown
// "LevelCompleteTimeDisplay") the collectables and their coins, while the
// score bar fills first to the duration score and then on to the whole score.
// A watched video multiplies the collectable score once.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/UIAnimation.h"
#include "ui/widgets/FillableBar.h"
#include "ui/widgets/NumericText.h"

namespace Brasswick::Core {
class GameplayService;
class IScoreMultiplierAd;
class ScoreManagerBase;
} // namespace Brasswick::Core

namespace Brasswick::Core::Gameplay {

class LevelCompleteViewBase : public Engine::ComponentImpl<LevelCompleteViewBase, BaseBehaviour> {
public:
    static constexpr const char* TimeDisplayTimerName = "LevelCompleteTimeDisplay";

    Engine::Ref<UI::NumericText> CollectablesCollectedText;
    Engine::Ref<UI::NumericText> LevelCompletionDurationText;
    Engine::Ref<UI::NumericText> DurationCoinsEarnedText;
    Engine::Ref<UI::NumericText> GemsCoinsEarnedText;
    Engine::Ref<UI::NumericText> MultiplierText;
    Engine::Ref<Engine::Label> IdealDurationText;
    Engine::Ref<Engine::Label> GameCompleteText;
    Engine::Ref<UI::FillableBar> ScoreBar;
    Engine::Ref<UI::UIAnimationManager> AnimationManager;
    Engine::Ref<Engine::GameObject> RetryButton;
    Engine::Ref<Engine::GameObject> ButtonContainer;
    Engine::Ref<Engine::GameObject> MultiplierContainer;
    // The video button, wired to WatchAdSelected.
    Engine::Ref<Engine::Button> WatchAdButton;

    void Awake() override;

    void ResetState();
    void Initialize(bool lose);
    void DisplayScores();
    void DisplayCrash();
    void WatchAdSelected();

    static void DeclareInjectedFields(InjectedFields<LevelCompleteViewBase>& fields);

    ENGINE_JSON_BASE(LevelCompleteViewBase, CollectablesCollectedText, LevelCompletionDurationText,
                       DurationCoinsEarnedText, GemsCoinsEarnedText, MultiplierText, IdealDurationText,
                       GameCompleteText, ScoreBar, AnimationManager, RetryButton, ButtonContainer,
                       MultiplierContainer, WatchAdButton)

protected:
    ScoreManagerBase* Scores() const;
    void ShowTallyOfCollectables();

    // Set once a watched video multiplied the score; cleared by ResetState.
    bool multiplierApplied = false;
    bool adShowing = false;

    Engine::Ref<GameplayService> gameplayService;
    Engine::Ref<IScoreMultiplierAd> adService;
};
ENGINE_CLASS(LevelCompleteViewBase, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay
