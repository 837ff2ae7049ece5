// The rewards dialog from its shipped templates: the order of the cards, the reveal one tap
// at a time, the summary after a gacha chest, skipping, and the flights to the HUD, which a
// recording launcher stands in for.
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/IRewardLauncher.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/hud/RewardOverlay.h"
#include "tests/ui/UiTestSupport.h"

#include "game/content/CindervaleDatabaseService.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "stage/DragonData.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/assets/Resources.h"
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::DiContainer;
using Brasswick::Core::Messenger;
namespace fs = std::filesystem;

// The game's UI service as the dialog sees it, recording every launch.
class LaunchRecordingUI : public Engine::ComponentImpl<LaunchRecordingUI, CindervaleUIService> {
public:
    // Reward ids in launch order. The fixture's UI lives through a whole test, so tests that loop
    // over cases clear this first.
    std::vector<std::string> launched;
    // ASSERT_NE returns from this function on a null reward, so the dereference after it is never
    // reached with one.
    void LaunchRewardToRecipient(Engine::Transform*, const std::shared_ptr<Brasswick::Core::RewardBaseData>& reward,
                                 bool fromUI, bool) override {
        EXPECT_TRUE(fromUI);
        ASSERT_NE(reward, nullptr);
        launched.push_back(reward->RewardID);
    }

protected:
    void AddToDictionary(ViewBase*) override {}
};
ENGINE_CLASS(LaunchRecordingUI, Brasswick::UI::CindervaleUIService);

// The id doubles as the type string, so "D1" matches the dragon set up by the fixture whichever of
// the two fields is looked up, and "A" or "coins" matches none.
std::shared_ptr<Cindervale::RewardData> Reward(const std::string& id) {
    auto record = std::make_shared<Cindervale::RewardData>();
    record->RewardID = id;
    record->RewardTypeString = id;
    record->RewardAmount = 1;
    record->RewardAmountString = "1";
    return record;
}

// Each test gets its own resource root, container and UI service. The two shipped templates are
// copied into a temporary folder, and the dialog is then opened through the UI service just as the
// game's overlays are.
class RewardDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("cindervale-rewards-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* shipped : {"OverlayRewards.json", "OverlayRewardsSummary.json"}) {
            const fs::path target = root / "Resources/Prefabs/UI/Overlays" / shipped;
            fs::create_directories(target.parent_path());
            fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI/Overlays" / shipped, target);
        }
        Engine::Resources::SetRoot(root);
        // The cache goes after the root changes, so a template loaded under an earlier root is not
        // handed out again.
        Engine::Resources::ClearCache();

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        database = container->Bind<Cindervale::CindervaleDatabaseService>();
        for (const char* dragon : {"D1", "D2"}) {
            // A dragon is found in two steps, for example "D1" to "dragon_D1" and from there to
            // its DragonData. Ids without these entries get currency cards.
            database->CurrencyIdToMetadataId[dragon] = std::string("dragon_") + dragon;
            database->DragonIdToDragonDataMap[std::string("dragon_") + dragon] = std::make_shared<Cindervale::DragonData>();
        }
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        ui = container->BindFromTemplate(uiTemplate->AddComponent<LaunchRecordingUI>(), nullptr, false, false, true);
        // The template has served once the binding is made. The service used from here on is the
        // one BindFromTemplate returned, so the template can go before dependencies are resolved.
        Engine::Object::DestroyImmediate(uiTemplate);
        container->ResolveDependencies(false);
        ui->SetDependencies(nullptr, nullptr);
    }
    void TearDown() override {
        Engine::Object::DestroyImmediate(installer);
        // The messenger is shared by the process, and a test's listener may capture its locals by
        // reference, so it must not outlive the test.
        Messenger::Cleanup();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        // With an error code the removal cannot throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A wrong or missing overlay is recorded as a failure but still returned as null, as EXPECT
    // does not stop the test.
    RewardOverlay* Open(const std::string& name = RewardOverlay::kOverlayRewards) {
        auto* dialog = dynamic_cast<RewardOverlay*>(ui->ShowOverlay(name));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Ids of all cards in list order, hidden ones included; Shown keeps just the active ones.
    static std::vector<std::string> Order(const RewardOverlay* dialog) {
        std::vector<std::string> ids;
        for (const auto& item : dialog->RewardListView->ListItems) ids.push_back(item->RewardBaseData()->RewardID);
        return ids;
    }
    static std::vector<std::string> Shown(const RewardOverlay* dialog) {
        std::vector<std::string> ids;
        for (const auto& item : dialog->RewardListView->ListItems)
            if (item->gameObject()->activeSelf()) ids.push_back(item->RewardBaseData()->RewardID);
        return ids;
    }
    // Taps the first card on show, as a player would.
    void TapShown(RewardOverlay* dialog) {
        for (const auto& item : dialog->RewardListView->ListItems)
            if (item->gameObject()->activeSelf()) {
                item->SelectedFromButton();
                // The tap may already have revealed the next card, and going on with the loop
                // would tap that one too.
                return;
            }
        ADD_FAILURE() << "no card on show";
    }
    bool IsOpen(const std::string& name) { return ui->CheckOverlay(name); }

    // Declared first and so destroyed last, after the database reference below is released.
    UiTests::SteppedRuntime runtime;
    fs::path root;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    LaunchRecordingUI* ui = nullptr;
};

TEST_F(RewardDialog, DragonsGoLastInReverseAndEachTapRevealsTheNextCardInListOrder) {
    RewardOverlay* dialog = Open();
    // A and B keep their order at the front; the dragons D1 and D2 move behind them and swap,
    // giving A, B, D2, D1.
    dialog->PopulateRewards({Reward("A"), Reward("D1"), Reward("B"), Reward("D2")});
    EXPECT_EQ(Order(dialog), (std::vector<std::string>{"A", "B", "D2", "D1"}));
    EXPECT_NE(dynamic_cast<DragonRewardListViewItem*>(dialog->RewardListView->ListItems[2].Get()), nullptr);
    EXPECT_NE(dynamic_cast<CurrencyRewardListViewItem*>(dialog->RewardListView->ListItems[0].Get()), nullptr);

    std::vector<std::string> revealed;
    for (int tap = 0; tap < 4; ++tap) {
        // This must be an ASSERT: front() on an empty list would be undefined.
        ASSERT_EQ(Shown(dialog).size(), 1u) << "one card at a time";
        revealed.push_back(Shown(dialog).front());
        const bool last = tap == 3;
        TapShown(dialog);
        // The backdrop stays for the next card, and goes only after the last (a dragon).
        EXPECT_EQ(dialog->BackgroundObjects[0]->activeSelf(), !last) << tap;
    }
    EXPECT_EQ(revealed, (std::vector<std::string>{"A", "B", "D2", "D1"}));
    EXPECT_EQ(ui->launched, (std::vector<std::string>{"A", "B", "D2", "D1"})) << "all fly, in list order, once";
    runtime.Frames(2);
    EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards));
}

TEST_F(RewardDialog, OneCurrencyRewardClosesOnOneTapAndASecondDeactivationLaunchesNothing) {
    RewardOverlay* dialog = Open();
    int consumed = 0;
    auto onConsumed = [&consumed] { ++consumed; };
    Messenger::AddListener(Brasswick::Core::MessageConstants::Name(
                               Brasswick::Core::MessageConstants::eMessageConstant::RewardsConsumed),
                           Engine::Delegate<void()>(onConsumed));
    dialog->PopulateRewards({Reward("coins")});
    EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"coins"})) << "revealed at once";
    TapShown(dialog);
    EXPECT_EQ(ui->launched, (std::vector<std::string>{"coins"}));
    // The tap on the only card has already completed the dialog, so this second call must leave
    // the launch count at one and the consumed message at one.
    dialog->DeActivate();
    EXPECT_EQ(ui->launched.size(), 1u);
    runtime.Frames(2);
    EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards));
    EXPECT_EQ(consumed, 1);
}

TEST_F(RewardDialog, AnEmptyListClosesTheDialogAtOnce) {
    RewardOverlay* dialog = Open();
    dialog->PopulateRewards({});
    runtime.Frames(2);
    EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards));
    EXPECT_TRUE(ui->launched.empty());
}

TEST_F(RewardDialog, PopulatingAnOpenDialogAppends) {
    RewardOverlay* dialog = Open();
    dialog->PopulateRewards({Reward("A")});
    // Asking for an overlay that is already open gives the same dialog, so its first card is kept
    // and the second call to PopulateRewards adds to it.
    EXPECT_EQ(Open(), dialog) << "the open dialog is handed back";
    dialog->PopulateRewards({Reward("B")});
    EXPECT_EQ(Order(dialog), (std::vector<std::string>{"A", "B"}));
}

// The summary needs all three conditions: a gacha, not a goal, and more than one reward. Each of
// the other two cases breaks exactly one of them.
TEST_F(RewardDialog, OnlyAGachaOfSeveralRewardsOutsideAGoalOpensTheSummary) {
    struct Case {
        const char* name;
        bool isGoal;
        int rewards;
        bool summary;
    };
    for (const Case& c : {Case{"gacha of three", false, 3, true}, Case{"gacha of one", false, 1, false},
                          Case{"goal with a gacha of three", true, 3, false}}) {
        SCOPED_TRACE(c.name);
        ui->launched.clear();
        RewardOverlay* dialog = Open();
        ASSERT_TRUE(dialog->ShowSummary) << "the shipped dialog asks for the summary";
        // The flags are set before PopulateRewards, which acts on them: with the intro skipped,
        // the chest waits for OpenChest and no card is active yet.
        dialog->IsGacha = true;
        dialog->IsGoal = c.isGoal;
        dialog->SkipIntro = true;
        std::vector<std::shared_ptr<Cindervale::RewardData>> rewards;
        for (int i = 0; i < c.rewards; ++i) rewards.push_back(Reward("R" + std::to_string(i)));
        dialog->PopulateRewards(rewards);
        EXPECT_TRUE(Shown(dialog).empty()) << "the chest comes first";
        dialog->OpenChest();
        // The chest takes some frames to open, and there is no card to tap before the first one is
        // revealed.
        runtime.Frames(60);
        for (int i = 0; i < c.rewards; ++i) TapShown(dialog);

        // Read before more frames are stepped, because the dialog closes within the next two when
        // there is no summary.
        RewardOverlay* summary = dialog->Summary();
        EXPECT_EQ(summary != nullptr, c.summary);
        if (summary != nullptr) {
            EXPECT_EQ(Shown(summary), (std::vector<std::string>{"R0", "R1", "R2"})) << "all at once";
            EXPECT_TRUE(IsOpen(RewardOverlay::kOverlayRewards));
            summary->DismissSelected();
            runtime.Frames(40);
            EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewardsSummary));
        }
        runtime.Frames(2);
        EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards));
        // For the gacha of three the total stays 3 after the summary has shown the same rewards
        // again, so the summary launches none of its own.
        EXPECT_EQ(static_cast<int>(ui->launched.size()), c.rewards) << "each reward flies once";
    }
}

TEST_F(RewardDialog, AGachaIntroShowsTheChestAndItsButtonWhenItsTimelineEnds) {
    RewardOverlay* dialog = Open();
    // A timeline of half a second is hung on the dialog as its intro. It has to be in place before
    // PopulateRewards, which starts it.
    Engine::GameObject* introObject = Engine::GameObject::Create("GachaIntro", dialog->transform());
    auto* intro = introObject->AddComponent<Engine::Timeline>();
    intro->_duration = 0.5f;
    dialog->GachaIntroPlayable = intro;
    dialog->IsGacha = true;
    dialog->SkipIntro = false;
    ASSERT_NE(dialog->OpenGachaChestButton.Get(), nullptr) << "the shipped dialog has the chest button";
    dialog->PopulateRewards({Reward("R0"), Reward("R1")});
    auto buttonShown = [&] { return dialog->OpenGachaChestButton->gameObject()->activeSelf(); };
    EXPECT_TRUE(intro->IsPlaying());
    EXPECT_FALSE(buttonShown()) << "not during the intro";
    // The two waits fall on either side of the intro's end: at 16 ms a frame, 10 frames are 160 ms
    // and 50 frames are 800 ms, against a duration of 500 ms.
    runtime.Frames(10);
    EXPECT_FALSE(buttonShown());
    runtime.Frames(40);
    EXPECT_FALSE(intro->IsPlaying());
    EXPECT_TRUE(buttonShown()) << "the intro's end begins the gacha";
    dialog->OpenChest();
    runtime.Frames(60);
    // R1 is in the list too but stays hidden until R0 is tapped.
    EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"R0"})) << "the chest opens on the first reward";
}

TEST_F(RewardDialog, SkipTapsTheRemainingCardsLastFirstAndCompletesOnce) {
    struct Case {
        int tapsBefore;
    };
    for (const Case& c : {Case{0}, Case{2}}) {
        SCOPED_TRACE(c.tapsBefore);
        ui->launched.clear();
        RewardOverlay* dialog = Open();
        dialog->PopulateRewards({Reward("A"), Reward("B"), Reward("C"), Reward("E")});
        // With two taps, A and B are done by hand and the skip has C and E left; with none it has
        // all four.
        for (int i = 0; i < c.tapsBefore; ++i) TapShown(dialog);
        dialog->SkipRewards();
        for (const auto& item : dialog->RewardListView->ListItems) EXPECT_TRUE(item->HasBeenDisplayed);
        // The launches come out in list order and once each for both cases, so cards tapped before
        // the skip are not launched a second time.
        EXPECT_EQ(ui->launched, (std::vector<std::string>{"A", "B", "C", "E"}));
        // Called before any frame is stepped, while the dialog has not yet closed.
        dialog->SkipRewards();
        EXPECT_EQ(ui->launched.size(), 4u) << "completion happens once";
        runtime.Frames(2);
        EXPECT_FALSE(IsOpen(RewardOverlay::kOverlayRewards));
    }
}

} // namespace
