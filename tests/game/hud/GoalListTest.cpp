// The goal list under the currency bar on a running game: which goals it shows and when it
// is visible, the cards' progress, complete look and countdown, the claim with its input
// block, and the two goal dialogs. The sample content's first day has a track of three game
// currency goals (coins_a, coins_b, coins_c, 10 each) and one of three hard currency goals
// (gems_a.., 2 each), every goal paying one potion.
#include "tests/game/hud/HudWorld.h"

#include "ui/core/UIBreadCrumbBase.h"
#include "ui/hud/GoalDialogs.h"
#include "ui/hud/UIObjectType.h"
#include "ui/widgets/FillableBar.h"

#include "idle/Stage.h"
#include "idle/EventManager.h"
#include "progression/IGoal.h"
#include "progression/goals/GoalEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Brasswick::UI;
using HudWorld::SampleContentDatabase;
using Ids = std::vector<std::string>;

constexpr const char* kGameCurrency = "mg01_currency_game";
// Every source of the input block uses this one overlay name, so IsOpen(kBlock) tells that input
// is blocked but not by whom.
constexpr const char* kBlock = "OverlayDisableUIInput";

// The sample with the first day's goal tracks replaced.
std::string WithTracks(const std::vector<Ids>& tracks) {
    // Only the first stage's tracks are replaced; the rest of the sample stays as it is. Each
    // inner list becomes one track: {{"coins_a"}} gives [{"_goalIds": ["coins_a"]}], while {{},
    // {}} gives two tracks without goals, which is not the same as no tracks.
    return SampleContentDatabase([&](std::string text) {
        nlohmann::json database = nlohmann::json::parse(text);
        nlohmann::json sequences = nlohmann::json::array();
        for (const Ids& track : tracks) sequences.push_back({{"_goalIds", track}});
        database["_stageData"][0]["_data"]["_goalDataSequences"] = sequences;
        return database.dump();
    });
}

class GoalList : public HudWorld::World {
protected:
    // A failed ASSERT leaves only this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Start(const std::string& database = SampleContentDatabase()) {
        ASSERT_TRUE(Boot(database));
        ASSERT_NO_FATAL_FAILURE(SetUpStage());
        ASSERT_NE(Goals(), nullptr);
    }
    // Reads the list's own switch, so a hidden parent does not make the list count as hidden.
    bool ListShown() const { return Goals()->gameObject()->activeSelf(); }
    // The card's goal made claimable by collecting its game currency.
    void Complete(const std::string& goalId) {
        // Adds just what is missing: with 3 of 10 collected it grants 7. It works only for goals
        // that count the game currency, and the final check catches any other.
        auto goal = ActiveGoal(goalId);
        ASSERT_NE(goal, nullptr);
        AddCurrency(kGameCurrency, goal->targetProgression() - goal->currentProgression());
        ASSERT_TRUE(goal->canClaim());
    }
};

TEST_F(GoalList, TheStageSetUpShowsOneCardPerActiveGoalInSlotOrderNamedForTheBot) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(CardGoals(), (Ids{"coins_a", "gems_a"}));
    EXPECT_TRUE(ListShown());
    GoalListViewItem* coins = Card("coins_a");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->gameObject()->name(), "GoalListViewItem");
    ASSERT_NE(coins->GoalCompleteObject.Get(), nullptr);
    EXPECT_EQ(coins->GoalCompleteObject->name(), "GoalComplete_coins_a");
    EXPECT_FALSE(coins->GoalCompleteObject->activeSelf()) << "nothing collected yet";
    EXPECT_TRUE(coins->GoalIncompleteObject->activeSelf());
    EXPECT_EQ(coins->GoalTitle->text(), ActiveGoal("coins_a")->ToString());
    EXPECT_FLOAT_EQ(coins->ProgressBar->MaxValue(), 10);
    EXPECT_FLOAT_EQ(coins->ProgressBar->CurrentValue(), 0);
    // The y axis points up, so places below the bar are negative: -140 or less means at least 140
    // units down.
    EXPECT_FLOAT_EQ(Goals()->transform()->localPosition().y, Goals()->MainGameYOffset) << "the main content's place";
    EXPECT_LE(Goals()->MainGameYOffset, -140) << "under the bar and its second row";
    // An event world's milestone bar keeps to the second row, so its cards stand as high as the
    // main world's and end inside the top band too, never lower.
    EXPECT_LE(Goals()->EventYOffset, -140) << "under the bar and its second row in an event world too";
    // The larger y is the higher place, so an event world's list may sit level with the main one
    // or above it.
    EXPECT_GE(Goals()->EventYOffset, Goals()->MainGameYOffset) << "an event world's cards end no lower";
}

// The tracks exist but hold no goals. The hidden end-game object shows that an empty list alone
// does not turn the day into an end-game day.
TEST_F(GoalList, AStageWhoseGoalSlotsAreEmptyGivesAnEmptyHiddenList) {
    ASSERT_NO_FATAL_FAILURE(Start(WithTracks({{}, {}})));
    EXPECT_TRUE(CardGoals().empty());
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(Goals()->EndGameObject->activeSelf()) << "a regular day";
}

TEST_F(GoalList, TheListShowsOnlyOverTheStageWhileTheHudSetAllowsTheGoalButton) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        const char* view;
        int32_t flags;
        bool shown;
    };
    // The cases run on one HUD, each starting from the state the last one left. The final row
    // repeats the first to show that the list comes back after the store. None and Nothing are
    // different flags: the first keeps the list visible, the second hides it.
    const Case cases[] = {
        {"Gameplay", UIObjectType::All, true},
        {"Gameplay", UIObjectType::NavBar | UIObjectType::FreemiumBar, false},
        {"Gameplay", UIObjectType::CollectGoalBtn, true},
        {"Gameplay", UIObjectType::None, true},
        {"Gameplay", UIObjectType::Nothing, false},
        {"Store", UIObjectType::All, false},
        {"Gameplay", UIObjectType::All, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.flags));
        // The view is switched only when it differs from the active one, so in most cases the
        // flags are the only thing that changes.
        if (ui->GetActiveViewName().value_or("") != c.view) Show(c.view);
        ui->CheckEnableUIObjects(c.flags);
        EXPECT_EQ(ListShown(), c.shown);
    }
}

TEST_F(GoalList, AGoalTurningClaimablePlaysItsCompleteTimelineOnceAndTheReadySoundOnEveryUpdate) {
    ASSERT_NO_FATAL_FAILURE(Start());
    GoalListViewItem* coins = Card("coins_a");
    ASSERT_NE(coins, nullptr);
    int completePlays = 0;
    // Attached before the first gain, so the count covers each play from the start.
    coins->GoalCompletePlayable->played.AddListener([&](Engine::Timeline&) { ++completePlays; });

    // Each gain in a frame of its own: the recorded sounds are the ones that started playing.
    auto gain = [&](double amount) {
        AddCurrency(kGameCurrency, amount);
        Frames(2);
    };
    gain(4);
    EXPECT_FLOAT_EQ(coins->ProgressBar->CurrentValue(), 4);
    EXPECT_EQ(completePlays, 0);
    EXPECT_EQ(Played("GoalReadyToCollect"), 0);

    // 4 + 6 reaches the target of 10, and this is the one change to claimable in the test.
    gain(6);
    EXPECT_EQ(completePlays, 1);
    EXPECT_TRUE(coins->GoalCompleteObject->activeSelf());
    EXPECT_FALSE(coins->GoalIncompleteObject->activeSelf());
    EXPECT_EQ(Played("GoalReadyToCollect"), 1);

    // A completed goal stops counting; every later update of the card still sounds ready.
    for (int i = 0; i < 2; ++i) {
        // Called directly, because further currency would no longer move a completed goal. The two
        // calls add two sounds to the first one, which makes the three expected below, while the
        // timeline count stays at one.
        coins->UpdateProgress();
        Frames(2);
    }
    EXPECT_EQ(completePlays, 1) << "the complete look plays once per change to claimable";
    EXPECT_EQ(Played("GoalReadyToCollect"), 3) << "the ready sound on every update while claimable";
}

TEST_F(GoalList, AGameCurrencyGoalThatIsNeverReachedShowsInfinityAndNoCountdownPart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Frames(2);
    GoalListViewItem* coins = Card("coins_a");
    GoalListViewItem* gems = Card("gems_a");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(coins->IsCollectGoal());
    // With no income the remaining time is infinite, not zero. Zero is the value of a goal already
    // reached, as the second half of the test shows.
    EXPECT_TRUE(std::isinf(coins->DynamicCollectTimeRemaining())) << "no nest produces the game currency yet";
    EXPECT_FALSE(coins->HasDynamicCollect);
    EXPECT_FALSE(coins->DyanicCollectObject->activeSelf());
    EXPECT_EQ(coins->DynamicCollectTimeRemainingText->text(), "TXT_INFINITY");
    EXPECT_FALSE(gems->HasDynamicCollect) << "another currency never counts down";
    EXPECT_FALSE(gems->DyanicCollectObject->activeSelf());

    // Reached: the countdown part shows at zero, after a language change draws the cards again.
    Complete("coins_a");
    ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(
        R"({"languages": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Francais"}],
            "terms": {"TXT_INFINITY": {"en": "forever", "fr": "toujours"}}})",
        "t.json"));
    ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
    // English is set first so that the switch to French is a real change of language, which is
    // what redraws the cards.
    ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("fr"));
    // The card is looked up again, since the pointer from before the redraw may not be the card
    // now on screen.
    coins = Card("coins_a");
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->HasDynamicCollect);
    EXPECT_FLOAT_EQ(coins->DynamicCollectTimeRemaining(), 0);
    // HasDynamicCollect is already right at this point, but the countdown object is only expected
    // to be active after some frames have run.
    Frames(2);
    EXPECT_TRUE(coins->DyanicCollectObject->activeSelf());
    // The gems goal still has no countdown, so its text is the infinity term, now in French.
    EXPECT_EQ(Card("gems_a")->DynamicCollectTimeRemainingText->text(), "toujours");
}

// Pressing the card only starts the claim. The goal stays active and the rewards stay closed until
// the timeline stops, which falls between frame 10 and frame 30 here; then the block is lifted,
// the goal is claimed and coins_b takes its slot.
TEST_F(GoalList, AClaimBlocksInputUntilTheClaimedTimelineStopsThenTheNextGoalRefillsTheList) {
    ASSERT_NO_FATAL_FAILURE(Start());
    HudWorld::RewardsOnClaim rewards(ui, Events(), Currencies());
    Complete("coins_a");
    GoalListViewItem* coins = Card("coins_a");
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->SelectionButton->Press());
    EXPECT_TRUE(IsOpen(kBlock)) << "input is blocked while the card plays its claim";
    EXPECT_TRUE(ActiveGoal("coins_a")) << "claimed only once the timeline has stopped";
    EXPECT_EQ(rewards.opened, 0);

    Frames(10);
    EXPECT_TRUE(IsOpen(kBlock));
    Frames(20);
    EXPECT_FALSE(IsOpen(kBlock));
    EXPECT_EQ(rewards.opened, 1);
    EXPECT_EQ(ActiveGoal("coins_a"), nullptr);
    EXPECT_EQ(CardGoals(), (Ids{"coins_b", "gems_a"})) << "the goal that follows arrives and refills the list";
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(CurrentStage()->stageSavedData()->GetNumberOfCompletedGoals(), 1);
}

// Shows the input block when a goal is claimed, as a cut-scene that the claim starts does.
struct BlockOnClaim {
    // The subscription holds this object's address, so the object must not be copied or moved
    // while it lives. The shared pointer keeps the event bus alive until the destructor has
    // unsubscribed.
    BlockOnClaim(CindervaleUIService* service, std::shared_ptr<Ticwork::IEventManager> bus)
        : ui(service), events(std::move(bus)) {
        events->Subscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &BlockOnClaim::OnClaim));
    }
    ~BlockOnClaim() {
        // The delegate is built from the same object and method as in the constructor, so that it
        // matches the one to remove.
        events->Unsubscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &BlockOnClaim::OnClaim));
    }
    void OnClaim(Ticwork::ClaimGoalPlayerEvent&) { ui->ShowOverlay(kBlock); }
    CindervaleUIService* ui;
    std::shared_ptr<Ticwork::IEventManager> events;
};

enum class OtherBlock { None, OpenBefore, OpenedByTheClaim };
// The name is a full sentence for failure messages; blockedAfter tells whether the block must
// still be open once the claim is over.
struct BlockCase {
    const char* name;
    OtherBlock other;
    bool blockedAfter;
};

// gtest finds this overload by argument lookup and prints the sentence, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// gtest accepts only letters, digits and underscores in a test name, and each must be unique, so
// the suffix comes from the enum and not from the sentence in name.
std::string BlockCaseName(const ::testing::TestParamInfo<BlockCase>& info) {
    switch (info.param.other) {
    case OtherBlock::None: return "OwnBlock";
    case OtherBlock::OpenBefore: return "OpenBefore";
    case OtherBlock::OpenedByTheClaim: return "OpenedByTheClaim";
    }
    return "Unknown";
}

// Joins the goal list fixture with gtest's parameter interface, so the helpers and GetParam are
// both at hand.
class GoalClaimBlock : public GoalList, public ::testing::WithParamInterface<BlockCase> {};

// With no other source the claim's own block goes away. With one open beforehand, or one shown by
// the claim event itself, the overlay must outlast the claim, because someone else still needs it.
TEST_P(GoalClaimBlock, AClaimLiftsOnlyTheInputBlockItShowedItself) {
    const BlockCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    if (c.other == OtherBlock::OpenBefore) {
        ASSERT_NE(ui->ShowOverlay(kBlock), nullptr);
    }
    // Empty unless the case asks for the cut-scene. emplace builds it in place, so the subscribed
    // address stays valid, and it unsubscribes at the end of the test body, before the fixture is
    // torn down.
    std::optional<BlockOnClaim> cutScene;
    if (c.other == OtherBlock::OpenedByTheClaim) cutScene.emplace(ui, Events());
    Complete("coins_a");
    Card("coins_a")->Selected();
    EXPECT_TRUE(IsOpen(kBlock)) << "input is blocked while the claim plays";
    Frames(30);
    EXPECT_EQ(ActiveGoal("coins_a"), nullptr) << "claimed";
    EXPECT_EQ(IsOpen(kBlock), c.blockedAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, GoalClaimBlock,
    ::testing::Values(BlockCase{"nobody else blocks: the claim's own block is lifted", OtherBlock::None, false},
                      BlockCase{"a block open before the claim stays", OtherBlock::OpenBefore, true},
                      BlockCase{"a cut-scene's block opened by the claim stays", OtherBlock::OpenedByTheClaim, true}),
    BlockCaseName);

// The badge leaves the registry as soon as Selected returns, before a single frame has run and so
// before the goal is claimed.
TEST_F(GoalList, AClaimTakesTheCardsBadgeOutOfTheRegistry) {
    ASSERT_NO_FATAL_FAILURE(Start());
    GoalListViewItem* coins = Card("coins_a");
    auto* badge = coins->gameObject()->AddComponent<UIBreadCrumbBase>();
    badge->Initialize();
    auto registered = [&] {
        // The list is fetched anew on each call and held in a local, so begin and end belong to
        // the same container.
        const auto badges = ui->Breadcrumbs();
        return std::find(badges.begin(), badges.end(), badge) != badges.end();
    };
    ASSERT_TRUE(registered());
    Complete("coins_a");
    coins->Selected();
    EXPECT_FALSE(registered()) << "unregistered as the claim starts";
    Frames(30);
    EXPECT_EQ(ActiveGoal("coins_a"), nullptr);
}

TEST_F(GoalList, ATapOnACardWhoseGoalCannotBeClaimedDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    HudWorld::RewardsOnClaim rewards(ui, Events(), Currencies());
    // Nine of ten is one short of the target, the closest a goal can come in whole coins without
    // being claimable.
    AddCurrency(kGameCurrency, 9);
    Card("coins_a")->Selected();
    Frames(30);
    EXPECT_FALSE(IsOpen(kBlock));
    EXPECT_EQ(rewards.opened, 0);
    EXPECT_EQ(CardGoals(), (Ids{"coins_a", "gems_a"}));
}

TEST_F(GoalList, ClaimingTheLastGoalOfTheStageEmptiesAndHidesTheList) {
    // A single track with a single goal, so nothing moves up after the claim and the list has to
    // hide itself.
    ASSERT_NO_FATAL_FAILURE(Start(WithTracks({{"coins_a"}})));
    ASSERT_EQ(CardGoals(), (Ids{"coins_a"}));
    Complete("coins_a");
    Card("coins_a")->Selected();
    Frames(30);
    EXPECT_TRUE(CardGoals().empty());
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(IsOpen(kBlock));
}

TEST_F(GoalList, AClaimWithoutAStageLogsAndNeverLeavesInputBlocked) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Complete("coins_a");
    // A list of its own that was never given a stage, holding the claimable goal's card.
    Engine::GameObject* object = Engine::GameObject::Create("LoneGoals", Goals()->transform()->parent());
    // This list gets only a template and a parent, the two things it needs to build a card, and no
    // stage.
    auto* lone = object->AddComponent<GoalListView>();
    lone->ListItemTemplate = Goals()->ListItemTemplate;
    lone->ListParent = object->transform();
    lone->FillList(std::vector<ListObject>{ListObject::Of<Ticwork::IGoal>(ActiveGoal("coins_a"))}, true, false);
    ASSERT_EQ(lone->Count(), 1);
    // The block goes up before the missing stage is noticed, so the failing path has to lift it
    // too. The goal itself stays claimable on the real stage.
    lone->ClaimGoal(*lone->ListItems.front());
    EXPECT_TRUE(IsOpen(kBlock));
    Frames(30);
    EXPECT_FALSE(IsOpen(kBlock));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[GoalListView][ClaimGoal] No stage to claim goal coins_a on"));
    EXPECT_TRUE(ActiveGoal("coins_a")->canClaim()) << "nothing was claimed";
}

// The hint passes through two terms: the currency's own name, "embers", is put in the place of
// {0}, which gives "Nests make embers".
TEST_F(GoalList, TheDetailsDialogDrawsTheGoalOnceAndNamesTheGameCurrencyInItsHint) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(
        R"({"languages": [{"code": "en", "name": "English"}], "terms": {
             "TXT_COLLECT_GOLD_GOAL_HINT": {"en": "Nests make {0}"}, "mg01_currency_game": {"en": "embers"}}})",
        "t.json"));
    ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
    AddCurrency(kGameCurrency, 3);
    ASSERT_TRUE(Card("coins_a")->DetailsButton->Press());
    auto* details = dynamic_cast<GoalDetailsOverlay*>(ui->GetOverlay("OverlayGoalDetails"));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ActiveGoal, ActiveGoal("coins_a"));
    EXPECT_EQ(details->DescriptionRichText->text(), "Nests make embers");
    GoalListViewItem* card = details->GoalItem.Get();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->SubscribeToEvents);
    EXPECT_FLOAT_EQ(card->ProgressBar->CurrentValue(), 3);
    // 3 + 4 makes 7 on the card in the list, which follows the goal's events. The dialog's card
    // has SubscribeToEvents off and keeps the 3 it was drawn with.
    AddCurrency(kGameCurrency, 4);
    EXPECT_FLOAT_EQ(card->ProgressBar->CurrentValue(), 3) << "the dialog's card follows no goal events";
    EXPECT_FLOAT_EQ(Card("coins_a")->ProgressBar->CurrentValue(), 7);
}

TEST_F(GoalList, TheNewGoalDialogShowsAGoalOfTheStageByIdAndClosesForAnUnknownOne) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* dialog = dynamic_cast<NewGoalOverlay*>(ui->ShowOverlay("OverlayFTUENewGoal"));
    ASSERT_NE(dialog, nullptr);
    dialog->Initialize("gems_a");
    EXPECT_FALSE(dialog->IsCollectGoal()) << "not a countdown of the game currency";
    EXPECT_EQ(dialog->GoalItem->Goal(), ActiveGoal("gems_a"));
    EXPECT_TRUE(dialog->EnableIfNotCollect.front()->activeSelf());
    EXPECT_FALSE(dialog->EnableIfCollectGoal.front()->activeSelf());
    // An empty name switches the picture off quietly, whereas a name that no atlas holds is logged
    // as an error.
    dialog->SetGoalImage("");
    EXPECT_FALSE(dialog->GoalImage->enabled());
    dialog->SetGoalImage("no_such_picture");
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Unable to find image in atlases named no_such_picture"));
    // The first dialog is dismissed and given two frames to go, so the overlay shown next starts
    // without the gems goal.
    dialog->DismissSelected();
    Frames(2);

    auto* unknown = dynamic_cast<NewGoalOverlay*>(ui->ShowOverlay("OverlayFTUENewGoal"));
    ASSERT_NE(unknown, nullptr);
    // An id the stage does not know is logged together with the stage's name, and the dialog
    // closes by itself within the two frames.
    unknown->Initialize("nope");
    Frames(2);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Couldn't find goal with id nope in stage mg01_stage001"));
    EXPECT_FALSE(IsOpen("OverlayFTUENewGoal"));
}

} // namespace
