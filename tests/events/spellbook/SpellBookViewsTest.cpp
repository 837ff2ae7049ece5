// The spell-book screens on their shipped templates and the stepped clock: the season screen
// with its prize track, the season-finish dialog, the top bar's count widget and the badge.
// A season "running" of three prizes (targets 100, 50, 70; the last is the main prize) is
// chosen on day 13, so the feature is open unless a test closes it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "events/spellbook/SeasonSpellbookView.h"
#include "events/spellbook/SpellBookPrizeViews.h"
#include "events/spellbook/SpellbookCountWidget.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "tests/events/spellbook/SpellBookWorld.h"
#include "tests/support/engine/TestPaths.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"

namespace SpellBookTest {
namespace {

namespace UI = Brasswick::UI;
using Code::Brasswick::UI::SpellBook::BaseSpellBookPrizeViewItem;
using Code::Brasswick::UI::SpellBook::SpellBookPrizesView;
using Code::Brasswick::UI::SpellBook::SpellBookPrizeViewItem;
using ::Cindervale::SeasonSpellbookView;
using ::Cindervale::SpellbookCountWidget;

// StartSeason puts both dates into the season record, so every fixture test runs inside this one
// window unless it builds a record of its own.
const char* kRunningStart = "12/1/2025";
const char* kRunningEnd = "2/1/2026";

// Holds the engine, the UI service and the spell-book world for one test. A test calls StartSeason
// first, then Screen, then Initialize on the screen, because the track is built from the season
// that is active by then.
class SpellBookViews : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root and the caches are process-wide, so each test points them at the
        // shipped data here and TearDown undoes it. The cache is cleared after the root changes so
        // that nothing loaded under another root is served.
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        // The template is a member and not a local, so it stays alive through TearDown, after the
        // service bound from it has been torn down.
        uiTemplate = Engine::GameObject::CreateDetached("UI");
        uiTemplate->AddComponent<UI::CindervaleUIService>();
        ui = world.kernel->BindFromTemplate(uiTemplate->GetComponent<UI::CindervaleUIService>(), nullptr, false, false,
                                            true);
        // The bridge gets the world's container before a test creates a screen or widget, since
        // those have their services injected from it.
        bridge = world.kernel->BindFromNewObject<::Cindervale::TicworkService>();
        bridge->InitializeContent(world.container);
        // A bare view is enough here: the tests use it only as the view half of the active pair
        // that OnScreen sets.
        gameplay = Keep(Engine::GameObject::Create("Gameplay"))->AddComponent<UI::ViewBase>();
    }
    void TearDown() override {
        // Overlays go first, while the UI service that owns them still exists. The kept objects
        // follow, and the kernel's object goes last because the services bound to it may still be
        // used by the others.
        if (ui) ui->DestroyAllOverlays();
        // Keep stores whatever it is given, including the null of a template that failed to
        // instantiate, hence the check in the loop.
        for (Engine::GameObject* object : objects)
            if (object != nullptr) Engine::Object::DestroyImmediate(object);
        Engine::Object::DestroyImmediate(world.kernel->gameObject());
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Brasswick::Core::Messenger::Cleanup();
    }

    // The season chosen on `day` (13: the gate opens at the stage start).
    std::shared_ptr<SeasonSpellBook> StartSeason(int32_t day = 13,
                                                 std::vector<SpellBookPrizeData> prizes = Prizes({100, 50, 70}),
                                                 int32_t mainPrize = 2) {
        // The record has to be in the world before the content is initialized and the stage
        // begins, because the active season is read right after those two steps. `mainPrize`
        // counts from zero: 2 is the last of three prizes, 5 the last of six.
        world.AddRecords(std::vector<std::shared_ptr<SeasonSpellBookData>>{
            Season("running", kRunningStart, kRunningEnd, std::move(prizes), mainPrize)});
        // The content stays in a member so that it lives as long as the test, not just as long as
        // this call.
        main = std::make_shared<GameContent>("mg01_content", day);
        world.InitializeContent(main);
        world.BeginStage();
        return world.service->activeSeason();
    }
    // The shipped screen, laid out on a 540x960 frame as the canvas would.
    SeasonSpellbookView* Screen() {
        // The view is preloaded by name so that GetView below has an instance to return for its
        // type.
        ui->PreLoadViews(std::vector<std::string>{"SeasonSpellbookView"});
        auto* screen = dynamic_cast<SeasonSpellbookView*>(
            ui->GetView(UI::CindervaleUIService::eViewTypes::SeasonSpellbookView));
        // A wrong component type gives null as well as a missing view, so callers assert on the
        // result before they use it.
        if (screen == nullptr) return nullptr;
        // The track's scrolling depends on real sizes, so the screen is put under a frame with a
        // fixed size. The frame goes through Keep and is destroyed in TearDown.
        Engine::GameObject* frame = Keep(Engine::GameObject::Create("Frame"));
        frame->AddComponent<Engine::RectTransform>()->SetSizeDelta(Engine::Vector2(540, 960));
        screen->transform()->SetParent(frame->transform(), false);
        return screen;
    }
    // Takes the prize's index, not its row. With three prizes, prize 0 is in row 2 and prize 2 in
    // row 0. The result is null if the prize has no item or the item is of another type.
    static SpellBookPrizeViewItem* Item(SeasonSpellbookView* screen, int prize) {
        return dynamic_cast<SpellBookPrizeViewItem*>(screen->_spellBookPrizesView->ItemOfPrize(prize));
    }
    // Writes the active pair directly, without a screen change. Name and view are independent
    // here, so a test can claim another screen is showing while passing the same view.
    void OnScreen(const std::string& name, UI::ViewBase* view) { ui->ActiveViewPair = {name, Engine::Ref<UI::ViewBase>(view)}; }
    // Advances the stepped clock, so durations in these tests are game time and do not depend on
    // the machine. Tests that measure a short delay pass a smaller step than 20 ms.
    static void Run(int64_t ms, int64_t step = 20) { Engine::Runtime::Instance().RunFor(ms, step); }
    // A missing label gives a marker text of its own, so it cannot pass for a label that is
    // present but blank.
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "<none>"; }
    // Shown by its own flag (the screen itself may be hidden).
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeSelf(); }
    // Null counts as not shown, so a negative check also passes when the reference is unset. The
    // template test at the end of the file checks that the references are set.
    static bool Shown(const Engine::Component* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }
    // Registers the object for destruction in TearDown and returns the same pointer, so a creation
    // call can be wrapped in place. Objects kept here must not be destroyed by the test itself.
    Engine::GameObject* Keep(Engine::GameObject* object) {
        objects.push_back(object);
        return object;
    }

    KernelServicesTest::LogRecorder log;
    World world{12};
    std::unique_ptr<Engine::GameObject> uiTemplate;
    UI::CindervaleUIService* ui = nullptr;
    ::Cindervale::TicworkService* bridge = nullptr;
    UI::ViewBase* gameplay = nullptr;
    std::shared_ptr<GameContent> main;
    // Plain pointers to the objects TearDown destroys, in the order they were kept.
    std::vector<Engine::GameObject*> objects;
};

// ---- season screen and prize track ---------------------------------------------------------

TEST_F(SpellBookViews, TheTrackListsTheHighestPrizeFirstWithCumulativeGoalsAndEachPrizesOwnBar) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    ASSERT_NE(book, nullptr);
    // 120 points fill the target of 100 and leave 20 for the next prize. Nothing is claimed, so
    // prize 0 ends up reached but uncollected.
    book->AddAmount(120);  // prize 0 reached (uncollected), 20 of prize 1's 50
    SeasonSpellbookView* screen = Screen();
    ASSERT_NE(screen, nullptr) << "the shipped screen registers as SeasonSpellbookView";
    screen->Initialize(world.container);

    SpellBookPrizesView* track = screen->_spellBookPrizesView.Get();
    ASSERT_EQ(track->Count(), 3);
    // Rows run opposite to prize indices: row 0 holds prize 2, row 1 prize 1 and row 2 prize 0.
    for (int k = 0; k < 3; ++k) {
        BaseSpellBookPrizeViewItem* item = track->ListItems[static_cast<size_t>(k)].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->SpellBookPrize()->index(), 2 - k) << "highest prize first";
        EXPECT_EQ(item->Index, k);
        EXPECT_EQ(item->transform()->GetSiblingIndex(), k + 1) << "place 0 stays with the track's head";
    }

    // What one prize's item should show: its goal text, its own bar, and whether the bar jumps,
    // the claim button shows and the odd background is used.
    struct Row {
        int prize;
        std::string goal;
        double barMax, barValue;
        bool jumps, claim, odd;
    };
    // Goals add up along the track while bars do not: prize 1's goal is 100 + 50 = 150 but its bar
    // reads 20 of 50, and prize 2's goal is 150 + 70 = 220 with a bar of 0 of 70. Prizes 0 and 2
    // take the odd background, that is, the first and third counted from one.
    const std::vector<Row> rows = {{0, "", 100, 100, true, true, true},
                                   {1, "150", 50, 20, false, false, false},
                                   {2, "220", 70, 0, false, false, true}};
    for (const Row& row : rows) {
        SpellBookPrizeViewItem* item = Item(screen, row.prize);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Text(item->goal), row.goal) << row.prize;
        EXPECT_DOUBLE_EQ(item->progressBar->MaxValueDouble(), row.barMax) << "the prize's own target: " << row.prize;
        EXPECT_DOUBLE_EQ(item->progressBar->CurrentValueDouble(), row.barValue) << row.prize;
        EXPECT_EQ(item->progressBar->JumpToValue, row.jumps) << "a reached prize is full at once: " << row.prize;
        EXPECT_EQ(Shown(item->claimButton.Get()), row.claim) << row.prize;
        EXPECT_EQ(Shown(item->oddBackground), row.odd) << row.prize;
        EXPECT_EQ(Shown(item->evenBackground), !row.odd) << row.prize;
        EXPECT_FALSE(Shown(item->claimedContainer)) << row.prize;
        // The helper's prizes pay 10 more each: x10 for prize 0, x20 for prize 1 and x30 for prize
        // 2.
        EXPECT_EQ(Text(item->amountText), "x" + std::to_string(10 * (row.prize + 1))) << row.prize;
    }
    // The season bar ends at the current prize's cumulative goal, 100 + 50, and not at the
    // season's total of 220. Its value is the full 120 points, where prize 1's own bar shows only
    // 20.
    EXPECT_DOUBLE_EQ(screen->_progressBar->MaxValueDouble(), 150) << "the season bar is cumulative";
    EXPECT_DOUBLE_EQ(screen->_progressBar->CurrentValueDouble(), 120);
    EXPECT_EQ(Text(screen->_mainPrizeGoalCost), "220");
}

TEST_F(SpellBookViews, CompletingAPrizeRebindsTheNewCurrentPrizeAndTheOneJustWonOnly) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    SeasonSpellbookView* screen = Screen();
    ASSERT_NE(screen, nullptr);
    screen->Initialize(world.container);
    screen->Initialize(world.container);  // a second stage set-up keeps one handler each
    // Binding an item writes its goal text, so an item that still reads "untouched" afterwards was
    // not bound again. That is how the test tells which items were redrawn.
    for (int prize = 0; prize < 3; ++prize) Item(screen, prize)->goal->SetText("untouched");

    // 110 completes prize 0 and carries 10 over to prize 1, so those two items change and prize 2
    // has no reason to be redrawn.
    book->AddAmount(110);
    EXPECT_EQ(Text(Item(screen, 0)->goal), "") << "prize 0 is reached";
    EXPECT_TRUE(Shown(Item(screen, 0)->claimButton.Get()));
    EXPECT_EQ(Text(Item(screen, 1)->goal), "150");
    EXPECT_DOUBLE_EQ(Item(screen, 1)->progressBar->CurrentValueDouble(), 10) << "the overflow carried over";
    EXPECT_EQ(Text(Item(screen, 2)->goal), "untouched");
    EXPECT_DOUBLE_EQ(screen->_progressBar->MaxValueDouble(), 150);
}

TEST_F(SpellBookViews, ProgressAfterTheLastPrizeRebindsTheLastItemInsteadOfIndexingPastTheTrack) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    SeasonSpellbookView* screen = Screen();
    ASSERT_NE(screen, nullptr);
    screen->Initialize(world.container);
    // 100 + 50 + 70 is exactly 220, so the saved index moves to 3, one past the last prize's index
    // of 2.
    book->AddAmount(220);
    ASSERT_EQ(book->savedData()->prizeIndex(), 3) << "every prize is complete";
    // Marked only after the prizes are complete, so the texts show what the next notice alone
    // redraws.
    Item(screen, 2)->goal->SetText("untouched");
    Item(screen, 1)->goal->SetText("untouched");

    book->AddAmount(5);  // a progress notice with the saved index at the prize count
    EXPECT_EQ(Text(Item(screen, 2)->goal), "") << "the last item is drawn again";
    EXPECT_EQ(Text(Item(screen, 1)->goal), "untouched");
    EXPECT_TRUE(Shown(Item(screen, 2)->claimButton.Get()));
}

TEST_F(SpellBookViews, OpeningScrollsToTheHighestCompletedPrizeAndPlaysTheUnlockedTimelineOnceTheMainPrizeIsWon) {
    // Six rows: more than the track shows at once.
    std::shared_ptr<SeasonSpellBook> book = StartSeason(13, Prizes({100, 50, 70, 80, 90, 100}), 5);
    SeasonSpellbookView* screen = Screen();
    ASSERT_NE(screen, nullptr);
    screen->Initialize(world.container);
    // The scroll position is read from the ScrollRect on the same object as the component that
    // does the scrolling.
    Engine::ScrollRect* scroll = screen->_spellBookPrizesView->ScrollRectEnsureVisible->GetComponent<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // 1 with the first row at the top.
    auto offset = [scroll] { return scroll->normalizedPosition().y; };

    // Every opening picks its scroll target afresh, so the test closes and reopens the screen
    // around each change of progress.
    screen->Activate();
    // 1.5 seconds is long enough for the scroll to come to rest before the position is read.
    Run(1500);
    EXPECT_FLOAT_EQ(offset(), 1) << "nothing completed: the track stays where it is";
    EXPECT_FALSE(Shown(screen->_unlockedTimeline.Get()));
    screen->DeActivate();

    // 100 + 50 completes prizes 0 and 1 exactly. Of the six rows, prize 1 is in row 4, so the
    // position has to drop into the lower half, where 0 is the bottom.
    book->AddAmount(150);  // prizes 0 and 1: the second row from the bottom
    screen->Activate();
    Run(1500);
    EXPECT_LT(offset(), 0.5f) << "scrolled down towards prize 1";
    EXPECT_FALSE(Shown(screen->_unlockedTimeline.Get()));
    screen->DeActivate();

    // The six targets add up to 490 and the book now has 650 points, so the main prize at index 5
    // is complete. It sits in row 0, which is why the track returns to the top.
    book->AddAmount(500);  // every prize, the main one first in the track
    screen->Activate();
    // Checked before any time runs: the timeline has to be shown and started by Activate itself.
    EXPECT_TRUE(Shown(screen->_unlockedTimeline.Get()));
    EXPECT_TRUE(screen->_unlockedTimeline->IsPlaying());
    Run(1500);
    EXPECT_FLOAT_EQ(offset(), 1) << "back to the top row";
    screen->DeActivate();
    screen->Activate();
    EXPECT_TRUE(screen->_unlockedTimeline->IsPlaying()) << "every opening plays it again";
}

TEST_F(SpellBookViews, ClaimingShowsTheRewardsDialogOnlyWhenTheGrantPaidSomething) {
    // Prize 0 pays 10 gold; prize 1 names no currency and pays nothing.
    std::shared_ptr<SeasonSpellBook> book =
        StartSeason(13, {SpellBookPrizeData("gold", 10, "", 100), SpellBookPrizeData("", 5, "", 50),
                         SpellBookPrizeData("gold", 30, "", 70)});
    SeasonSpellbookView* screen = Screen();
    ASSERT_NE(screen, nullptr);
    screen->Initialize(world.container);
    // 100 + 50 completes prizes 0 and 1 and leaves prize 2 open, so both cases below claim a prize
    // that is really due.
    book->AddAmount(150);

    struct Case {
        int prize;
        bool dialog;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.prize);
        SpellBookPrizeViewItem* item = Item(screen, c.prize);
        ASSERT_NE(item, nullptr);
        item->ClaimRewards();
        EXPECT_EQ(ui->CheckOverlay("OverlayRewards"), c.dialog);
        // Without a dialog there is no overlay to read, and the checks below dereference it.
        if (!c.dialog) continue;
        EXPECT_EQ(Text(ui->GetOverlay("OverlayRewards")->TitleRichText),
                  Brasswick::Core::Localization::ScriptLocalization::Get("TXT_SPELLBOOK_REWARDS_TITLE", true));
        EXPECT_TRUE(Shown(Item(screen, c.prize)->claimedContainer)) << "the item is drawn again as claimed";
        EXPECT_FALSE(Shown(Item(screen, c.prize)->claimButton.Get()));
        // The first case's dialog is removed so that the second case's CheckOverlay cannot find
        // it.
        ui->DestroyAllOverlays();
    }
}

TEST(SpellBookCountdown, APrefixWithoutItsPlaceholderIsFollowedByTheDuration) {
    // Text on both sides of the placeholder is kept, here the closing "!". In the second form the
    // duration is simply appended, so the prefix has to bring its own trailing space.
    EXPECT_EQ(SeasonSpellbookView::CountdownText("Ends in {0}!", "2d 3h"), "Ends in 2d 3h!");
    EXPECT_EQ(SeasonSpellbookView::CountdownText("Ends in ", "2d 3h"), "Ends in 2d 3h");
}

TEST_F(SpellBookViews, TheFinishDialogListsTheGrantedPrizesHighestFirst) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    auto* dialog = dynamic_cast<::Cindervale::SeasonSpellBookFinishOverlay*>(ui->ShowOverlay("OverlaySeasonSpellBookFinish"));
    ASSERT_NE(dialog, nullptr) << "the template carries the dialog";
    // The cast goes through the interface and not the concrete class, because that is the type the
    // finish flow asks for.
    auto* answer = dynamic_cast<::Cindervale::ISeasonSpellBookFinishDialog*>(dialog);
    ASSERT_NE(answer, nullptr) << "the main object's finish flow finds it by its interface";
    // The prizes go in lowest first and must come out reversed. Prize 1 is left out, so the
    // indices 2 and 0 checked below belong to the prizes and not to their rows. No points were
    // added: the dialog shows the list it is handed and does not filter it by progress.
    answer->Initialize({book->prizes()[0], book->prizes()[2]});
    SpellBookPrizesView* track = dialog->_prizesView.Get();
    ASSERT_EQ(track->Count(), 2);
    EXPECT_EQ(track->ListItems[0]->SpellBookPrize()->index(), 2);
    EXPECT_EQ(track->ListItems[1]->SpellBookPrize()->index(), 0);
}

// ---- the top bar's count widget --------------------------------------------------------------

class SpellbookCounter : public SpellBookViews {
protected:
    // The base set-up has to run first: it sets the resource root the widget's template is loaded
    // from and binds the UI service the widget works with.
    void SetUp() override {
        SpellBookViews::SetUp();
        Engine::GameObject* object = Keep(Engine::Template::Instantiate("Prefabs/UI/Panels/SpellbookCountWidget"));
        ASSERT_NE(object, nullptr);
        widget = object->GetComponent<SpellbookCountWidget>();
        ASSERT_NE(widget, nullptr);
        Run(40);  // started: injected, the initial timeline played
        // One counter takes starts and the other takes ends, so one activation with no
        // deactivation means the widget is still out. The listeners are added after the start-up
        // run, so nothing played there is counted.
        widget->ActivatePlayable->played.AddListener([this](Engine::Timeline&) { ++activations; });
        widget->DeactivatePlayable->stopped.AddListener([this](Engine::Timeline&) { ++deactivations; });
        // The widget plays its sequences only over the gameplay screen, so this is the starting
        // state for each test.
        OnScreen("Gameplay", gameplay);
    }
    // Every (maximum, value) the bar passes through, one entry per change, from now on.
    void TraceBar() {
        // The state at the moment of the call becomes the first entry, so call this after the
        // points are added and before the widget is notified.
        UI::FillableBar* bar = widget->progressBar.Get();
        trace.clear();
        trace.emplace_back(bar->MaxValueDouble(), bar->CurrentValueDouble());
        tracing = true;
    }
    void RunTraced(int64_t ms) {
        // The bar is sampled once per 20 ms step, so two changes within one step would show up as
        // one entry.
        for (int64_t t = 0; t < ms; t += 20) {
            Run(20);
            UI::FillableBar* bar = widget->progressBar.Get();
            const std::pair<double, double> now{bar->MaxValueDouble(), bar->CurrentValueDouble()};
            // `tracing` is tested first because `trace` is empty until TraceBar has run, and
            // back() needs at least one entry.
            if (tracing && trace.back() != now) trace.push_back(now);
        }
    }

    SpellbookCountWidget* widget = nullptr;
    int activations = 0;
    int deactivations = 0;
    bool tracing = false;
    std::vector<std::pair<double, double>> trace;
};

TEST_F(SpellbookCounter, WithTheFeatureClosedNoSequenceShowsAnything) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason(12);  // day 12, no goal claimed: closed
    ASSERT_NE(book, nullptr);
    ASSERT_FALSE(world.service->savedData()->active());
    // All three entry points of the widget are tried, since each one starts a sequence of its own
    // and has to check the gate.
    const std::array<std::function<void()>, 3> notices{[&] { widget->UpdateProgress(book); },
                                                       [&] { widget->CompletePrice(book); },
                                                       [&] { widget->Complete(book); }};
    for (const std::function<void()>& notice : notices) {
        notice();
        Run(3000);
        EXPECT_EQ(activations, 0);
    }
    // Activating the saved data opens the feature even though the day is still 12.
    world.service->savedData()->Activate();
    widget->UpdateProgress(book);
    Run(3000);
    // The counter is never reset, so exactly 1 also shows that the three earlier notices were
    // dropped and not kept for later.
    EXPECT_EQ(activations, 1) << "once open, the same notice plays";
}

TEST_F(SpellbookCounter, PointsGainedUnderADialogPlayOnlyOnceItClosesAndTheGameplayScreenShows) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    // Puts the bar at the season's current state, 0 of 100, which the sequence then fills from.
    widget->Initialize(book);
    UI::OverlayBase* dialog = ui->ShowOverlay("OverlayOk");
    ASSERT_NE(dialog, nullptr);
    book->AddAmount(20);
    widget->UpdateProgress(book);
    Run(3000);
    EXPECT_EQ(activations, 0) << "a dialog is open";

    dialog->DismissSelected();
    // Only the screen's name changes. With the dialog gone, it is the one condition still holding
    // the sequence back.
    OnScreen("SeasonSpellbookView", gameplay);
    Run(3000);
    EXPECT_EQ(activations, 0) << "another screen is shown";

    OnScreen("Gameplay", gameplay);
    Run(3000);
    // The notice was given once, before the dialog closed, so the sequence waited for its turn
    // instead of being lost.
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 1);
    EXPECT_DOUBLE_EQ(widget->progressBar->MaxValueDouble(), 100);
    EXPECT_DOUBLE_EQ(widget->progressBar->CurrentValueDouble(), 20);
}

TEST_F(SpellbookCounter, AWonPrizeDrainsTheBarOnlyWhenPointsCarriedOver) {
    using State = std::pair<double, double>;  // the bar's maximum and value
    struct Case {
        double gain;
        std::vector<State> states;
    };
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    // A gain of 100 leaves nothing over: the full bar goes straight to the next prize at 0 of 50.
    // A gain of 110 leaves 10, so the bar is first emptied at its old maximum, {100, 0}, and then
    // fills to 10 of 50. The entries hold no in-between values because the bar's value is its
    // target, not the animated fill.
    for (const Case& c : {Case{100, {{100, 0}, {100, 100}, {50, 0}}},
                          Case{110, {{100, 0}, {100, 100}, {100, 0}, {50, 10}}}}) {
        SCOPED_TRACE(c.gain);
        // Both cases share one season, so it is reset and the widget is initialized again to bring
        // the bar back to 0 of 100.
        book->Reset();
        widget->Initialize(book);
        Run(1000);
        book->AddAmount(c.gain);
        TraceBar();
        widget->CompletePrice(book);
        RunTraced(6000);
        EXPECT_EQ(trace, c.states);
    }
}

TEST_F(SpellbookCounter, BadgesHearOfAWonPrize1350MsAfterTheRewardSetsOffWhileTheSequenceStillRuns) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    Engine::GameObject* badgeObject = Keep(Engine::GameObject::Create("SpellbooksButton"));
    std::unique_ptr<Engine::GameObject> mark = Engine::GameObject::CreateDetached("Dot");
    auto* badge = badgeObject->AddComponent<::Cindervale::UIBreadCrumbSpellbook>();
    badge->NotificationTemplate = Engine::Ref<Engine::GameObject>(mark.get());
    badge->Initialize();
    // The target is on the badge's own object, as on the shipped button, and has to be registered
    // with the UI service for the widget to launch the reward at it.
    auto* target = badgeObject->AddComponent<::Cindervale::CindervaleLaunchAtTargetUIRecipient>();
    target->SetType(UI::LaunchAtTargetUIRecipient::eTargetType::SpellbookReward);
    ui->RegisterLaunchTargetRecipient(target);
    // Negative means nothing has been launched yet. The loop below relies on this to know when to
    // stop.
    int64_t launchedAt = -1;
    const std::shared_ptr<ITimerService> clock = world.timerService;
    target->OnLaunchArrived = [&launchedAt, clock](Engine::GameObject*) { launchedAt = clock->timestamp(); };
    widget->PrizeCompletePlayable->SetDuration(5);  // the celebration outlasts the badge's delay

    book->AddAmount(220);
    // Consumed after the points are added, so that a badge lit by them is not taken for the one
    // the widget's sequence raises.
    badge->Consume();
    widget->Complete(book);
    // Runs in 10 ms steps for at most 20 seconds of game time, so a reward that never sets off
    // fails the assertion instead of hanging the test.
    for (int i = 0; i < 2000 && launchedAt < 0; ++i) Run(10, 10);
    ASSERT_GE(launchedAt, 0) << "the reward icon set off";
    // 1300 ms is just short of the delay and the next 60 ms bring it to 1360, just past 1350. The
    // 10 ms step keeps the rounding well inside that margin.
    Run(1300, 10);
    EXPECT_FALSE(badge->IsShown());
    Run(60, 10);
    EXPECT_TRUE(badge->IsShown());
    EXPECT_EQ(deactivations, 0) << "the celebration is still playing";
}

TEST_F(SpellbookCounter, SequencesSideBySideEachEndWhenALaterOneTakesTheBarOrTheBarStops) {
    std::shared_ptr<SeasonSpellBook> book = StartSeason();
    widget->Initialize(book);
    Run(1000);
    // Counts the routines on both the UI service and the widget, because a sequence's routines may
    // run on either one.
    auto running = [this] { return ui->RoutineCount() + widget->RoutineCount(); };
    ASSERT_EQ(running(), 0u);
    book->AddAmount(10);
    widget->UpdateProgress(book);
    // After 100 ms the first sequence is still in its opening pause, so the second one starts
    // beside it and later takes over the bar.
    Run(100);
    book->AddAmount(10);
    widget->UpdateProgress(book);
    EXPECT_EQ(running(), 2u);
    Run(6000);
    EXPECT_EQ(running(), 0u) << "neither sequence is left waiting for its bar";
    // Both gains are in the bar, 10 + 10, whichever sequence filled it last.
    EXPECT_DOUBLE_EQ(widget->progressBar->CurrentValueDouble(), 20);

    // A bar hidden in the middle of its fill stops the fill: the wait ends with it.
    book->AddAmount(10);
    widget->UpdateProgress(book);
    Run(500 + 300 + 60);  // past the pause and the activation, into the fill
    // Confirms that the sequence is still under way, so that hiding the bar below really
    // interrupts it.
    ASSERT_EQ(running(), 1u);
    widget->progressBar->gameObject()->SetActive(false);
    Run(3000);
    EXPECT_EQ(running(), 0u);
}

// ---- templates -------------------------------------------------------------------------------

TEST(SpellBookTemplates, TheScreensDialogWidgetAndBadgeLoadWithTheirFieldsSet) {
    // Created before the first load, so errors logged while any of the four templates loads are
    // seen by the check at the end.
    KernelServicesTest::LogRecorder log;
    // This test has no fixture, so it sets the root itself and undoes it on its last lines.
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    Engine::Resources::ClearCache();
    {
        // Components are read straight from the template's root without making an instance. The
        // pointers into it are used only within this block, and each block lets go of its template
        // before the caches are cleared.
        auto screen = Engine::Template::Load("Prefabs/UI/Views/SeasonSpellbookView");
        ASSERT_NE(screen, nullptr);
        const auto* view = screen->root()->GetComponent<SeasonSpellbookView>();
        ASSERT_NE(view, nullptr);
        for (bool set : {bool(view->_progressBar), bool(view->_timeText), bool(view->_title), bool(view->_description),
                         bool(view->_spellBookPrizesView), bool(view->_mainPrizeUnlockedImage),
                         bool(view->_mainPrizeStrokeImage), bool(view->_mainPrizeStoneImage),
                         bool(view->_mainPrizeGoalCost), bool(view->_collectLastRewardButton),
                         bool(view->_corvinSpeechBubble), bool(view->_unlockedTimeline), bool(view->_mainPrizeDragonCard),
                         bool(view->_mainPrizeDetailsButton), bool(view->_corvinButton)})
            EXPECT_TRUE(set);
        const SpellBookPrizesView* track = view->_spellBookPrizesView.Get();
        ASSERT_NE(track->ListItemTemplate.Get(), nullptr);
        EXPECT_TRUE(track->ListParent && track->ScrollRectEnsureVisible);
        // The track declares its item template by the base type, so the cast also proves that the
        // shipped row is the kind of item the screen tests work with.
        const auto* row = dynamic_cast<const SpellBookPrizeViewItem*>(track->ListItemTemplate.Get());
        ASSERT_NE(row, nullptr);
        for (bool set : {bool(row->amountText), bool(row->prizeImage), bool(row->oddBackground), bool(row->evenBackground),
                         bool(row->progressBar), bool(row->goal), bool(row->goalStroke), bool(row->completedAmountText),
                         bool(row->completePrizeImage), bool(row->claimedContainer), bool(row->prizeConector),
                         bool(row->claimButton)})
            EXPECT_TRUE(set);
        // Only the red channel is compared, so the two colours in the template have to differ in
        // red.
        EXPECT_NE(row->goalStrokeReachedColor.r, row->goalStrokeNotReachedColor.r) << "reached and open goals differ";
    }
    {
        auto dialog = Engine::Template::Load("Prefabs/UI/Overlays/OverlaySeasonSpellBookFinish");
        ASSERT_NE(dialog, nullptr);
        const auto* overlay = dialog->root()->GetComponent<::Cindervale::SeasonSpellBookFinishOverlay>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->_prizesView && overlay->_prizesView->ListItemTemplate && overlay->CloseButton);
    }
    {
        auto bar = Engine::Template::Load("Prefabs/UI/Overlays/OverlayFreemiumBar");
        ASSERT_NE(bar, nullptr);
        const auto* top = bar->root()->GetComponent<UI::CindervaleFreemiumBar>();
        ASSERT_NE(top, nullptr);
        // The widget is reached through the top bar's own field, which checks that link as well.
        // The counter tests above load the widget's template on its own.
        const SpellbookCountWidget* widget = top->SpellbookCountWidget.Get();
        ASSERT_NE(widget, nullptr) << "the widget sits in the top bar";
        for (bool set : {bool(widget->progressBar), bool(widget->InitializePlayable), bool(widget->ActivatePlayable),
                         bool(widget->DeactivatePlayable), bool(widget->PrizeCompletePlayable),
                         bool(widget->SpellbookFromTransform), bool(widget->RewardFromTransform),
                         bool(widget->ReceiveSpellbookLaunchTemplate), bool(widget->LaunchRewardLaunchTemplate)})
            EXPECT_TRUE(set);
    }
    {
        auto navigation = Engine::Template::Load("Prefabs/UI/Overlays/OverlayNavigation");
        ASSERT_NE(navigation, nullptr);
        const auto* bottom = navigation->root()->GetComponent<UI::CindervaleNavigationBar>();
        ASSERT_NE(bottom, nullptr);
        const auto* button = bottom->SpellbooksButton.Get();
        ASSERT_NE(button, nullptr);
        // The badge and the launch target have to be on the button's own object: both are looked
        // up there and not among its children.
        const auto* badge = button->gameObject()->GetComponent<::Cindervale::UIBreadCrumbSpellbook>();
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->NotificationTemplate && badge->NotificationParent);
        const auto* target = button->gameObject()->GetComponent<::Cindervale::CindervaleLaunchAtTargetUIRecipient>();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->TargetType, UI::LaunchAtTargetUIRecipient::eTargetType::SpellbookReward);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
    Engine::Template::ClearCache();
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace SpellBookTest
