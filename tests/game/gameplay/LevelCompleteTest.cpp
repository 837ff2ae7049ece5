// The arcade level-complete panel from its shipped template over a finished
// level of a user commander: the two-step tally, a lost level, and the score
// multiplier a watched video applies once.
#include "tests/game/gameplay/LevelSelectWorld.h"

#include "device/AdService.h"
#include "engine/platform/AdSimulator.h"
#include "gameplay/LevelCompleteViewBase.h"

namespace GameplayTest {
namespace {

using Gameplay::LevelCompleteViewBase;

// Drives the level-complete panel against a level that the fixture enters and then finishes with
// chosen numbers. SetUp builds things in dependency order: ad service, canvas, entered level, and
// last the panel instantiated from its template. A test calls Finish first, so that score and
// duration are in place before the panel is initialised, then steps frames and reads the counters
// as they move. Level, score manager and panel live for the whole test, so a test that plays
// several results resets the score in between.
class LevelCompleteTest : public LevelSelectWorld {
protected:
    void SetUp() override {
        LevelSelectWorld::SetUp();
        // The simulator is shared through Active(), so an outcome chosen by one test would
        // otherwise reach the next; TearDown resets it again.
        Engine::AdSimulator::Active().Reset();
        // With its interfaces, as the composition root binds it: the panel asks for the
        // score-multiplier video by its interface.
        container->BindFromNewObject<AdService>(true);
        MakeCanvas();
        Describe(2, 1);
        // Describe has to run first to fill the parameters, and the change has to come before
        // Enter, which starts the level from them.
        gameplay->ActiveInitParams->CommanderInstanceParams[0]->ControlType = eControlType::User;
        ASSERT_TRUE(Enter().IsCompletedSuccessfully());
        ASSERT_NE(Level(), nullptr);
        auto loaded = Engine::Template::Load("Prefabs/UI/Panels/LevelCompletePanel");
        ASSERT_TRUE(loaded);
        Engine::GameObject* object = loaded->Instantiate(nullptr);
        canvas->ParentToLayer(object->transform(), Brasswick::UI::UILayer::eUILayer::Main);
        panel = object->GetComponent<LevelCompleteViewBase>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        Engine::AdSimulator::Active().Reset();
        LevelSelectWorld::TearDown();
    }

    // The level finished after `seconds` with `collected` points for the user.
    void Finish(float seconds, int collected) {
        // Score and duration are both in place before CompleteLevel, so the completion already
        // sees the final numbers. The duration is overwritten rather than played out in frames.
        Scores().RegisterScore(Level()->Commanders[0].Get(), collected);
        Level()->ActiveDuration = seconds;
        Choreo().CompleteLevel();
    }
    ScoreManagerBase& Scores() { return *Choreo().ScoreManager(); }
    // A missing counter or label gives "?", which matches no expected number, so a comparison
    // fails instead of dereferencing null. Passed to std::stof it throws, which also fails the
    // test.
    static std::string Text(const Engine::Ref<Brasswick::UI::NumericText>& number) {
        return number && number->CurrentValueText ? number->CurrentValueText->text() : "?";
    }
    // The bar's fill as a fraction of its maximum: 60 points of 100 read as 0.6.
    float BarFill() const { return panel->ScoreBar->Foreground->fillAmount(); }

    LevelCompleteViewBase* panel = nullptr;
};

TEST_F(LevelCompleteTest, DurationCoinsCountFirstThenTheCollectablesAndTheBarGoesOnFromWhereItStood) {
    Finish(0.5f, 1);
    panel->Initialize(false);
    EXPECT_EQ(panel->GameCompleteText->text(), "LEVEL COMPLETE");
    EXPECT_TRUE(panel->ScoreBar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->ScoreBar->MaxValue(), 100.0f);
    EXPECT_FLOAT_EQ(panel->MultiplierText->Value(), 2.0f);

    panel->DisplayScores();
    EXPECT_EQ(Text(panel->LevelCompletionDurationText), "0.5s");
    EXPECT_EQ(panel->IdealDurationText->text(), "0.0s");
    EXPECT_EQ(Text(panel->CollectablesCollectedText), "0");
    Step(10);
    // Strictly between 0 and the final 40, which shows that the number is counting up and was not
    // set at once.
    const float counting = std::stof(Text(panel->DurationCoinsEarnedText));
    EXPECT_GT(counting, 0.0f);
    EXPECT_LT(counting, 40.0f);
    EXPECT_EQ(Text(panel->GemsCoinsEarnedText), "0") << "collectable coins wait for the time display";

    // The countdown of one second of game time ends the first step.
    int frames = 0;
    // The frame limit ends the loop if the text never arrives; the ASSERT below then reports it.
    while (Text(panel->CollectablesCollectedText) != "1/0" && frames < 60) {
        Step();
        ++frames;
    }
    ASSERT_EQ(Text(panel->CollectablesCollectedText), "1/0");
    // Ten frames were stepped before the loop, so the text appears after 25 frames at the
    // earliest.
    EXPECT_GE(frames, 15) << "not before the countdown of one second";
    const float stood = BarFill();
    EXPECT_NEAR(stood, 0.4f, 0.05f) << "the duration score of 40 out of 100";
    Step();
    EXPECT_GE(BarFill(), stood - 1e-4f) << "on from where it stood, not from zero";
    Step(60);
    // Both parts together: 40 for the duration plus 20 for the collectable is 60, and 60 of 100
    // fills 0.6.
    EXPECT_NEAR(BarFill(), 0.6f, 1e-3f);
    EXPECT_EQ(Text(panel->DurationCoinsEarnedText), "40");
    EXPECT_EQ(Text(panel->GemsCoinsEarnedText), "20");
}

TEST_F(LevelCompleteTest, ALostLevelHidesTheBarAndTheCrashCountsTheCollectables) {
    Finish(3.0f, 6);
    panel->Initialize(true);
    EXPECT_EQ(panel->GameCompleteText->text(), "");
    EXPECT_FALSE(panel->ScoreBar->gameObject()->activeSelf());
    panel->DisplayCrash();
    Step(5);
    // After five frames the count is on its way from 0 to the 6 collected; sixty more let it
    // finish.
    const float counting = std::stof(Text(panel->CollectablesCollectedText));
    EXPECT_GT(counting, 0.0f);
    EXPECT_LT(counting, 6.0f);
    Step(60);
    EXPECT_EQ(Text(panel->CollectablesCollectedText), "6");
    // A new result starts from nothing.
    panel->ResetState();
    EXPECT_EQ(Text(panel->CollectablesCollectedText), "0");
    EXPECT_TRUE(panel->RetryButton->activeSelf());
}

TEST_F(LevelCompleteTest, AWatchedVideoMultipliesOnceAndAFailedOrAbandonedOneChangesNothing) {
    using Outcome = Engine::AdSimulator::Outcome;
    struct Case {
        Outcome outcome;
        int score;
        bool retryShown;
    };
    // The score starts at 7 in each case. A completed video gives 7 x 2 = 14, the other two leave
    // 7, and an abandoned one is the case that keeps the retry button.
    for (const Case& c : {Case{Outcome::Completed, 14, false}, Case{Outcome::Failed, 7, false},
                          Case{Outcome::Abandoned, 7, true}}) {
        SCOPED_TRACE(Engine::AdSimulator::OutcomeName(c.outcome));
        // All cases run on the same level, so the previous result is cleared before Finish
        // registers the next 7 points.
        Scores().Reset(Level());
        Finish(2.0f, 7);
        panel->Initialize(false);
        // The outcome has to be chosen before the video is requested.
        Engine::AdSimulator::Active().SetOutcome(c.outcome);
        panel->WatchAdSelected();
        Step();
        EXPECT_EQ(Scores().GetScore(), c.score);
        // DisplayScores is not called here, so the counter stays at 0 unless the completed video
        // writes the multiplied score into it.
        EXPECT_FLOAT_EQ(panel->CollectablesCollectedText->Value(), c.outcome == Outcome::Completed ? 14.0f : 0.0f);
        EXPECT_TRUE(panel->ButtonContainer->activeSelf());
        EXPECT_EQ(panel->RetryButton->activeSelf(), c.retryShown);
    }
    // A second video after a completed one: the multiplier is not applied again.
    Scores().Reset(Level());
    Finish(2.0f, 7);
    panel->Initialize(false);
    Engine::AdSimulator::Active().SetOutcome(Outcome::Completed);
    panel->WatchAdSelected();
    // Requested twice with no frame in between: applied twice, the multiplier would give 28
    // instead of 14.
    panel->WatchAdSelected();
    Step();
    EXPECT_EQ(Scores().GetScore(), 14);
    EXPECT_FALSE(panel->MultiplierContainer->activeSelf());
}

} // namespace
} // namespace GameplayTest
