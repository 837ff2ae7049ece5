// The reference front-end's boost rows, modifier panel, trade view and timed
// chest view on real framework boosts, clock and chests: the timed boost's
// clock and bar per frame, a plain boost's fixed row, the panel's lines, the
// trade cooldown and offer, and the chest's countdown, claim and
// auto-complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/Boost.h"
#include "economy/Trade.h"
#include "engine/ui/Slider.h"
#include "idle/StageEvents.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/TimerTrunk.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "tests/tools/ReferenceRowsSupport.h"
#include "reference/CanvasBoostView.h"
#include "reference/CanvasModifierView.h"
#include "reference/CanvasTimerTrunkView.h"
#include "reference/CanvasTradeView.h"
#include "reference/ReferenceTimeText.h"

namespace ReferenceBoostTradeTrunkRowsTest {

using namespace Ticwork;
using namespace ReferenceRowsSupport;
using Ticwork::Tools::Common::CanvasBoostView;
using Ticwork::Tools::Common::CanvasModifierView;
using Ticwork::Tools::Common::CanvasTimerTrunkView;
using Ticwork::Tools::Common::CanvasTradeView;
using Ticwork::Tools::Common::FormatHoursMinutesSeconds;

// The clock values of these tests are in milliseconds. Chest records take seconds instead, which
// is why 3900 there is compared with 3900 * SECOND further down.
constexpr int64_t SECOND = 1000;
constexpr int64_t MINUTE = 60 * SECOND;
constexpr int64_t HOUR = 60 * MINUTE;

// The hour field never rolls over into days: 25 h reads 25:00:00 and 100 h grows to three digits.
// The flag pads only the hours; minutes and seconds have two digits either way.
TEST(ReferenceTimeText, HoursKeepWholeDays) {
    struct Case {
        int64_t ms;
        bool pad;
        const char* text;
    };
    // Partial seconds are cut, not rounded: 59 s and 999 ms still read 00:00:59. A negative
    // duration reads as zero, so a clock that ran past its end shows no minus sign.
    for (const Case& c : {Case{25 * HOUR, true, "25:00:00"}, Case{59 * SECOND + 999, true, "00:00:59"},
                          Case{0, true, "00:00:00"}, Case{-5 * SECOND, true, "00:00:00"},
                          Case{HOUR + 5 * MINUTE, false, "1:05:00"}, Case{10 * HOUR, false, "10:00:00"},
                          Case{25 * HOUR + 3 * MINUTE + 4 * SECOND, false, "25:03:04"},
                          Case{100 * HOUR, true, "100:00:00"}})
        EXPECT_EQ(FormatHoursMinutesSeconds(c.ms, c.pad), c.text) << c.ms;
}

// A plain boost and a timed one that runs 25 h per activation, at most 30 h.
const char* kDatabase = R"({
  "_modifierCategoryData": [
    {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "payout_mul", "_operation": "*", "_priority": 1}},
    {"type": "GeneratorSpeedModifierCategoryDataAsset", "_data": {"_id": "speed_mul", "_operation": "*", "_priority": 0}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "coins", "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "gems", "_defaultAvailable": true}}
  ],
  "_boostData": [
    {"type": "BoostDataAsset", "_data": {"_id": "double_coins", "_modifierDatas": [
      {"_affectAll": true, "_modifierCategoryId": "payout_mul", "_amounts": [2]},
      {"_affectAll": false, "_modifiableId": "nest", "_modifierCategoryId": "speed_mul", "_amounts": [0.5]}]}},
    {"type": "TimedBoostDataAsset", "_data": {"_id": "long_boost", "_duration": 90000000, "_maxDuration": 108000000,
      "_modifierDatas": [{"_affectAll": false, "_modifiableId": "nest", "_modifierCategoryId": "speed_mul", "_amounts": [3]}]}}
  ]
})";

// References are paths from the layout's root, so each needs the row's own name in front: for
// "Plain" the label becomes Plain/Name#Label. The panel reference carries no prefix, which makes
// both rows share one modifier panel. The bar starts with a maximum of 100 so that a test can see
// the view replace it.
std::string BoostRowJson(const std::string& name) {
    const std::string at = name + "/";
    return R"({"name": ")" + name + R"(", "components": [{"type": "CanvasBoostView", "fields": {
        "_boostText": {"ref": ")" + at + R"(Name#Label"},
        "_infoButton": {"ref": ")" + at + R"(Info#Button"},
        "_deactivateButton": {"ref": ")" + at + R"(Deactivate#Button"},
        "_progressSlider": {"ref": ")" + at + R"(Bar#Slider"},
        "_timeRemainingText": {"ref": ")" + at + R"(Time#Label"},
        "_modifierView": {"ref": "Panel#CanvasModifierView"}}}],
      "children": [
        {"name": "Name", "components": [{"type": "Label"}]},
        {"name": "Info", "components": [{"type": "Button"}]},
        {"name": "Deactivate", "components": [{"type": "Button"}]},
        {"name": "Bar", "components": [{"type": "Slider", "fields": {"_maxValue": 100}}]},
        {"name": "Time", "components": [{"type": "Label"}]}]})";
}

// The panel starts hidden and holds a single line, so a boost with two modifier records needs a
// second line made at run time. The trade text starts as "as laid out" to show whether anything
// wrote to it before a stage began.
const std::string kBoostLayout = R"({"name": "Canvas", "children": [
  {"name": "Panel", "active": false, "components": [{"type": "CanvasModifierView", "fields": {"_titleText": {"ref": "Panel/Title#Label"}}}],
   "children": [
     {"name": "Title", "components": [{"type": "Label"}]},
     {"name": "Line", "components": [{"type": "CanvasModifierDataView", "fields": {"_modifierText": {"ref": "Panel/Line#Label"}}}, {"type": "Label"}]}]},
  )" + BoostRowJson("Plain") + "," + BoostRowJson("Timed") + R"(,
  {"name": "Trade", "components": [{"type": "CanvasTradeView", "fields": {
      "_tradeText": {"ref": "Trade/Text#Label"}, "_acceptButton": {"ref": "Trade/Accept#Button"},
      "_rejectButton": {"ref": "Trade/Reject#Button"}, "_timerSlider": {"ref": "Trade/Bar#Slider"}}}],
   "children": [
     {"name": "Text", "components": [{"type": "Label", "fields": {"_text": "as laid out"}}]},
     {"name": "Accept", "components": [{"type": "Button"}]},
     {"name": "Reject", "components": [{"type": "Button"}]},
     {"name": "Bar", "components": [{"type": "Slider"}]}]}
]})";

// Holds raw pointers into the layout next to the two boosts from the world's modifiers. Every test
// begins with both boosts off and both rows not yet initialized, so the order of Activate and
// Initialize is part of what a test checks.
class ReferenceBoostRows : public EconomyFixture {
protected:
    std::string Database() const override { return kDatabase; }
    void SetUp() override {
        EconomyFixture::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // check the lines below would go on with a world that may be incomplete.
        if (HasFatalFailure())
            return;
        layout = BuildLayout(kBoostLayout);
        ASSERT_NE(layout, nullptr);
        plainRow = Find<CanvasBoostView>(layout, "Plain");
        timedRow = Find<CanvasBoostView>(layout, "Timed");
        panel = Find<CanvasModifierView>(layout, "Panel");
        ASSERT_TRUE(plainRow && timedRow && panel);
        plain = world->modifiers->GetModifier<IBoost>("double_coins");
        timed = world->modifiers->GetModifier<TimedBoost>("long_boost");
        ASSERT_TRUE(plain && timed);
        // Taken last, as the zero point for FrameAt and for the absolute times of the trade tests.
        start = world->timer->timestamp();
    }
    // One engine frame with the framework clock at `elapsed` after the start.
    void FrameAt(int64_t elapsed) {
        // The clock is set before the step so that the frame's updates read the new time. The
        // elapsed time is absolute, not added to earlier calls. The step's own 16 ms do not move
        // this clock: at elapsed 0 the row still reads 25:00:00 afterwards.
        world->timer->SetTime(start + elapsed);
        Engine::Runtime::Instance().Step(16);
    }
    // Looks at the object's own active flag and ignores its parents, so a bar can count as shown
    // inside a hidden row. A path that finds nothing counts as not shown.
    bool Shown(const std::string& path) {
        Engine::Transform* found = layout->transform()->Find(path);
        return found != nullptr && found->gameObject()->activeSelf();
    }
    // The qualified name is needed because this member hides the free function of the same name;
    // an unqualified call would find only the one-parameter form.
    void Press(const std::string& path) { ReferenceRowsSupport::Press(layout, path); }
    std::vector<std::string> PanelLines() { return ReferenceRowsSupport::PanelLines(*panel); }

    CanvasBoostView* plainRow = nullptr;
    CanvasBoostView* timedRow = nullptr;
    CanvasModifierView* panel = nullptr;
    std::shared_ptr<IBoost> plain;
    std::shared_ptr<TimedBoost> timed;
    int64_t start = 0;
};

TEST_F(ReferenceBoostRows, ATimedBoostShowsItsRemainingTimeInWholeHoursAndItsShareOfTheMaximum) {
    // Initialized while the boost is off, so the row has to appear later through the boost's
    // toggle and not through its state at set-up.
    timedRow->Initialize(timed, world->container);
    EXPECT_FALSE(Shown("Timed")) << "hidden while the boost is off";
    EXPECT_TRUE(Shown("Timed/Bar"));
    // The layout's maximum of 100 is replaced by 1, which lets the bar's value be the plain share
    // of the longest possible run.
    EXPECT_EQ(Find<Engine::Slider>(layout, "Timed/Bar")->maxValue(), 1.f);
    EXPECT_EQ(Text(layout, "Timed/Name"), "long_boost");

    timed->Activate();
    EXPECT_TRUE(Shown("Timed")) << "its toggle shows the row";
    struct Case {
        int64_t elapsed;
        const char* text;
        float share;
    };
    // The share is the remaining time over the 30 h maximum, not over the 25 h of one activation,
    // so a fresh boost starts at 25/30 and not at a full bar. One second before the first hour is
    // over, 24 h and 1 s remain. In the last case 1 ms remains: the text already reads zero, yet
    // the share is still above zero.
    for (const Case& c : {Case{0, "25:00:00", 25.f / 30}, Case{HOUR - SECOND, "24:00:01", (24 * HOUR + SECOND) / 108000000.f},
                          Case{HOUR, "24:00:00", 24.f / 30}, Case{25 * HOUR - 59 * SECOND, "00:00:59", 59000.f / 108000000},
                          Case{25 * HOUR - 1, "00:00:00", 1.f / 108000000}}) {
        // The cases are in rising order, so the clock only moves forward and the boost stays
        // active through the whole loop.
        FrameAt(c.elapsed);
        EXPECT_EQ(Text(layout, "Timed/Time"), c.text) << c.elapsed;
        EXPECT_FLOAT_EQ(Find<Engine::Slider>(layout, "Timed/Bar")->value(), c.share) << c.elapsed;
    }
    // The end is inclusive: at exactly 25 h the boost is off, one millisecond after the last case
    // above.
    FrameAt(25 * HOUR);
    EXPECT_FALSE(timed->isActive());
    EXPECT_FALSE(Shown("Timed")) << "the row goes with the boost's end";
}

TEST_F(ReferenceBoostRows, TheDeactivateButtonEndsTheBoostAndCleanupStopsFollowingIt) {
    // Here the boost runs before the row is set up, so the row must take its visibility from the
    // current state, as no toggle follows Initialize.
    timed->Activate();
    timedRow->Initialize(timed, world->container);
    EXPECT_TRUE(Shown("Timed"));
    Press("Timed/Deactivate");
    EXPECT_FALSE(timed->isActive());
    EXPECT_FALSE(Shown("Timed"));

    // The row is already hidden by the deactivation, so only a subscription that outlived Cleanup
    // could bring it back when the boost starts again.
    timedRow->Cleanup();
    timed->Activate();
    EXPECT_FALSE(Shown("Timed")) << "no longer followed";
}

// A plain boost has no duration, so the row drops the bar, and its visibility is decided once, in
// Initialize.
TEST_F(ReferenceBoostRows, APlainBoostRowHidesItsBarAndKeepsTheVisibilityItHadAtSetUp) {
    plainRow->Initialize(plain, world->container);
    EXPECT_FALSE(Shown("Plain"));
    EXPECT_FALSE(Shown("Plain/Bar"));
    plain->Activate();
    EXPECT_FALSE(Shown("Plain")) << "a plain boost's toggles are not followed";

    // A second Initialize without a Cleanup in between reads the state afresh; the boost is active
    // now, so the row appears.
    plainRow->Initialize(plain, world->container);
    EXPECT_TRUE(Shown("Plain")) << "active at set-up";
    Press("Plain/Deactivate");
    EXPECT_FALSE(plain->isActive());
    // The button did end the boost, but the row stays, because a plain boost's toggles do not
    // reach it in this direction either.
    EXPECT_TRUE(Shown("Plain"));
    // Steps a frame with the clock a minute on, so a per-frame update would have had its chance to
    // write a time.
    FrameAt(MINUTE);
    EXPECT_EQ(Text(layout, "Plain/Time"), "") << "no clock for a plain boost";
}

// The Info button acts on the shared panel according to what it shows: pressed for the boost on
// display it closes the panel, pressed for another boost it swaps the content and leaves the panel
// open.
TEST_F(ReferenceBoostRows, TheModifierPanelListsOneLinePerRecordAndOpensClosesAndSwitches) {
    plain->Activate();
    timed->Activate();
    plainRow->Initialize(plain, world->container);
    timedRow->Initialize(timed, world->container);

    Press("Plain/Info");
    EXPECT_TRUE(Shown("Panel"));
    EXPECT_EQ(Text(layout, "Panel/Title"), "Modifier Details: double_coins");
    // One line per modifier record, in record order. A record that affects everything reads "all";
    // otherwise the id of its target is shown.
    EXPECT_EQ(PanelLines(), (std::vector<std::string>{"Modifies: all | Category: payout_mul | Amount: 2",
                                                      "Modifies: nest | Category: speed_mul | Amount: 0.5"}));
    Press("Plain/Info");
    EXPECT_FALSE(Shown("Panel"));

    Press("Plain/Info");
    // The panel is open on double_coins here, so this press must switch it to long_boost instead
    // of closing it.
    Press("Timed/Info");
    EXPECT_TRUE(Shown("Panel"));
    EXPECT_EQ(Text(layout, "Panel/Title"), "Modifier Details: long_boost");
    EXPECT_EQ(PanelLines(), std::vector<std::string>{"Modifies: nest | Category: speed_mul | Amount: 3"});
    // The flag includes inactive children. double_coins needed two lines and long_boost needs one,
    // so the second component still exists while the panel lists a single line.
    EXPECT_EQ(panel->gameObject()->GetComponentsInChildren<Tools::Common::CanvasModifierDataView>(true).size(), 2u)
        << "the surplus line is hidden, not destroyed";

    // A level-index change of the boost shown rebuilds the lines.
    auto* line = panel->dataViews().front()->gameObject()->GetComponent<Engine::Label>();
    // The text serves as a marker: a rebuild overwrites it, so whether "stale" survives tells if
    // the panel reacted.
    line->SetText("stale");
    timed->Deactivate();
    EXPECT_EQ(PanelLines(), std::vector<std::string>{"Modifies: nest | Category: speed_mul | Amount: 3"});
    line->SetText("stale");
    // The panel still shows long_boost, so the change of double_coins must leave the marker alone.
    plain->Deactivate();
    EXPECT_EQ(line->text(), "stale") << "another modifier's change is not followed";
}

// A trade whose offer and validity the test sets.
class ScriptedTrade : public ITrade {
public:
    // In the initializer the outer name is the member and the inner one the parameter. One id
    // serves as both static and instance id.
    ScriptedTrade(std::string id, bool offers) : offers(offers), _id(std::move(id)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<ITradeData> tradeData() const override { return nullptr; }
    const TagDataList& inputCurrencyTagDatas() const override { return _tags; }
    const TagDataList& outputCurrencyTagDatas() const override { return _tags; }
    const CurrencyAmount& inputCurrencyAmount() const override { return _input; }
    const CurrencyAmount& outputCurrencyAmount() const override { return _output; }
    // Counts refused calls too, so a test can tell how many cooldown ends asked this trade. The
    // amounts are written only when it offers, and the result tells the caller whether they are
    // usable.
    bool CalculateCurrencyAmounts(int32_t) override {
        ++calculations;
        if (offers) {
            _input = CurrencyAmount("coins", 10);
            _output = CurrencyAmount("gems", 2.5);
        }
        return offers;
    }
    // Only counts. No currency moves, so the balance changes that the view sees in these tests
    // come from Give.
    void MakeTrade() override { ++made; }
    // Answers from the flag, whatever the balance is. Setting the flag notifies nobody; the view
    // notices only when it asks again.
    bool IsValid() override { return valid; }

    bool offers;
    bool valid = true;
    int calculations = 0;
    int made = 0;

private:
    std::string _id;
    TagDataList _tags;
    CurrencyAmount _input;
    CurrencyAmount _output;
};
ENGINE_CLASS(ScriptedTrade, ITrade);

// Drives the view by setting the framework clock directly, without engine frames: cooldown ends,
// progress and button states must all follow from the clock and events alone.
class ReferenceTradeView : public ReferenceBoostRows {
protected:
    void SetUp() override {
        ReferenceBoostRows::SetUp();
        if (HasFatalFailure())
            return;
        view = Find<CanvasTradeView>(layout, "Trade");
        ASSERT_NE(view, nullptr);
    }
    // The view stays idle after Initialize until this event arrives, so each test sends it before
    // moving the clock.
    void StageStarts() { world->events->Dispatch(std::make_shared<StageInitializedEvent>()); }
    bool Interactable(const std::string& path) { return Find<Engine::Button>(layout, path)->interactable(); }
    // The whole waiting state at once: the text, both buttons off, and the view itself subscribed
    // to the timer. The subscription separates a running cooldown from a view that merely looks
    // idle.
    bool Cooling() {
        return Text(layout, "Trade/Text") == "No Trades Available" && !Interactable("Trade/Accept") &&
               !Interactable("Trade/Reject") && world->timer->IsSubscribed(view);
    }

    CanvasTradeView* view = nullptr;
};

TEST_F(ReferenceTradeView, ACooldownOfZeroWarnsOnceAndRunsAsOneMillisecond) {
    auto never = std::make_shared<ScriptedTrade>("never", false);
    // A zero is raised to 1 ms, so a cooldown always has some length and its end needs the clock
    // to move.
    view->Initialize({never}, 0, world->container);
    EXPECT_EQ(log->Count("Warning: Attempt to set CanvasTradeView.cooldownDuration to invalid value of 0 or less"), 1u);
    EXPECT_EQ(view->cooldownDuration(), 1.f);
    EXPECT_FALSE(world->timer->IsSubscribed(view)) << "idle until a stage starts";
    EXPECT_EQ(Text(layout, "Trade/Text"), "as laid out");

    StageStarts();
    ASSERT_TRUE(Cooling());
    EXPECT_EQ(view->timerSubscription()->duration(), 1);
    // Moves the clock by exactly the corrected duration. One calculation means the cooldown ended
    // once and the restarted one did not end again at the same timestamp.
    world->timer->SetTime(start + 1);
    EXPECT_EQ(never->calculations, 1) << "one cooldown end after 1 ms";
    // The warning belongs to setting the duration; the restart after the refused trade adds no
    // second one.
    EXPECT_EQ(log->Count("Warning: Attempt to set"), 1u);
}

TEST_F(ReferenceTradeView, WithNothingToOfferEachCooldownEndStartsTheNextOne) {
    // Covers both ways to have no offer: a pool without trades, and a pool whose only trade
    // refuses.
    for (const auto& pool : {std::vector<std::shared_ptr<ITrade>>{},
                             std::vector<std::shared_ptr<ITrade>>{std::make_shared<ScriptedTrade>("never", false)}}) {
        view->Initialize(pool, 1000, world->container);
        StageStarts();
        for (int cooldown = 1; cooldown <= 3; ++cooldown) {
            // Steps are relative to the current time because the second pool starts with the clock
            // already 3000 ms on. Half of the 1000 ms gives a progress of 0.5; the other half ends
            // the cooldown and the next one begins at once.
            world->timer->SetTime(world->timer->timestamp() + 500);
            EXPECT_FLOAT_EQ(view->progression(), 0.5f);
            EXPECT_FLOAT_EQ(Find<Engine::Slider>(layout, "Trade/Bar")->value(), 0.5f);
            world->timer->SetTime(world->timer->timestamp() + 500);
            EXPECT_TRUE(Cooling()) << "pool of " << pool.size() << ", cooldown " << cooldown;
            EXPECT_EQ(view->activeTrade(), nullptr);
        }
        // Ends the running cooldown, so the next pool starts from an idle view and not with a
        // subscription left from this one.
        view->Cleanup();
        EXPECT_FALSE(world->timer->IsSubscribed(view));
    }
}

TEST_F(ReferenceTradeView, AnOfferStopsTheCooldownAndAcceptOrRejectStartsTheNext) {
    // A refusing trade sits beside the offering one, so the end of the cooldown must find the
    // offer despite the refusal.
    auto never = std::make_shared<ScriptedTrade>("never", false);
    auto offer = std::make_shared<ScriptedTrade>("offer", true);
    view->Initialize({never, offer}, 1000, world->container);
    StageStarts();
    world->timer->SetTime(start + 1000);
    EXPECT_EQ(view->activeTrade(), offer);
    EXPECT_EQ(Text(layout, "Trade/Text"), "Last Timer Found Trade: 10 of coins for 2.5 of gems");
    EXPECT_TRUE(Interactable("Trade/Accept"));
    EXPECT_TRUE(Interactable("Trade/Reject"));
    // No timer runs while an offer stands, so it waits for the player without a limit, with the
    // progress held at 1.
    EXPECT_FALSE(world->timer->IsSubscribed(view));
    EXPECT_EQ(view->progression(), 1.f);

    // The flag changes without notice. Gems are what the trade pays out, so their change does not
    // make the view ask again; coins are what it costs, and their change does.
    offer->valid = false;
    Give("gems", 1);
    EXPECT_TRUE(Interactable("Trade/Accept")) << "only the input currency's changes count";
    Give("coins", 1);
    EXPECT_FALSE(Interactable("Trade/Accept"));
    offer->valid = true;
    Give("coins", 2);
    EXPECT_TRUE(Interactable("Trade/Accept"));

    Press("Trade/Accept");
    EXPECT_EQ(offer->made, 1);
    EXPECT_TRUE(Cooling());

    // The cooldown began when Accept was pressed with the clock at 1000, so it ends at 2000.
    world->timer->SetTime(start + 2000);
    ASSERT_EQ(view->activeTrade(), offer);
    // No currency changes after this, so the Accept button stays enabled and the press goes
    // through. The view therefore has to check validity again on the press; it makes no trade but
    // still starts the next cooldown.
    offer->valid = false;
    Press("Trade/Accept");
    EXPECT_EQ(offer->made, 1) << "an offer no longer valid is not made";
    EXPECT_TRUE(Cooling());

    world->timer->SetTime(start + 3000);
    Press("Trade/Reject");
    EXPECT_EQ(offer->made, 1);
    EXPECT_TRUE(Cooling());
}

// Chests on the framework clock driven by stepped frames.
class ReferenceTimerTrunkView : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("chest_gold", "gold", 100, 100)});
        // The last two numbers are the regular wait and the first wait, in seconds. "chest" first
        // waits 3900 s (1:05:00), then 36000 s (10 h) after each claim; "long" first waits 90184
        // s, which is 25:03:04; "instant" waits for nothing.
        world.AddRecords<ITimedRewardData>({
            std::make_shared<TimerTrunkData>("chest", "chest_gold", 36000, 3900),
            std::make_shared<TimerTrunkData>("long", "chest_gold", 3600, 90184),
            std::make_shared<TimerTrunkData>("instant", "chest_gold", 0, 0),
        });
        world.SetContent("mg01");
        layout = BuildLayout(R"({"name": "Trunk", "components": [{"type": "CanvasTimerTrunkView", "fields": {
            "_trunkText": {"ref": "Name#Label"}, "_autoCompleteButton": {"ref": "Auto#Button"},
            "_claimButton": {"ref": "Claim#Button"}, "_progressSlider": {"ref": "Bar#Slider"},
            "_timeRemainingText": {"ref": "Time#Label"}}}],
          "children": [
            {"name": "Name", "components": [{"type": "Label"}]},
            {"name": "Auto", "components": [{"type": "Button"}]},
            {"name": "Claim", "components": [{"type": "Button"}]},
            {"name": "Bar", "components": [{"type": "Slider"}]},
            {"name": "Time", "components": [{"type": "Label"}]}]})");
        ASSERT_NE(layout, nullptr);
        // The empty path stands for the layout's root, which carries the view itself.
        view = Find<CanvasTimerTrunkView>(layout, "");
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The layout is null if the set-up stopped early. Destroying it here removes the view
        // while the world, a member of the fixture, still exists.
        if (layout != nullptr)
            Engine::Object::DestroyImmediate(layout);
    }

    std::shared_ptr<TimerTrunk> Load(const std::string& id) {
        // The load is expected to finish within the call, so the result is read at once. Loading
        // an id again gives the same chest, which the countdown test relies on. A reward of
        // another type comes back as null.
        auto load = world.loader->LoadEntity<ITimedReward, ITimedRewardData>(id);
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        return std::dynamic_pointer_cast<TimerTrunk>(load.Result());
    }
    // Unlike FrameAt in the boost tests, the step itself moves the chest's clock, so steps add up.
    void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }
    bool Interactable(const std::string& path) { return Find<Engine::Button>(layout, path)->interactable(); }
    Engine::Slider* Bar() { return Find<Engine::Slider>(layout, "Bar"); }

    ProgressionTestSupport::World world;
    Engine::GameObject* layout = nullptr;
    CanvasTimerTrunkView* view = nullptr;
};

TEST_F(ReferenceTimerTrunkView, TheCountdownKeepsWholeHoursAndTheBarShowsTheElapsedMilliseconds) {
    struct Case {
        const char* trunk;
        int64_t step;
        const char* text;
    };
    // Steps add up per chest. From 1:05:00, five minutes leave 1:00:00; a further 30 minutes and
    // 500 ms leave 29 min 59.5 s, shown as 0:29:59. "long" goes from 25:03:04 down by 15:03:04 to
    // 10:00:00.
    for (const Case& c : {Case{"chest", 0, "1:05:00"}, Case{"chest", 5 * MINUTE, "1:00:00"},
                          Case{"chest", 30 * MINUTE + 500, "0:29:59"}, Case{"long", 0, "25:03:04"},
                          Case{"long", 15 * HOUR + 3 * MINUTE + 4 * SECOND, "10:00:00"}}) {
        std::shared_ptr<TimerTrunk> trunk = Load(c.trunk);
        ASSERT_NE(trunk, nullptr);
        // Set-up runs only when the chest changes, so later cases continue the same countdown.
        // Moving on to "long" also initializes the view a second time without a Cleanup.
        if (view->trunk() != trunk) {
            trunk->Initialize();
            view->Initialize(trunk, world.container);
            EXPECT_EQ(Text(layout, "Name"), c.trunk);
            EXPECT_EQ(Bar()->maxValue(), static_cast<float>(trunk->targetDuration()));
            EXPECT_FALSE(Interactable("Claim"));
            EXPECT_TRUE(Interactable("Auto"));
        }
        // A step of 0 still runs a frame, which gives the view's update its turn before any time
        // has passed.
        Step(c.step);
        EXPECT_EQ(Text(layout, "Time"), c.text) << c.trunk << " after " << c.step;
        // The cast comes after the subtraction, so only the final difference is rounded. That
        // matters for "long", whose 90184000 ms lie above 2^24, where float no longer holds every
        // whole number.
        EXPECT_EQ(Bar()->value(), static_cast<float>(trunk->targetDuration() - trunk->durationRemaining()));
    }
}

TEST_F(ReferenceTimerTrunkView, AutoCompleteEndsTheWaitAndClaimingStartsTheNext) {
    std::shared_ptr<TimerTrunk> trunk = Load("chest");
    trunk->Initialize();
    view->Initialize(trunk, world.container);
    // Leaves 55 of the 65 minutes open, so the completion below comes from the button and not from
    // the clock.
    Step(10 * MINUTE);

    // No frame is stepped before the checks below: texts, bar and buttons must change within the
    // press itself.
    Find<Engine::Button>(layout, "Auto")->Press();
    EXPECT_TRUE(trunk->CanClaim());
    EXPECT_TRUE(Interactable("Claim"));
    EXPECT_FALSE(Interactable("Auto"));
    EXPECT_EQ(Text(layout, "Time"), "0:00:00");
    EXPECT_EQ(Bar()->normalizedValue(), 1.f);
    // Completion is stored by moving the start time, not as a flag. With the clock 10 minutes in,
    // the saved start lands 55 minutes before the real one, so the elapsed time equals the full
    // 3900 s.
    EXPECT_EQ(trunk->timerTrunkSavedData()->timeStarted(), world.timerService->timestamp() - 3900 * SECOND)
        << "the saved wait lies one full duration back";

    Find<Engine::Button>(layout, "Claim")->Press();
    EXPECT_FALSE(trunk->CanClaim());
    EXPECT_FALSE(Interactable("Claim"));
    EXPECT_TRUE(Interactable("Auto"));
    // 10 h less 16 ms is 9:59:59.984, and cutting the fraction gives 9:59:59.
    Step(16);
    EXPECT_EQ(Text(layout, "Time"), "9:59:59") << "the regular wait";

    // Cleanup empties the row completely. A maximum of 0 marks a view without a chest, unlike the
    // maximum of 1 for a chest without a wait.
    view->Cleanup();
    EXPECT_EQ(Text(layout, "Name"), "");
    EXPECT_EQ(Text(layout, "Time"), "");
    EXPECT_EQ(Bar()->maxValue(), 0.f);
    EXPECT_FALSE(Interactable("Claim"));
    EXPECT_FALSE(Interactable("Auto"));
}

TEST_F(ReferenceTimerTrunkView, AChestWithoutAWaitShowsAFullBarOfMaximumOne) {
    std::shared_ptr<TimerTrunk> trunk = Load("instant");
    // The view is set up before the chest starts, the reverse of the other tests, so it must pick
    // up the chest's start on its own; no frame is stepped in between.
    view->Initialize(trunk, world.container);
    trunk->Initialize();
    EXPECT_TRUE(trunk->CanClaim());
    // A duration of 0 would leave the bar with no range to fill, so the view uses 1 of 1 to show
    // it full.
    EXPECT_EQ(Bar()->maxValue(), 1.f);
    EXPECT_EQ(Bar()->value(), 1.f);
    EXPECT_EQ(Text(layout, "Time"), "0:00:00");
    EXPECT_TRUE(Interactable("Claim"));
    EXPECT_FALSE(Interactable("Auto"));
}

TEST_F(ReferenceTimerTrunkView, ARewardThatIsNotAChestIsReportedAndLeavesTheViewEmpty) {
    // A null reward ends in a log entry instead of a crash, and the view keeps no chest.
    view->Initialize(nullptr, world.container);
    EXPECT_TRUE(world.log->Contains("TimerTrunk not found when attempting to initialize CanvasTimerTrunkView"));
    EXPECT_EQ(view->trunk(), nullptr);
    // A frame without a chest must pass through the view's update and leave the time text empty.
    Step(16);
    EXPECT_EQ(Text(layout, "Time"), "");
}

} // namespace ReferenceBoostTradeTrunkRowsTest
