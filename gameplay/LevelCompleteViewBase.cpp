/*
 * Fills the result panel in stages driven by its callers. Initialize resets the widgets and sets
 * the bar's range, DisplayScores starts the duration count and a timer, and that timer leads to
 * ShowTallyOfCollectables. The stages look the score manager up afresh and show zeros if there is
 * none. WatchAdSelected runs beside this, with multiplierApplied and adShowing deciding whether
 * another video may start.
 */
#include "gameplay/LevelCompleteViewBase.h"

#include <cmath>
#include <string>

#include "engine/text/TextFormat.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/IScoreMultiplierAd.h"
#include "gameplay/ScoreManagerBase.h"
#include "kernel/DiContainer.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Gameplay {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}
void JumpTo(const Engine::Ref<UI::NumericText>& text, float value) {
    if (UI::NumericText* t = text.Get()) {
        // The mode is set before the value, because SetValue is what starts the display change. It
        // stays set for later SetValue calls on the same text.
        t->JumpToValue = true;
        t->SetValue(value);
    }
}
void CountTo(const Engine::Ref<UI::NumericText>& text, float value, float seconds) {
    if (UI::NumericText* t = text.Get()) {
        t->JumpToValue = false;
        t->FillDuration = seconds;
        t->SetValue(value);
    }
}
} // namespace

void LevelCompleteViewBase::DeclareInjectedFields(InjectedFields<LevelCompleteViewBase>& fields) {
    fields.Inject("gameplayService", &LevelCompleteViewBase::gameplayService, {.optional = true});
    fields.Inject("adService", &LevelCompleteViewBase::adService, {.optional = true});
}

void LevelCompleteViewBase::Awake() {
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
    if (Engine::Button* button = WatchAdButton.Get()) {
        Engine::Ref<LevelCompleteViewBase> self(this);
        // Clears earlier listeners so that a repeated Awake does not make one click call
        // WatchAdSelected twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self]() {
            if (self) self->WatchAdSelected();
        });
    }
}

// Follows the chain from gameplay service to choreographer to score manager and returns null if a
// link is missing, so callers must check the result.
ScoreManagerBase* LevelCompleteViewBase::Scores() const {
    const GameplayService* gameplay = gameplayService.Get();
    const GameplayChoreographerBase* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
    return choreographer ? choreographer->ScoreManager() : nullptr;
}

void LevelCompleteViewBase::ResetState() {
    // adShowing is deliberately not touched by this reset: a video still running keeps blocking a
    // second one until one of its callbacks arrives.
    multiplierApplied = false;
    JumpTo(CollectablesCollectedText, 0);
    Show(MultiplierContainer, true);
    Show(ButtonContainer, true);
    Show(RetryButton, true);
    if (AnimationManager) AnimationManager->Animate(true, {}, true);
    if (UI::FillableBar* bar = ScoreBar.Get()) {
        bar->gameObject()->SetActive(false);
        // Jump mode lets the zero that Initialize sets appear at once; DisplayScores switches back
        // to animated filling.
        bar->JumpToValue = true;
        if (bar->CurrentValueNumericText) bar->CurrentValueNumericText->JumpToValue = true;
    }
    JumpTo(LevelCompletionDurationText, 0);
    JumpTo(DurationCoinsEarnedText, 0);
    JumpTo(GemsCoinsEarnedText, 0);
    if (IdealDurationText) IdealDurationText->SetText("");
}

void LevelCompleteViewBase::Initialize(bool lose) {
    // Must come first: it hides the bar and puts it into jump mode, and the lines below build on
    // that.
    ResetState();
    const ScoreManagerBase* scores = Scores();
    if (MultiplierText) MultiplierText->SetValue(scores ? static_cast<float>(scores->GetCollectableScoreAfterMultiplier()) : 0.0f);
    if (AnimationManager) AnimationManager->Animate(false, {});
    if (UI::FillableBar* bar = ScoreBar.Get()) {
        bar->gameObject()->SetActive(!lose);
        const float max = scores ? scores->MaxPossibleScore() : 0.0f;
        // A maximum of about zero, as when there is no score manager, would leave the bar without
        // a range, so 100 stands in.
        bar->SetMaxValue(std::fabs(max) < 0.0001f ? 100.0 : static_cast<double>(max));
        bar->SetCurrentValue(0);
    }
    if (GameCompleteText) GameCompleteText->SetText(lose ? "" : "LEVEL COMPLETE");
}

void LevelCompleteViewBase::DisplayScores() {
    const float tally = GameplayTuning::ConfigBase().LevelCompleteScoreTallyDuration;
    const ScoreManagerBase* scores = Scores();
    const Objects::LevelInstanceBase* level = scores ? scores->ActiveLevel() : nullptr;
    const float durationScore = scores ? scores->DurationScore() : 0.0f;
    // Shows the bar even if Initialize hid it for a lost level.
    if (UI::FillableBar* bar = ScoreBar.Get()) bar->gameObject()->SetActive(true);
    if (UI::NumericText* duration = LevelCompletionDurationText.Get()) duration->Postfix = "s";
    JumpTo(LevelCompletionDurationText, level ? level->ActiveDuration : 0.0f);
    if (UI::FillableBar* bar = ScoreBar.Get()) {
        bar->JumpToValue = false;
        if (bar->CurrentValueNumericText) bar->CurrentValueNumericText->JumpToValue = false;
        bar->SetCurrentValue(durationScore);
    }
    CountTo(DurationCoinsEarnedText, durationScore, tally);
    if (IdealDurationText) IdealDurationText->SetText(Engine::TextFormat::Format("{0:0.0}s", {0}));

    GameplayService* gameplay = gameplayService.Get();
    GameplayChoreographerBase* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
    // The choreographer runs the timer, so without one the display stops after the duration stage.
    if (choreographer == nullptr) return;
    Engine::Ref<LevelCompleteViewBase> self(this);
    // Uses the same length as the coin count above: with a tally of 2 seconds, the coins count for
    // 2 seconds and the collectables follow. The panel may be gone by then, hence the check on
    // self.
    choreographer->CreateCountdownTimer(TimeDisplayTimerName, tally, [self]() {
        if (self) self->ShowTallyOfCollectables();
    }, true);
}

void LevelCompleteViewBase::ShowTallyOfCollectables() {
    const float tally = GameplayTuning::ConfigBase().LevelCompleteScoreTallyDuration;
    ScoreManagerBase* scores = Scores();
    const ScoreManagerBase::TrackedData* user = scores ? scores->UserEntry() : nullptr;
    if (UI::NumericText* collected = CollectablesCollectedText.Get()) {
        // A maximum of 12 gives the ending "/12", so the text reads as collected out of possible.
        collected->Postfix = Engine::TextFormat::Format("/{0}", {user ? user->MaxCollectablesPossible : 0});
        collected->JumpToValue = true;
        collected->SetValue(scores ? static_cast<float>(scores->GetScore()) : 0.0f);
    }
    CountTo(GemsCoinsEarnedText, scores ? scores->CollectableScore() : 0.0f, tally);
    if (UI::FillableBar* bar = ScoreBar.Get()) {
        // On from where the duration fill left it.
        bar->FillDuration = tally;
        // Animates because DisplayScores turned jump mode off. With a duration score of 30 and a
        // user score of 80, the bar runs on from 30 to 80.
        bar->SetCurrentValue(scores ? scores->UserScore() : 0.0f);
    }
}

void LevelCompleteViewBase::DisplayCrash() {
    const ScoreManagerBase* scores = Scores();
    if (UI::NumericText* collected = CollectablesCollectedText.Get()) {
        collected->JumpToValue = false;
        // ResetState clears the value but not the ending, so a "/12" from an earlier result would
        // otherwise remain.
        collected->Postfix.clear();
        collected->SetValue(scores ? static_cast<float>(scores->GetScore()) : 0.0f);
    }
}

void LevelCompleteViewBase::WatchAdSelected() {
    // One video per result: a second would multiply the multiplied score.
    if (multiplierApplied || adShowing) return;
    IScoreMultiplierAd* ads = adService.Get();
    if (ads == nullptr) return;
    Show(ButtonContainer, false);
    // Set before the call, so a callback that arrives during WatchMultiplierAd can clear it and
    // the flag does not stick.
    adShowing = true;
    Engine::Ref<LevelCompleteViewBase> self(this);
    ads->WatchMultiplierAd(
        [self]() {
            if (!self) return;
            self->adShowing = false;
            Show(self->ButtonContainer, true);
            if (ScoreManagerBase* scores = self->Scores()) {
                // Applied before GetScore is read below, so the text shows the multiplied score.
                // Without a score manager multiplierApplied stays false.
                scores->ApplyMultiplier();
                self->multiplierApplied = true;
                if (self->CollectablesCollectedText)
                    self->CollectablesCollectedText->SetValue(static_cast<float>(scores->GetScore()));
            }
            Show(self->MultiplierContainer, false);
            Show(self->RetryButton, false);
        },
        [self]() {
            // An abandoned video ends here alone: the buttons come back.
            if (!self) return;
            // Each of the three callbacks has to clear this flag, or the check at the top would
            // refuse further videos.
            self->adShowing = false;
            Show(self->ButtonContainer, true);
        },
        [self]() {
            if (!self) return;
            self->adShowing = false;
            // This outcome takes the retry button away but leaves multiplierApplied false, so the
            // score is unchanged and a video can still be requested.
            Show(self->RetryButton, false);
            Show(self->ButtonContainer, true);
        });
}

ENGINE_COMPONENT(LevelCompleteViewBase);

} // namespace Brasswick::Core::Gameplay
