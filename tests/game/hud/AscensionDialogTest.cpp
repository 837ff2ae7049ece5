// The begin-ascension dialog from its shipped template on a running game whose content has
// two regular days (s1, s2) and two end-game days (e1, e2); each day's ascension reward pays
// k potions in its lowest tier (1 for s1 .. 4 for e2). The ascension, the gacha's bonus and the
// dragon slots are stood in for by one recording double.
#include "tests/game/hud/HudWorld.h"

#include "ui/hud/DayDialogs.h"
#include "ui/hud/IAscensionDialogServices.h"
#include "ui/hud/RewardListViewItem.h"

#include "game/content/CindervaleContent.h"
#include "idle/Stage.h"
#include "kernel/DiContainer.h"
#include "game/content/RewardData.h"
#include "progression/IGoal.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;
using Ids = std::vector<std::string>;

// Opens the begin-ascension dialog on a small content of four known days and checks its title,
// goal progress, timelines and reward preview. AscensionContent rewrites the sample database,
// SetUp boots a game on it, and Open shows the dialog, which takes its figures from this double.
// The double writes its recorded calls into one list, so a test can check their order as well as
// their presence. State such as claimed goals or the current end-game day is set before Open,
// because the dialog fills itself when it is shown.
class FakeAscension : public IAscensionStart, public IHardCurrencyBonus, public ::Cindervale::IDragonSlots {
public:
    std::vector<std::string> calls;
    // The two fractions together pin rounding to the nearest whole number: 1234.6 has to show as
    // 1235, which truncation would miss, and 12.4 as 12, which rounding up would miss.
    double power = 1234.6;
    double bonus = 12.4;
    double GetAscensionPower(bool includeBaseBitePower) const override {
        // The interface makes this method const; the cast lets the call land in the same ordered
        // list as "fill" and "begin".
        const_cast<FakeAscension*>(this)->calls.push_back(includeBaseBitePower ? "power+base" : "power");
        return power;
    }
    void BeginAscension() override { calls.push_back("begin"); }
    double GetTotalHardCurrencyBonus() const override { return bonus; }
    void FillEmptySlots() override { calls.push_back("fill"); }
    bool IsDragonInSlot(::Cindervale::AttractionData::eAttractionType, const std::string&) const override { return false; }
};
ENGINE_CLASS(FakeAscension, Brasswick::UI::IAscensionStart, Brasswick::UI::IHardCurrencyBonus,
             ::Cindervale::IDragonSlots);

// The stage-progress list: marks as booleans.
class Marks : public Engine::ComponentImpl<Marks>, public IStageProgressMarks {
public:
    std::vector<bool> marks;
    // Starts over with `count` marks, all unset, so marks from an earlier fill do not survive.
    void FillMarks(int count) override { marks.assign(static_cast<size_t>(count), false); }
    int MarkCount() const override { return static_cast<int>(marks.size()); }
    // `at` throws for an index outside the filled range, so a dialog that marks more goals than it
    // announced fails instead of writing past the end.
    void SetMarkComplete(int index, bool complete) override { marks.at(static_cast<size_t>(index)) = complete; }
};

// A stage known only by its record id, to start the preview anywhere.
class StageWithId : public Ticwork::IStage {
public:
    explicit StageWithId(std::string id) : _id(std::move(id)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    // There is no saved state behind this stage, so a preview started from it has just the id to
    // work with.
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return nullptr; }

private:
    std::string _id;
};

// Edits the sample database as JSON and returns it as text for Boot. Stages and ascension rewards
// are replaced entirely, while ordinary rewards are added to the existing ones.
std::string AscensionContent() {
    return HudWorld::SampleContentDatabase([](std::string text) {
        nlohmann::json database = nlohmann::json::parse(text);
        auto& content = database["_contentData"]["_data"];
        // "s_none" is created below but stands in neither list, which makes it a day without a
        // successor.
        content["_stageIds"] = {"s1", "s2"};
        content["_endGameStageIds"] = {"e1", "e2"};
        // The first sample stage serves as the template, so the new days keep whatever other
        // fields a stage record has.
        nlohmann::json stage = database["_stageData"][0];
        nlohmann::json stages = nlohmann::json::array();
        // Starts from the existing rewards because the upper tier refers to "shells_50", which is
        // not created here.
        nlohmann::json rewards = database["_rewardData"];
        nlohmann::json ascension = nlohmann::json::array();
        int k = 0;
        for (const char* id : {"s1", "s2", "e1", "e2", "s_none"}) {
            // Counts s1 = 1, s2 = 2, e1 = 3, e2 = 4 and s_none = 5, so an amount on a card tells
            // which day it came from.
            ++k;
            stage["_data"]["_id"] = id;
            stage["_data"]["_numberOfGoalsRequired"] = 5;
            // An empty reward id gives "s_none" no ascension reward, the case in which the preview
            // has days but no amounts.
            stage["_data"]["_ascensionRewardId"] = std::string(id) == "s_none" ? "" : std::string("asc_") + id;
            stages.push_back(stage);
            const std::string pay = "potions_" + std::to_string(k);
            // Equal minimum and maximum fix the payment at `k`, so the tests can compare exact
            // amounts.
            rewards.push_back({{"type", "CurrencyRewardDataAsset"},
                               {"_data", {{"_id", pay}, {"_currencyId", "mg01_currency_potion"}, {"_min", k}, {"_max", k}}}});
            // The tier at 1000 pays the day's potions and the one at 3000 pays something else, so
            // a preview that took the wrong tier would show a different amount.
            ascension.push_back({{"type", "AscensionRewardDataAsset"},
                                 {"_data", {{"_id", std::string("asc_") + id},
                                            {"_ascensionRewardGroups",
                                             {{{"_ascensionScoreRequired", 1000}, {"_rewardIds", {pay}}},
                                              {{"_ascensionScoreRequired", 3000}, {"_rewardIds", {"shells_50"}}}}}}}});
        }
        database["_stageData"] = stages;
        database["_rewardData"] = rewards;
        database["_ascensionRewardData"] = ascension;
        return database.dump();
    });
}

class AscensionDialog : public HudWorld::World {
protected:
    void SetUp() override {
        World::SetUp();
        // The double is bound before Boot and the dialog, so it is in place when they ask for
        // these services.
        ascension = container->Bind<FakeAscension>(true);
        // The terms cover what the tests read: a title with a placeholder and an accented letter,
        // one without a placeholder, the progress pattern, and a day name under each stage id.
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(
            R"({"languages": [{"code": "en", "name": "English"}], "terms": {
                 "TXT_ENDGAME_BEGIN_ASCENSION_TITLE": {"en": "Day {0} ascends to the élite"},
                 "TXT_BEGIN_ASCENSION_TITLE": {"en": "The ascension"},
                 "TXT_TOTAL_NUMBER_GOALS_COMPLETE": {"en": "{0} of {1}"},
                 "s1": {"en": "Meadow"}, "s2": {"en": "Hollow"}, "e1": {"en": "Ember"}, "e2": {"en": "Ash"}}})",
            "ascension-terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
        ASSERT_TRUE(Boot(AscensionContent()));
        ASSERT_NO_FATAL_FAILURE(SetUpStage());
    }
    // Returns null, with a failure already recorded, when the overlay throws or is of another
    // type. Callers still have to stop on null themselves.
    BeginAscensionOverlay* Open() {
        BeginAscensionOverlay* dialog = nullptr;
        try {
            dialog = dynamic_cast<BeginAscensionOverlay*>(ui->ShowOverlay("OverlayBeginAscension"));
        } catch (const std::exception& e) {
            std::string lines;
            // Adds the log's error lines to the failure, since the exception text alone may not
            // say which part of the template or content was at fault.
            for (const auto& line : log.Lines())
                if (line.level >= Engine::LogLevel::Error) lines += line.text + "\n";
            ADD_FAILURE() << e.what() << "\n" << lines;
        }
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Claims the stage's goals of the first track (game currency), `count` of them.
    void ClaimGoals(int count) {
        for (int i = 0; i < count; ++i) {
            // Read again on each pass, because claiming a goal changes which goals are active.
            auto stage = CurrentStage();
            std::shared_ptr<Ticwork::IGoal> goal;
            // Takes the first active goal that is not null; `!goal` keeps later ones from
            // replacing it.
            for (const auto& active : stage->activeGoals())
                if (active && !goal) goal = active;
            ASSERT_NE(goal, nullptr);
            // Pays in the currency the goal counts: an id that begins with "coins" gets game
            // currency, any other gets hard currency. The full target amount is added, so the goal
            // can be claimed right away.
            AddCurrency(goal->staticDataId().rfind("coins", 0) == 0 ? "mg01_currency_game" : "shrd_currency_hard",
                        goal->targetProgression());
            stage->ClaimGoal(goal);
        }
    }
    static std::vector<double> Amounts(const BeginAscensionOverlay& dialog) {
        std::vector<double> amounts;
        for (const auto& item : dialog.RewardList->ListItems)
            if (const auto* record = item->RewardBaseData()) amounts.push_back(record->RewardAmount);
        return amounts;
    }
    static Ids Days(const BeginAscensionOverlay& dialog) {
        Ids days;
        for (const auto& data : dialog.PreviewStages()) days.push_back(data->id());
        return days;
    }

    std::shared_ptr<FakeAscension> ascension;
};

TEST_F(AscensionDialog, ADayThatCannotAscendPlaysTheDenyTimelineAndShowsPowerAndBonusAsWholeNumbers) {
    BeginAscensionOverlay* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TitleText->text(), "DAY 1 ASCENDS TO THE ÉLITE") << "upper case beyond ASCII";
    EXPECT_EQ(dialog->BitePowerText->text(), "= 1235");
    EXPECT_EQ(dialog->GemBonusText->text(), "= 12");
    // "power" without "+base" also shows that the dialog asks for the figure without the base bite
    // power.
    EXPECT_EQ(ascension->calls, (Ids{"fill", "power"})) << "the slots are filled before the power is read";
    EXPECT_TRUE(dialog->DenyAscensionPlayable->IsPlaying());
    EXPECT_FALSE(dialog->AllowAscensionPlayable->IsPlaying());
    EXPECT_TRUE(dialog->RewardList->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->EndGameContainer->activeSelf());

    dialog->BeginButton->Press();
    Frames(2);
    EXPECT_EQ(ascension->calls.back(), "begin") << "the dialog does not block the begin itself";
    EXPECT_FALSE(IsOpen("OverlayBeginAscension"));
}

TEST_F(AscensionDialog, ThreeOfFiveGoalsMarkTheFirstThreeAndAllFiveLetTheDayAscend) {
    ClaimGoals(3);
    BeginAscensionOverlay* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The recording list replaces the dialog's own after it has opened, which is why the progress
    // has to be filled once more by hand.
    auto* marks = Engine::GameObject::Create("Marks", dialog->transform())->AddComponent<Marks>();
    dialog->ProgressList = marks;
    dialog->PopulateStageProgress(*CurrentStage());
    EXPECT_EQ(dialog->GoalProgressText->text(), "3 of 5");
    EXPECT_EQ(marks->marks, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(dialog->DenyAscensionPlayable->IsPlaying());
    // The dialog is closed and opened again so that it reads the goals claimed in between; 3 + 2
    // makes the required 5.
    dialog->DismissSelected();
    Frames(2);

    ClaimGoals(2);
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->AllowAscensionPlayable->IsPlaying());
    EXPECT_FALSE(dialog->DenyAscensionPlayable->IsPlaying());
}

TEST_F(AscensionDialog, ThePreviewShowsTheLowestTierOfThisDayAndTheNextTwoEachUnderItsDayLabel) {
    BeginAscensionOverlay* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Days(*dialog), (Ids{"s1", "s2", "e1"}));
    // These are the `k` values of s1, s2 and e1 from the lowest tier.
    EXPECT_EQ(Amounts(*dialog), (std::vector<double>{1, 2, 3}));
    const Ids names{"Meadow", "Hollow", "Ember"};
    ASSERT_EQ(dialog->RewardList->ListItems.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        RewardListViewItem* item = dialog->RewardList->ListItems[k].Get();
        EXPECT_TRUE(item->gameObject()->activeSelf()) << "every card is revealed";
        auto* day = item->gameObject()->GetComponentInChildren<RewardDayView>(true);
        ASSERT_NE(day, nullptr);
        EXPECT_TRUE(day->gameObject()->activeSelf());
        EXPECT_EQ(day->StageName->text(), names[k]);
        EXPECT_EQ(day->CurrentDayObject->activeSelf(), k == 0) << "only today is marked";
    }
}

TEST_F(AscensionDialog, FromTheLastRegularDayThePreviewGoesOnToTheEndGameDaysWhichWrapAround) {
    BeginAscensionOverlay* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* from;
        Ids days;
        std::vector<double> amounts;
    };
    // From s2 the list runs on into e1 and e2. From e2 it wraps to e1 and reaches e2 again, giving
    // 4, 3, 4. A day found in neither list repeats itself three times and pays nothing.
    for (const Case& c : {Case{"s2", {"s2", "e1", "e2"}, {2, 3, 4}}, Case{"e2", {"e2", "e1", "e2"}, {4, 3, 4}},
                          Case{"s_none", {"s_none", "s_none", "s_none"}, {}}}) {
        SCOPED_TRACE(c.from);
        dialog->PopulateRewards(StageWithId(c.from), *Content());
        EXPECT_EQ(Days(*dialog), c.days);
        EXPECT_EQ(Amounts(*dialog), c.amounts);
    }
}

TEST_F(AscensionDialog, OnAnEndGameDayTheRewardsGiveWayToTheEndGameContainerAndTheDaysReadQuestionMarks) {
    // Set before the dialog opens, since the title and the containers are chosen at that point.
    Content()->cindervaleContentSavedData()->SetCurrentEndGameStageId("e1");
    BeginAscensionOverlay* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TitleText->text(), "THE ASCENSION") << "no day number, and no placeholder, in the end game";
    EXPECT_FALSE(dialog->RewardList->gameObject()->activeSelf());
    EXPECT_TRUE(dialog->EndGameContainer->activeSelf());
    // Without this check the loop would pass on an empty list. The cards are still built although
    // their container is hidden.
    ASSERT_FALSE(dialog->RewardList->ListItems.empty());
    for (const auto& item : dialog->RewardList->ListItems) {
        auto* day = item->gameObject()->GetComponentInChildren<RewardDayView>(true);
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->StageName->text(), "?");
    }
}

} // namespace
