// The live-event views on their shipped templates and the stepped clock: the event dialog's
// milestone rows, the gameplay screen's event buttons (states, taps while a dialog is open),
// the top bar's milestone widget (bar rule, subscriptions) and the first-time currency
// dialog's closing timelines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyEvents.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "events/CindervaleLiveEventInfo.h"
#include "events/EventCurrencyFTUEOverlay.h"
#include "events/EventListView.h"
#include "events/EventRewardOverlay.h"
#include "events/ICindervaleLiveEventService.h"
#include "events/MilestoneProgressView.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/StageEvents.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/events/EventContentEvents.h"
#include "progression/rewards/CurrencyReward.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "tests/support/framework/IdOnlyContent.h"
#include "support/game/LiveEventInfos.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/events/EventViewDoubles.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"

namespace {

using namespace ProgressionTestSupport;
using namespace Ticwork;
using Brasswick::Core::Localization::ScriptLocalization;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::CindervaleEventSettingsData;
namespace UI = Brasswick::UI;

// Times in these tests are milliseconds, so a minute is 60,000 and an hour 3,600,000; Now(), Run()
// and TimeText() take or give the same unit.
constexpr int64_t MINUTE = 60 * 1000;
constexpr int64_t HOUR = 60 * MINUTE;
constexpr const char* kMainContent = "mg01_content";


// "halloween", played in "ev_halloween" and claimed in the main content: m1 pays 5 gems,
// m2 (the top prize) 5 to 10 gems, m3 a reward that is no currency reward.
class EventViewsTest : public ::testing::Test {
protected:
    // The order matters: the resource root comes first because the dialogs and screens are read
    // from the data folder, the event pools and records must be in the world before the settings
    // can be loaded from them, and the bridge is given the world's container last, once
    // LoadEventSettings has bound the content there.
    void SetUp() override {
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        kernel->Bind<EventViewDoubles::QuietLiveEvents>(true);
        kernel->Bind<::Cindervale::CindervaleUserService>(false, true)->CreateDataObject();
        ui = EventViewDoubles::BindEventDialogs(*kernel, uiTemplate);
        bridge = kernel->BindFromNewObject<::Cindervale::TicworkService>();

        EventViewDoubles::AddEventViewPools(world);
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("r_same", "gems", 5, 5),
                                       std::make_shared<CurrencyRewardData>("r_range", "gems", 5, 10),
                                       std::make_shared<ScriptedRewardData>("r_scripted")});
        // Three pairs give three dialog rows. Their rewards cover the three ways an amount can
        // come out: lowest equal to highest, a real range, and a type that has no currency amount.
        auto data = std::make_shared<CindervaleEventSettingsData>(
            "halloween", "ev_halloween", kMainContent,
            std::vector<MilestoneRewardPair>{{"m1", "r_same"}, {"m2", "r_range"}, {"m3", "r_scripted"}}, 3 * 3600,
            "m2", "TXT_TITLE", "TXT_BODY");
        data->SetGameCurrencyId("gold");
        world.AddRecords<IEventSettingsData>({data});
        settings = EventViewDoubles::LoadEventSettings(world, "halloween", kMainContent);
        // A fatal failure here ends SetUp and GoogleTest skips the test body, but TearDown still
        // runs. That is why TearDown checks the pointers it uses before it touches them.
        ASSERT_NE(settings, nullptr);
        bridge->InitializeContent(world.container);
    }
    // Takes things down from the outside in: open overlays go while the UI service still lives,
    // then the objects the test made, then the settings, which need the world's entity cache, and
    // then the installer that carries the kernel. The template cache, resource root and messenger
    // are shared by the whole process, so they are reset here to keep one test's state out of the
    // next.
    void TearDown() override {
        if (ui) ui->DestroyAllOverlays();
        for (Engine::GameObject* object : objects) Engine::Object::DestroyImmediate(object);
        if (settings) settings->Cleanup(world.entityCache);
        if (installer) Engine::Object::DestroyImmediate(installer);
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Brasswick::Core::Messenger::Cleanup();
    }

    // Pairs the settings with a joined server event from start to end.
    void Pair(int64_t start, int64_t end) {
        // The assertion returns from this helper alone, so after a failure the calling test is
        // marked as failed but carries on with its next line.
        ASSERT_TRUE(settings->Initialize(::Cindervale::Testing::LiveEventInfo("srv_7", "halloween", start, end, true))
                        .IsCompletedSuccessfully());
    }
    // Read from the world's timer service, which Run() moves forward. Start and end times are
    // built relative to it, so the tests don't depend on the real date.
    int64_t Now() const { return world.timerService->timestamp(); }
    // Steps of 100 ms are fine enough to see single button ticks. For long spans a test passes a
    // minute as the step: an hour and a minute then takes 61 steps instead of 36,600.
    static void Run(int64_t ms, int64_t step = 100) { Engine::Runtime::Instance().RunFor(ms, step); }
    bool Open(const std::string& name) const { return ui->CheckOverlay(name); }
    static std::string Text(const Engine::Ref<Engine::Label>& label) { return label ? label->text() : "<none>"; }
    // Builds the expected countdown with the game's own formatter, so the tests compare the time
    // that is left and not the wording of the format.
    static std::string TimeText(int64_t ms) {
        return Brasswick::Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(ms), " ");
    }
    // Reads the object's own active flag. Null counts as not shown, so an expectation that
    // something is hidden also holds when the reference is empty; where the part must exist,
    // assert that separately.
    static bool Shown(const Engine::Component* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeSelf(); }
    // Hands the component's object over to TearDown and returns the component, so that creating
    // and keeping it fit in one expression. The component must not be null, as it is dereferenced
    // at once.
    template <class T>
    T* Keep(T* component) {
        objects.push_back(component->gameObject());
        return component;
    }

    // The gameplay screen's event list, from its shipped template.
    ::Cindervale::EventListView* EventList() {
        // The screen is recorded for TearDown before the view is looked up, so it is destroyed
        // even when this returns null. Null means that the screen has no gameplay view or that its
        // list is of another type; callers assert on it.
        Engine::GameObject* screen = Engine::Template::Instantiate("Prefabs/UI/Views/Gameplay");
        objects.push_back(screen);
        auto* view = screen->GetComponent<::Cindervale::CindervaleGameplayView>();
        return view ? dynamic_cast<::Cindervale::EventListView*>(view->_eventList.Get()) : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the recorder exists before the
    // world and outlasts it.
    KernelServicesTest::LogRecorder log;
    World world;
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    // Owned by the fixture, so the template stays alive through TearDown, after the installer and
    // its kernel are gone.
    std::unique_ptr<Engine::GameObject> uiTemplate;
    UI::UIService* ui = nullptr;
    ::Cindervale::TicworkService* bridge = nullptr;
    std::shared_ptr<CindervaleEventSettings> settings;
    // Plain pointers to objects that TearDown destroys. A test must not destroy one of them
    // itself, or it would be destroyed a second time.
    std::vector<Engine::GameObject*> objects;
};

// The event began a minute ago and has an hour to go, so the dialog is seen in its running state
// with no milestone completed.
TEST_F(EventViewsTest, TheDialogListsEachMilestoneRewardWithItsAmountAndLogsOneThatIsNoCurrencyReward) {
    Pair(Now() - MINUTE, Now() + HOUR);
    auto* dialog = dynamic_cast<::Cindervale::EventRewardOverlay*>(ui->ShowOverlay("OverlayEventRewards"));
    ASSERT_NE(dialog, nullptr) << "the template carries the dialog";
    dialog->SetEvent(settings, false);
    ::Cindervale::EventRewardListView* list = dialog->RewardListView.Get();
    ASSERT_NE(list, nullptr);
    // Fatal on purpose: the loop below indexes the list by row number and must not run past its
    // end.
    ASSERT_EQ(list->Count(), 3) << "one row per milestone, in order";

    struct Row {
        const char* milestone;
        const char* amount;
    };
    // Equal bounds collapse to one number, 5 and 5 giving "x5", while 5 and 10 give "x5-10". The
    // scripted reward still gets its row, with an empty amount.
    const std::vector<Row> rows = {{"m1", "x5"}, {"m2", "x5-10"}, {"m3", ""}};
    for (size_t i = 0; i < rows.size(); ++i) {
        ::Cindervale::EventRewardListViewItem* item = list->ListItems[i].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Data()->rewardPair.milestoneId(), rows[i].milestone);
        EXPECT_EQ(Text(item->AmountText), rows[i].amount) << rows[i].milestone;
        EXPECT_FALSE(Shown(item->CompleteImage.Get())) << "nothing is complete yet";
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "Milestone [m3] reward [r_scripted] is of type [ScriptedReward] only CurrencyRewards are supported."),
              1);
    // Counting by the shared end of the message as well shows that m1 and m2 logged no such error:
    // the single match is the one for m3.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "only CurrencyRewards are supported."), 1);

    // The event runs: its title, the entry button and the page swap on the reward list.
    EXPECT_EQ(Text(dialog->TitleRichText), ScriptLocalization::Get("TXT_TITLE"));
    EXPECT_TRUE(Shown(dialog->StartButton.Get()));
    EXPECT_FALSE(Shown(dialog->DescriptionObject));
    EXPECT_TRUE(Shown(list));
    // The description and the reward list share the page, so one toggle has to show the first and
    // hide the second. Checking both sides catches a toggle that moves just one of them.
    dialog->ToggleDescription();
    EXPECT_TRUE(Shown(dialog->DescriptionObject));
    EXPECT_FALSE(Shown(list));
}

TEST_F(EventViewsTest, AnEventButtonFollowsTheClockFromComingSoonToActiveToClaimableAtItsTicks) {
    // With the beginning as 0, the event starts at 750 ms and ends at 3,600,750 ms. The start is
    // placed between two button ticks, so that the delay between the start passing and the button
    // changing can be seen.
    const int64_t start = Now() + 750;
    Pair(start, start + HOUR);
    ::Cindervale::EventListView* list = EventList();
    ASSERT_NE(list, nullptr) << "the gameplay screen's template has the event list";
    // The two entries are of different kinds: a boxed content id becomes a main game button and
    // event settings become an event button, in the order given.
    list->FillButtons({UI::ListObject::Box(std::string(kMainContent)), UI::ListObject::Of(settings)});
    ASSERT_EQ(list->Count(), 2);
    ::Cindervale::EventListViewItem* home = list->ListItems[0].Get();
    ::Cindervale::EventListViewItem* event = list->ListItems[1].Get();
    ASSERT_TRUE(home && event);
    EXPECT_TRUE(Shown(home->MainGameParent));
    EXPECT_FALSE(Shown(home->EventParent));
    EXPECT_FALSE(home->HasTimer()) << "a content button has no countdown";
    EXPECT_TRUE(event->HasTimer());

    // The clock is now at 500 ms, which leaves 750 - 500 = 250 ms until the start.
    Run(500);
    EXPECT_EQ(Text(event->Text), ScriptLocalization::Get("TXT_EVENT_COMINGSOON"));
    EXPECT_FALSE(Shown(event->StarBurst));
    EXPECT_TRUE(Shown(event->TimeText.Get()));
    EXPECT_EQ(Text(event->TimeText), TimeText(250)) << "counting down to the start";

    // The start passes at 750 ms; the button changes at the tick after it.
    Run(300);
    // At 800 ms the event has been running for 50 ms, but the button has not ticked since and
    // keeps its old text.
    EXPECT_EQ(Text(event->Text), ScriptLocalization::Get("TXT_EVENT_COMINGSOON"));
    Run(200);
    // At 1000 ms the tick has come. The end is at 3,600,750 ms, so an hour less 250 ms remains,
    // and the countdown has switched from the start to the end.
    EXPECT_EQ(Text(event->Text), ScriptLocalization::Get("TXT_EVENT"));
    EXPECT_TRUE(Shown(event->StarBurst));
    EXPECT_FALSE(Shown(event->ClaimRewardsText.Get()));
    EXPECT_EQ(Text(event->TimeText), TimeText(HOUR - 250)) << "counting down to the end";

    // Ended, joined, and the player is in the claim content: claimable.
    Run(HOUR + MINUTE, MINUTE);
    // The clock stands at 3,661,000 ms, which is 60,250 ms past the end. There is nothing left to
    // count down to, so the claim text replaces the time.
    EXPECT_EQ(Text(event->Text), ScriptLocalization::Get("TXT_EVENT_FINISHED"));
    EXPECT_TRUE(Shown(event->ClaimRewardsText.Get()));
    EXPECT_FALSE(Shown(event->TimeText.Get()));
    EXPECT_TRUE(Shown(event->StarBurst));

    // A refill destroys the old buttons; their countdowns stop with them.
    const Engine::Ref<::Cindervale::EventListViewItem> old(event);
    // From here on the raw pointers home and event point to destroyed buttons and must not be
    // used. The engine reference taken above turns false instead, which is what the check relies
    // on.
    list->FillButtons({UI::ListObject::Of(settings)});
    EXPECT_EQ(list->Count(), 1);
    EXPECT_FALSE(old);
    // A second is long enough for further ticks, so a countdown still bound to a destroyed button
    // would get its chance to run here.
    Run(1000);
    EXPECT_EQ(Text(list->ListItems[0]->Text), ScriptLocalization::Get("TXT_EVENT_FINISHED"));
}

TEST_F(EventViewsTest, TappingAnEventButtonWhileEitherEventDialogIsOpenOpensNothing) {
    // The event has 59 minutes left, so the hour that is run later ends one minute after it.
    const int64_t start = Now() - MINUTE;
    Pair(start, start + HOUR);
    ::Cindervale::EventListView* list = EventList();
    ASSERT_NE(list, nullptr);
    list->FillButtons({UI::ListObject::Of(settings)});
    ::Cindervale::EventListViewItem* button = list->ListItems[0].Get();
    ASSERT_NE(button, nullptr);

    button->LoadEvent();
    ASSERT_TRUE(Open("OverlayEventRewards")) << "a running event opens its dialog";
    auto* dialog = dynamic_cast<::Cindervale::EventRewardOverlay*>(ui->GetOverlay("OverlayEventRewards"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Event(), settings);

    // The event ends with its dialog still open: now claimable, yet the tap opens nothing.
    Run(HOUR, MINUTE);
    // Asserted first so that the refused tap can have one cause, the open dialog, and not an event
    // that could not be claimed yet.
    ASSERT_TRUE(settings->CanClaimRewards(kMainContent));
    EXPECT_FALSE(button->CanShowEventOverlay());
    button->LoadEvent();
    EXPECT_FALSE(Open("OverlayEventComplete"));

    dialog->DismissSelected();
    // Dismissing does not have to close the dialog at once; the clock runs on for a second before
    // the overlay is expected to be gone.
    Run(1000);
    ASSERT_FALSE(Open("OverlayEventRewards"));
    EXPECT_TRUE(button->CanShowEventOverlay());
    button->LoadEvent();
    EXPECT_TRUE(Open("OverlayEventComplete")) << "a claimable event opens the claim dialog";
    // The claim dialog blocks the button just as the reward dialog did, which covers the second of
    // the two dialogs.
    EXPECT_FALSE(button->CanShowEventOverlay());
}

// A milestone with a fixed target and share done.
class FixedMilestone : public IMilestone {
public:
    // The share is a fraction, so 0.5 of a target of 200 stands for 100 points done. Nothing is
    // computed from it here; the values are handed back as given.
    FixedMilestone(std::string id, double target, float done) : _id(std::move(id)), _target(target), _done(done) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    // Static and saved data are null, so the bar rule has to manage with the target and the
    // normalized progress alone.
    std::shared_ptr<IMilestoneData> milestoneData() const override { return nullptr; }
    std::shared_ptr<IMilestoneSavedData> milestoneSavedData() const override { return nullptr; }
    double targetProgression() const override { return _target; }
    float normalizedProgress() const override { return _done; }
    bool canClaim() const override { return false; }
    void Activate(double) override {}
    void Deactivate() override {}

private:
    std::string _id;
    double _target;
    float _done;
};
ENGINE_CLASS(FixedMilestone, IMilestone);

// Needs no fixture, because the bar rule is a static function of the track, the active milestone,
// the completed flag and a total.
TEST(MilestoneBarTest, TheBarSpansTheMilestonesUpToTheActiveOne) {
    const std::vector<std::shared_ptr<IMilestone>> track = {std::make_shared<FixedMilestone>("m1", 100, 1.0f),
                                                            std::make_shared<FixedMilestone>("m2", 200, 0.5f),
                                                            std::make_shared<FixedMilestone>("m3", 300, 0.0f)};
    using View = ::Cindervale::MilestoneProgressView;
    struct Case {
        const char* name;
        const IMilestone* active;
        bool allCompleted;
        View::BarValues expected;
    };
    // With m2 active the maximum is 100 + 200 = 300 and the value 100 * 1.0 + 200 * 0.5 = 200; m3
    // lies beyond the active one and adds nothing. With m1 active its target of 100 is the whole
    // bar, and its share of 1.0 makes the value 100. When all are completed, the value is the
    // total passed in, 650, over a maximum of 1 that is not shown. Without an active milestone the
    // value is 0 over 1.
    const std::vector<Case> cases = {
        {"second half done", track[1].get(), false, {true, 300, 200, false}},
        {"first just begun", track[0].get(), false, {true, 100, 100, false}},
        {"all done: full, no maximum", track[2].get(), true, {false, 1, 650, true}},
        {"nothing active: empty", nullptr, false, {true, 1, 0, true}},
    };
    for (const Case& c : cases) {
        const View::BarValues bar = View::MilestoneBar(track, c.active, c.allCompleted, 650);
        EXPECT_EQ(bar.showMaxValue, c.expected.showMaxValue) << c.name;
        EXPECT_DOUBLE_EQ(bar.maxValue, c.expected.maxValue) << c.name;
        EXPECT_DOUBLE_EQ(bar.currentValue, c.expected.currentValue) << c.name;
        EXPECT_EQ(bar.currentFromMax, c.expected.currentFromMax) << c.name;
    }
}

// Counts what reaches its bus handlers.
class CountingMilestoneView : public Engine::ComponentImpl<CountingMilestoneView, ::Cindervale::MilestoneProgressView> {
public:
    int completed = 0;
    int stages = 0;
    // Counts first and then calls the base handler, so the widget behaves as it does without the
    // counter.
    void OnMilestoneCompleted(MilestoneCompletedPlayerEvent& event) override {
        ++completed;
        MilestoneProgressView::OnMilestoneCompleted(event);
    }
    void OnStageInitialized(StageInitializedEvent& event) override {
        ++stages;
        MilestoneProgressView::OnStageInitialized(event);
    }
    ENGINE_JSON_FIELDS(CountingMilestoneView, ::Cindervale::MilestoneProgressView)
};
ENGINE_CLASS(CountingMilestoneView, ::Cindervale::MilestoneProgressView);
ENGINE_COMPONENT(CountingMilestoneView);

// Both Initialize calls use the same event bus. If the second one added its handlers again, a
// single announcement would be counted twice.
TEST_F(EventViewsTest, TheMilestoneWidgetHoldsOneSubscriptionPerEventHoweverOftenItIsSetUpAndClearDropsThem) {
    auto* view = Keep(Engine::GameObject::Create("Milestones")->AddComponent<CountingMilestoneView>());
    // Sends one event of either type through the bus. The assertions leave just this lambda, which
    // is why it returns nothing; the counts checked after each call show whether the events
    // arrived.
    auto announce = [this] {
        auto completed = world.events->Get<MilestoneCompletedPlayerEvent>();
        ASSERT_NE(completed, nullptr);
        world.events->Dispatch(completed);
        auto stage = world.events->Get<StageInitializedEvent>();
        ASSERT_NE(stage, nullptr);
        world.events->Dispatch(stage);
    };
    view->Initialize(nullptr, world.events);
    view->Initialize(nullptr, world.events);
    announce();
    EXPECT_EQ(view->completed, 1);
    EXPECT_EQ(view->stages, 1);

    view->Clear();
    announce();
    EXPECT_EQ(view->completed, 1) << "cleared: nothing reaches it";
    EXPECT_EQ(view->stages, 1);

    // Clear must leave the widget usable: after a new Initialize one more announcement takes the
    // count from 1 to 2.
    view->Initialize(nullptr, world.events);
    announce();
    EXPECT_EQ(view->completed, 2) << "set up again after a clear";
}

TEST_F(EventViewsTest, OnlyAGainOfTheEventCurrencyRefreshesTheMilestoneBar) {
    auto* view = Keep(Engine::GameObject::Create("Milestones")->AddComponent<::Cindervale::MilestoneProgressView>());
    // The widget is made by hand and not from a template, so it has no bar of its own and gets one
    // assigned here.
    auto* bar = view->gameObject()->AddComponent<UI::TicworkFillableBar>();
    view->ActiveMilestoneProgressBar = Engine::Ref<UI::TicworkFillableBar>(bar);
    view->Initialize(nullptr, world.events);
    // Calls the handler directly and not through the bus, so the result depends on the event's
    // amounts alone. A difference of 5, for example, describes gold going from 100 to 105.
    auto change = [this, view](double difference) {
        auto changed = world.events->Get<CurrencyChangedEvent>();
        changed->Initialize(world.wallet->GetCurrency("gold"), 100, 100 + difference, difference);
        view->OnCurrencyChanged(*changed);
    };
    // Set after Initialize, as marker values that a refresh would overwrite. If 300 and 200 are
    // still there, no refresh took place.
    bar->SetMaxValue(300);
    bar->SetCurrentValue(200);
    for (double difference : {0.0, -5.0}) {
        change(difference);
        EXPECT_DOUBLE_EQ(bar->MaxValueDouble(), 300) << difference;
        EXPECT_DOUBLE_EQ(bar->CurrentValueDouble(), 200) << difference;
    }
    // Outside an event world a refresh empties the bar.
    change(5);
    // The values 1 and 0 are what the bar rule gives when no milestone is active, and they differ
    // from the markers, so the refresh is visible.
    EXPECT_DOUBLE_EQ(bar->MaxValueDouble(), 1);
    EXPECT_DOUBLE_EQ(bar->CurrentValueDouble(), 0);
}

TEST_F(EventViewsTest, TheFirstTimeCurrencyDialogClosesWithTheTimelineOfItsTagCategory) {
    using Tag = ::Cindervale::CategoryEnums::eTagCategory;
    struct Case {
        Tag tag;
        const char* director;
    };
    // The spell book tag has no timeline of its own and shares the one of the game currency.
    const std::vector<Case> cases = {{Tag::shrd_tag_currency_game, "game"},
                                     {Tag::shrd_tag_currency_soft, "soft"},
                                     {Tag::shrd_tag_currency_hard, "hard"},
                                     {Tag::shrd_tag_currency_spell_book, "game"}};
    for (const Case& c : cases) {
        auto* dialog = dynamic_cast<::Cindervale::EventCurrencyFTUEOverlay*>(ui->ShowOverlay("OverlayFTUEEventCurrencyOverlay"));
        ASSERT_NE(dialog, nullptr) << c.director;
        int dismissed = 0;
        // The counter belongs to this round of the loop and is captured by reference; the dialog
        // is expected to close before the round ends.
        dialog->OnDismiss.AddListener([&dismissed](UI::OverlayBase&) { ++dismissed; });
        dialog->SetCurrencyTagCategory(c.tag);
        // The timelines belong to the open dialog, so these pointers are for use before the clock
        // runs on and the dialog closes.
        const std::vector<std::pair<std::string, Engine::Timeline*>> directors = {
            {"game", dialog->GameCurrencyDirector.Get()},
            {"soft", dialog->SoftCurrencyDirector.Get()},
            {"hard", dialog->HardCurrencyDirector.Get()}};

        dialog->DismissSelected();
        // A second tap while the closing timeline plays must change nothing: the same timeline
        // goes on, and the listener is still called once in the end.
        dialog->DismissSelected();
        for (const auto& [name, timeline] : directors) {
            ASSERT_NE(timeline, nullptr) << name;
            EXPECT_EQ(timeline->IsPlaying(), name == c.director) << c.director << " / " << name;
        }
        EXPECT_EQ(dismissed, 0) << "open until its timeline stops";
        EXPECT_TRUE(Open("OverlayFTUEEventCurrencyOverlay"));
        // Long enough for the closing timelines to finish; the dialog reports its dismissal when
        // its timeline stops and not at the tap.
        Run(1000);
        EXPECT_EQ(dismissed, 1) << c.director;
        EXPECT_FALSE(Open("OverlayFTUEEventCurrencyOverlay")) << c.director;
    }
}

TEST_F(EventViewsTest, TheFirstTimeCurrencyDialogWithoutACurrencyForItsTagLogsAndCloses) {
    auto* dialog = dynamic_cast<::Cindervale::EventCurrencyFTUEOverlay*>(ui->ShowOverlay("OverlayFTUEEventCurrencyOverlay"));
    ASSERT_NE(dialog, nullptr);
    // The world was given "gold" as its one currency and none with the soft tag, so the lookup in
    // InitializeCurrency finds nothing.
    dialog->SetCurrencyTagCategory(::Cindervale::CategoryEnums::eTagCategory::shrd_tag_currency_soft);
    dialog->InitializeCurrency();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "Unable to find currency with tag shrd_tag_currency_soft, dismissing overlay"),
              1);
    ASSERT_NE(dialog->SoftCurrencyDirector.Get(), nullptr);
    // The dialog dismisses itself here without a tap, yet it takes the usual way out: the soft
    // timeline plays first, and the overlay is gone after it.
    EXPECT_TRUE(dialog->SoftCurrencyDirector->IsPlaying());
    Run(1000);
    EXPECT_FALSE(Open("OverlayFTUEEventCurrencyOverlay"));
}

} // namespace
