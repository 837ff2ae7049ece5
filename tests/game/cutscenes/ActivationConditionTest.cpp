// Trigger conditions against a bus that only calls handlers: each reports once, only for
// happenings after Start, and can be cleaned up from inside its own report.
#include "cutscenes/ActivationConditions.h"
#include "cutscenes/NISService.h"
#include "economy/Currency.h"
#include "economy/CurrencyEvents.h"
#include "economy/EconomyTestSupport.h"
#include "economy/ProducerData.h"
#include "economy/ProducerEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrency.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/cutscenes/ActivationConditions.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/ContentEvents.h"
#include "idle/DependencyContainer.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/goals/GoalEvents.h"
#include "stage/IDragonIdentity.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealEvents.h"
#include "store/promotions/PromoDealSavedData.h"
#include "tests/support/engine/LogLines.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"
#include "tests/cutscenes/CutsceneWorld.h"
#include "tests/support/game/NamedScreens.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Ticwork;
using namespace Ticwork::PlotPoint;
using MessageId = Brasswick::Core::MessageConstants::eMessageConstant;

namespace {

// Puts trigger conditions into a small game world and counts their reports. A data record creates
// a condition, Start hands it the event bus and the stage, and a delegate added afterwards raises
// the shared counter. Happenings arrive by two routes, events raised on the fake bus and
// broadcasts through the static Messenger. Some conditions report straight from the happening,
// while others only remember it and report from a later Tick, once the gameplay view is up. The
// parameterised suites run one scenario over many kinds of condition, and the single tests cover
// rules that belong to one kind.
class ConditionView : public Engine::ComponentImpl<ConditionView, Brasswick::UI::ViewBase> {
public:
    ENGINE_JSON_FIELDS(ConditionView, Brasswick::UI::ViewBase)
};

using ConditionUIService = TestSupport::NamedScreensService;

// A goal reduced to its id and whether it can be claimed. Its data and saved data are null, so a
// condition tested with it has to get by on those two facts.
class StubGoal : public IGoal {
public:
    explicit StubGoal(std::string id) : id(std::move(id)) {}
    std::string staticDataId() const override { return id; }
    std::string instanceId() const override { return id; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<IGoalData> goalData() const override { return nullptr; }
    std::shared_ptr<IGoalSavedData> goalSavedData() const override { return nullptr; }
    double currentProgression() const override { return 0; }
    double targetProgression() const override { return 0; }
    float normalizedProgress() const override { return 0; }
    bool canClaim() const override { return claimable; }
    void Activate() override {}
    void Deactivate() override {}
    std::string ToString() const override { return id; }
    std::string id;
    // Tests flip this on a goal that an event already holds, so the next raise of the same event
    // shows the new state.
    bool claimable = false;
};

// Stands for a dragon with a given character, or with none when the optional is empty.
class Dragon : public IDragonIdentity {
public:
    explicit Dragon(std::optional<std::string> character) : character(std::move(character)) {}
    std::optional<std::string> CharacterDataId() const override { return character; }
    std::optional<std::string> character;
};

// Builds the services the conditions look up for themselves, since a condition is only handed the
// bus and the stage. The fake content, stage and bus are plain objects whose fields the tests
// change directly.
class ActivationConditionTest : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        container = Engine::GameObject::Create("Installer")->AddComponent<Brasswick::Core::DiContainer>();
        users = container->Bind<::Cindervale::CindervaleUserService>(false, true);
        users->CreateDataObject();
        auto tuning = std::make_shared<Brasswick::Core::GameplayConfig>();
        // Sets the first day on which events count. The event-started cases rely on it: day 5 must
        // stay silent and day 6 must report.
        tuning->MinDayIndexForEvents = 6;
        container->Bind<Brasswick::Core::ConfigService>()->GameplayConfig = tuning;
        auto uiTemplate = Engine::GameObject::CreateDetached("UI");
        uiTemplate->AddComponent<ConditionUIService>();
        ui = container->BindFromTemplate(uiTemplate->GetComponent<ConditionUIService>(), nullptr, false, false, true);
        ticwork = container->BindFromNewObject<::Cindervale::TicworkService>();
        nis = container->BindFromNewObject<::Cindervale::NISService>();
        framework->Bind<IContent>(content);
        // The game's kinds read the content through the bridge, the others through the cut-scene service.
        ticwork->InitializeContent(framework);
        // The cut-scene service takes its content from the container at this call, so the
        // container has to hold the content before it.
        ASSERT_TRUE(nis->InitializeTicwork(framework).IsCompletedSuccessfully());
        gameplayView = Engine::GameObject::Create("GameplayView")->AddComponent<ConditionView>();
        // Registered under the name the conditions use, so switching this view's object on and off
        // is how a test says whether the gameplay screen is showing.
        ui->Register(GoalReadyToClaimActivationCondition::GameplayViewName, gameplayView);
    }
    // Messenger is static and outlives the fixture. Without the clean-up, a condition that is
    // still listening would leave its handler behind for the next test.
    void TearDown() override {
        Brasswick::Core::Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
    }

    // Makes, starts and watches a condition as an owner does.
    std::shared_ptr<IPlotPointActivationCondition> Watch(const BasePlotPointActivationConditionData& data) {
        auto condition = data.CreateCondition();
        // Start comes before the delegate is added, so a report made from inside Start would find
        // no delegate of this test and go uncounted.
        condition->Start(bus, stage);
        condition->AddOnConditionMet(Engine::Delegate<void()>([this] { ++reports; }));
        return condition;
    }
    // Ticking is a separate interface that a condition may or may not have. The assertion turns a
    // condition without it into a test failure instead of a null dereference.
    static void Tick(const std::shared_ptr<IPlotPointActivationCondition>& condition) {
        auto tickable = std::dynamic_pointer_cast<Brasswick::Core::ITickable>(condition);
        ASSERT_TRUE(tickable);
        tickable->Tick();
    }
    // Raises a claim for a goal that exists only for this event. The id is what the goal
    // conditions compare.
    void Claim(const std::string& goalId) {
        ClaimGoalPlayerEvent event(nullptr, nullptr, nullptr);
        event.Initialize(stage, std::make_shared<StubGoal>(goalId));
        bus->Raise(event);
    }

    TestSupport::LogLines log;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<::Cindervale::CindervaleUserService> users;
    ConditionUIService* ui = nullptr;
    ConditionView* gameplayView = nullptr;
    ::Cindervale::TicworkService* ticwork = nullptr;
    ::Cindervale::NISService* nis = nullptr;
    std::shared_ptr<DependencyContainer> framework = std::make_shared<DependencyContainer>();
    std::shared_ptr<CutsceneTest::FakeContent> content = std::make_shared<CutsceneTest::FakeContent>("main");
    std::shared_ptr<CutsceneTest::FakeEventManager> bus = std::make_shared<CutsceneTest::FakeEventManager>();
    std::shared_ptr<CutsceneTest::FakeStage> stage = std::make_shared<CutsceneTest::FakeStage>("day1");
    // Shared by all conditions that a test watches, so with two of them the expected number is the
    // sum of both.
    int reports = 0;
};

// One family of happening: the record to watch, and how the world makes the happening.
struct FamilyCase {
    const char* name;
    // A function and not a ready object, because the cases are built when the suite is registered,
    // before a fixture has set up the world. Each run gets a fresh record.
    std::function<std::shared_ptr<BasePlotPointActivationConditionData>()> record;
    // Makes the happening, possibly with others around it that do not match the record. One call
    // must lead to exactly one report.
    std::function<void(ActivationConditionTest&)> happen;
};

// Adds nothing but the parameter to the fixture, so a case can work with the fixture's bus and
// helpers.
class HappeningCases : public ActivationConditionTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(HappeningCases, OnlyAHappeningAfterStartCountsAndTheConditionReportsOnce) {
    const FamilyCase& c = GetParam();
    c.happen(*this); // before Start: nobody listens
    auto record = c.record();
    auto condition = record->CreateCondition();
    condition->Start(bus, stage);
    // The condition is captured by reference so that the delegate can release the test's own
    // pointer. The condition therefore has to survive losing this owner while its report is still
    // running.
    condition->AddOnConditionMet(Engine::Delegate<void()>([this, &condition] {
        ++reports;
        // The owner cleans up and lets go inside the report.
        condition->Cleanup();
        condition.reset();
    }));
    EXPECT_EQ(reports, 0);
    c.happen(*this);
    EXPECT_EQ(reports, 1);
    // Proves that the delegate ran to its end, not just that the counter rose.
    EXPECT_EQ(condition, nullptr);
    // The same happening again must reach nobody, since Cleanup ran during the report.
    c.happen(*this);
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HappeningCases,
    ::testing::Values(
        FamilyCase{"MessageBroadcast",
                   [] {
                       auto data = std::make_shared<MessageBroadcastActivationConditionData>();
                       data->MessageConstant = MessageId::RewardsConsumed;
                       return data;
                   },
                   [](ActivationConditionTest&) { Brasswick::Core::Messenger::Broadcast(MessageId::RewardsConsumed); }},
        FamilyCase{"Ascension", [] { return std::make_shared<AscensionActivationConditionData>(); },
                   [](ActivationConditionTest& t) {
                       AscensionStartEvent event;
                       t.bus->Raise(event);
                   }},
        FamilyCase{"GoalClaimed",
                   [] {
                       auto data = std::make_shared<GoalClaimedActivationConditionData>();
                       data->_goalId = "goal_a";
                       return data;
                   },
                   [](ActivationConditionTest& t) {
                       // Two claims in one happening, of which only goal_a is named by the record.
                       t.Claim("goal_b");
                       t.Claim("goal_a");
                   }},
        FamilyCase{"DragonLandedOnPedestal",
                   [] {
                       auto data = std::make_shared<DragonLandedOnPedestalActivationConditionData>();
                       data->_characterId = "ember";
                       return data;
                   },
                   [](ActivationConditionTest&) {
                       // A dragon with another character, one without a character, and the one the
                       // record names. They live on the stack, so a listener may use the pointers
                       // only while the broadcast is running.
                       Dragon other("ash"), none(std::nullopt), ember("ember");
                       // The type is spelled out because the message carries an IDragonIdentity
                       // pointer, while &other alone would be deduced as a pointer to Dragon.
                       Brasswick::Core::Messenger::Broadcast<IDragonIdentity*>("DragonLandedOnPedestal", &other);
                       Brasswick::Core::Messenger::Broadcast<IDragonIdentity*>("DragonLandedOnPedestal", &none);
                       Brasswick::Core::Messenger::Broadcast<IDragonIdentity*>("DragonLandedOnPedestal", &ember);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A generator whose buying and automation the test opens, paid in "coins" and "gems", needing the card "ember".
class OpenableGenerator : public EconomyTestSupport::FakeGenerator {
public:
    // Fills in the balance data that tells which currencies and cards matter to this generator.
    // Buying costs coins and needs ember at 1, automating costs gems and needs ember at 2. The two
    // availability answers do not look at these numbers, so a test controls them on its own.
    explicit OpenableGenerator(std::string id)
        : FakeGenerator(std::move(id)),
          _balance(std::make_shared<GeneratorBalanceData>(
              BaseCollectorBalanceValues{.buyCurrencyId = "coins",
                                         .upgradeableCurrencyBuyRequirements = {{"ember", 1}}},
              GeneratorBalanceValues{.automateCurrencyId = "gems",
                                     .upgradeableCurrencyAutomationRequirements = {{"ember", 2}}})) {}
    bool CanBuy() const override { return canBuy; }
    bool CanAutomate() const override { return canAutomate; }
    std::shared_ptr<IGeneratorBalanceData> generatorBalanceData() const override { return _balance; }
    // Changing this raises no event, so a condition can notice it only when something else makes
    // it look again.
    bool canBuy = false;
    bool canAutomate = false;

private:
    std::shared_ptr<GeneratorBalanceData> _balance;
};

// The generator's availability: which world change opens it, and which event then reports.
struct AvailabilityCase {
    const char* name;
    // Picks the condition under test and, to match it, the flag that opens the generator.
    bool automation;
    // Raises the event that should report once the generator is open.
    std::function<void(ActivationConditionTest&, const std::shared_ptr<OpenableGenerator>&)> announce;
};

// Holds the event helpers for the availability suite. The cases receive the plain fixture and cast
// it to this class, which is valid because the suite's tests are built on it.
class AvailabilityCases : public ActivationConditionTest, public ::testing::WithParamInterface<AvailabilityCase> {
public:
    // Both kinds of condition learn about their generator from this event. It says WaitToBuy even
    // in the automation cases, where availability comes from canAutomate alone.
    void Initialized(const std::shared_ptr<OpenableGenerator>& generator) {
        GeneratorInitializedEvent event;
        event.Initialize(generator, GeneratorStateType::WaitToBuy);
        bus->Raise(event);
    }
    // Announces a change of the named currency. The amounts are the same on every call, so the id
    // alone decides whether a condition cares.
    void Changed(const std::string& currencyId) {
        CurrencyParameters parameters;
        parameters.instanceId = currencyId;
        parameters.currencySavedData = nullptr;
        auto currency = std::make_shared<Currency>(std::move(parameters));
        CurrencyChangedEvent event;
        event.Initialize(currency, 0, 10, 10);
        bus->Raise(event);
    }
    // Announces an upgrade of a card made up on the spot. Only its instance id ties it to a
    // generator's requirements.
    void Upgraded(const std::string& cardId) {
        UpgradeableCurrencyParameters parameters;
        parameters.instanceId = cardId;
        auto card = std::make_shared<UpgradeableCurrency>(std::move(parameters));
        UpgradeCurrencyPlayerEvent event(nullptr);
        event.Initialize(card);
        bus->Raise(event);
    }
    // Concerns the generator itself, not something it is paid with. Only the AutomationState case
    // uses it.
    void StateChanged(const std::shared_ptr<OpenableGenerator>& generator) {
        GeneratorStateChangedEvent event;
        event.Initialize(generator, GeneratorStateType::WaitToBuy, GeneratorStateType::Produce);
        bus->Raise(event);
    }
    // The id is set on the concrete record before it is returned as the base type, through which
    // the tests handle both kinds.
    std::shared_ptr<BasePlotPointActivationConditionData> Record(bool automation, const std::string& id) {
        if (automation) {
            auto data = std::make_shared<AutomationAvailableActivationConditionData>();
            data->_generatorId = id;
            return data;
        }
        auto data = std::make_shared<GeneratorAvailableActivationConditionData>();
        data->_generatorId = id;
        return data;
    }
    // Sets the flag that the case's condition asks for and leaves the other one alone, so a
    // condition reading the wrong flag would stay silent.
    static void Open(const AvailabilityCase& c, OpenableGenerator& generator) {
        (c.automation ? generator.canAutomate : generator.canBuy) = true;
    }
};

// Walks one condition through closed and open states while relevant and irrelevant events go by. A
// report needs three things together: the generator is known, it is open, and the event concerns
// it.
TEST_P(AvailabilityCases, NothingCountsBeforeTheGeneratorsInitialisationThenTheRightChangeReportsOnce) {
    const AvailabilityCase& c = GetParam();
    auto nest = std::make_shared<OpenableGenerator>("nest_a");
    auto other = std::make_shared<OpenableGenerator>("nest_b");
    auto condition = Watch(*Record(c.automation, "nest_a"));

    // Open but not yet initialised: ignored.
    Open(c, *nest);
    // The right event for an open generator, yet no report, because the condition has not seen the
    // generator initialised.
    c.announce(*this, nest);
    EXPECT_EQ(reports, 0);
    (c.automation ? nest->canAutomate : nest->canBuy) = false;

    // Another generator comes first, and its initialisation must not be taken for that of nest_a.
    Initialized(other);
    Initialized(nest);
    EXPECT_EQ(reports, 0) << "still closed at its initialisation";
    // The right event now reaches a known generator that is closed, so the condition looks and
    // finds nothing to report.
    c.announce(*this, nest);
    EXPECT_EQ(reports, 0) << "the change left it closed";
    Changed("wood");
    Upgraded("ash");
    // Opening is silent. The two unrelated events after it must not make the condition discover
    // that the generator is open.
    Open(c, *nest);
    Changed("wood");
    Upgraded("ash");
    EXPECT_EQ(reports, 0) << "changes that do not concern it";
    // The same event that did nothing while the generator was closed now produces the report.
    c.announce(*this, nest);
    EXPECT_EQ(reports, 1);
    condition->Cleanup();
    c.announce(*this, nest);
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvailabilityCases,
    ::testing::Values(
        AvailabilityCase{"BuyCurrency", false,
                         [](ActivationConditionTest& t, const auto&) { static_cast<AvailabilityCases&>(t).Changed("coins"); }},
        AvailabilityCase{"BuyRequirement", false,
                         [](ActivationConditionTest& t, const auto&) { static_cast<AvailabilityCases&>(t).Upgraded("ember"); }},
        AvailabilityCase{"AutomationCurrency", true,
                         [](ActivationConditionTest& t, const auto&) { static_cast<AvailabilityCases&>(t).Changed("gems"); }},
        AvailabilityCase{"AutomationRequirement", true,
                         [](ActivationConditionTest& t, const auto&) { static_cast<AvailabilityCases&>(t).Upgraded("ember"); }},
        AvailabilityCase{"AutomationState", true,
                         [](ActivationConditionTest& t, const auto& generator) {
                             // The one case that uses its generator argument. The others name a
                             // currency or a card instead.
                             static_cast<AvailabilityCases&>(t).StateChanged(generator);
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivationConditionTest, AGeneratorAlreadyOpenAtItsInitialisationReportsAtOnceAndALateStartWaits) {
    auto nest = std::make_shared<OpenableGenerator>("nest_a");
    // Open for both purposes from the start, so the only thing the conditions lack is knowledge of
    // the generator.
    nest->canBuy = true;
    nest->canAutomate = true;
    GeneratorInitializedEvent first;
    first.Initialize(nest, GeneratorStateType::WaitToBuy);
    bus->Raise(first);

    // Started after the initialisation: the open generator is unknown until the next one.
    GeneratorAvailableActivationConditionData buy;
    buy._generatorId = "nest_a";
    AutomationAvailableActivationConditionData automate;
    automate._generatorId = "nest_a";
    auto a = Watch(buy);
    auto b = Watch(automate);
    CurrencyParameters parameters;
    parameters.instanceId = "coins";
    CurrencyChangedEvent change;
    // Coins are what this generator is bought with, so the change would matter to the buy
    // condition if it knew the generator.
    change.Initialize(std::make_shared<Currency>(std::move(parameters)), 0, 1, 1);
    bus->Raise(change);
    EXPECT_EQ(reports, 0);
    GeneratorInitializedEvent again;
    again.Initialize(nest, GeneratorStateType::WaitToBuy);
    // One initialisation is enough for both conditions to report, one each, with no further change
    // needed.
    bus->Raise(again);
    EXPECT_EQ(reports, 2);
}

// The rule is equality, not "at least". Claims that find 1, 2, 4 or 5 stay silent although 4 and 5
// lie past the wanted 3, so a count that skips 3 never reports.
TEST_F(ActivationConditionTest, NumGoalsClaimedReportsOnlyOnTheClaimReachingExactlyTheCount) {
    NumGoalsClaimedActivationConditionData data;
    data._count = 3;
    auto condition = Watch(data);
    for (int claimed : {1, 2, 4, 5}) {
        // The saved state is set before the claim is raised, because the condition judges the
        // claim by what the stage has saved at that moment.
        stage->saved->indices = {claimed};
        Claim("any");
    }
    EXPECT_EQ(reports, 0);
    stage->saved->indices = {3};
    Claim("any");
    EXPECT_EQ(reports, 1);
}

TEST_F(ActivationConditionTest, GoalReadyToClaimWaitsForTheGameplayView) {
    GoalReadyToClaimActivationConditionData data;
    data._goalId = "goal_a";
    auto condition = Watch(data);
    auto goal = std::make_shared<StubGoal>("goal_a");
    ProgressGoalPlayerEvent progress;
    // The event keeps the goal itself, so the later raise of this same event sees the goal as
    // claimable.
    progress.Initialize(goal, 1);
    bus->Raise(progress); // not claimable yet
    Tick(condition);
    EXPECT_EQ(reports, 0);

    goal->claimable = true;
    // Hidden before the progress arrives, so the readiness has to be remembered. The two ticks
    // show that waiting neither reports nor forgets.
    gameplayView->gameObject()->SetActive(false); // another screen is up
    bus->Raise(progress);
    Tick(condition);
    Tick(condition);
    EXPECT_EQ(reports, 0);
    // Showing the view is enough: no new progress event is raised, and the next tick reports the
    // remembered one.
    gameplayView->gameObject()->SetActive(true);
    Tick(condition);
    EXPECT_EQ(reports, 1);
    Tick(condition); // pending was cleared
    EXPECT_EQ(reports, 1);
}

TEST_F(ActivationConditionTest, StageIndexMinimumAlreadyReachedReportsOnTheFirstTick) {
    // The day equals the wanted index, which already counts as reached.
    content->dayIndex = 4;
    StageIndexMinimumActivationConditionData data;
    data._stageIndex = 4;
    auto condition = Watch(data);
    EXPECT_EQ(reports, 0); // never from inside Start
    Tick(condition);
    EXPECT_EQ(reports, 1);

    // The record is reused with a new index after the first condition was made. That condition is
    // not ticked again, so further reports can only come from the new one.
    data._stageIndex = 5;
    auto later = Watch(data);
    Tick(later);
    EXPECT_EQ(reports, 1);
    content->dayIndex = 5;
    Tick(later);
    EXPECT_EQ(reports, 2);
    content->hasStage = false;
    Tick(later);
    EXPECT_EQ(reports, 2); // no stage being played: nothing more
}

TEST_F(ActivationConditionTest, StageIndexMinimumNeverReportsOutsideTheGamesContent) {
    // Replaces the content with a null pointer. The cut-scene service has to be initialised again
    // to pick that up, after which a tick must cope with having no content.
    framework->Bind<IContent>(std::shared_ptr<IContent>());
    ASSERT_TRUE(nis->InitializeTicwork(framework).IsCompletedSuccessfully());
    StageIndexMinimumActivationConditionData data;
    auto condition = Watch(data);
    Tick(condition);
    EXPECT_EQ(reports, 0);
}

TEST_F(ActivationConditionTest, APromoDealWithUnderAMillisecondLeftIsIgnoredAndOthersRecordTheirKeyOnce) {
    PromoDealActivationConditionData data;
    auto condition = Watch(data);
    // Switches on a deal that ends the given number of milliseconds from now, so 0 means it is
    // ending at this very moment.
    auto toggle = [&](const std::string& id, int64_t msLeft) {
        auto saved = std::make_shared<Ticwork::Cindervale::PromoDealSavedData>();
        saved->SetEndTime(Engine::Clock::UtcNowMs() + msLeft);
        auto deal = std::make_shared<Ticwork::Cindervale::PromoDeal>(id, nullptr, saved, nullptr, nullptr);
        Ticwork::Cindervale::TogglePromoDealPlayerEvent event;
        event.Initialize(deal, true);
        bus->Raise(event);
    };
    // Makes the gameplay view the active one beforehand, so the silence of the first deal is due
    // to its remaining time and not to another screen.
    ui->ActiveViewPair = {GoalReadyToClaimActivationCondition::GameplayViewName, Engine::Ref<Brasswick::UI::ViewBase>(gameplayView)};
    toggle("deal_a", 0);
    Tick(condition);
    EXPECT_EQ(reports, 0);
    // An ignored deal leaves no trace in the user data, so the same deal can still count when it
    // returns with time left.
    EXPECT_TRUE(users->DragonUserData()->ActivatedPromoConditions.empty());

    toggle("deal_a", 60000);
    toggle("deal_a", 60000);
    // The key joins the content's id and the deal's id, "main" and "deal_a". It is stored when the
    // event arrives, before the tick, and the second switch-on adds no second copy.
    EXPECT_EQ(users->DragonUserData()->ActivatedPromoConditions, std::vector<std::string>{"main_deal_a"});
    // The report itself waits for the tick, and two switch-ons still give one.
    Tick(condition);
    EXPECT_EQ(reports, 1);
}

struct EventStartCase {
    const char* name;
    // The event id that the record asks for, to be compared with the one that starts.
    std::string wanted;
    std::string started;
    // Whether the player is inside an event's own content when the event starts. That silences the
    // condition even on a late day, as the last case shows with day 9.
    bool inEventContent;
    // Measured against the minimum of 6 set in the fixture.
    int day;
    bool reports;
};

class EventStartedCases : public ActivationConditionTest, public ::testing::WithParamInterface<EventStartCase> {};

TEST_P(EventStartedCases, ReportOnlyInTheMainContentFromTheEventDayOn) {
    const EventStartCase& c = GetParam();
    content->eventId = c.inEventContent ? "spring" : "";
    content->dayIndex = c.day;
    // The content's event and day are in place before the condition starts and the event is
    // raised, so the condition sees the case's world from the outset.
    EventStartedActivationConditionData data;
    data._eventSettingsId = c.wanted;
    auto condition = Watch(data);
    EventStartedEvent event;
    event.Initialize(c.started);
    bus->Raise(event);
    // No tick is needed: this condition reports while the event is being raised.
    EXPECT_EQ(reports, c.reports ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventStartedCases,
    ::testing::Values(EventStartCase{"AnyEventOnTheEventDay", "", "spring", false, 6, true},
                      EventStartCase{"WhiteSpaceIsAnyEvent", "  ", "spring", false, 9, true},
                      EventStartCase{"TheWantedEvent", "spring", "spring", false, 6, true},
                      EventStartCase{"AnotherEvent", "autumn", "spring", false, 6, false},
                      EventStartCase{"BeforeTheEventDay", "", "spring", false, 5, false},
                      EventStartCase{"InsideAnEventContent", "", "spring", true, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivationConditionTest, EventLoadedFirstTimeOnlyReportsOnTheFirstLoadOfEachEvent) {
    EventLoadedActivationConditionData once;
    EventLoadedActivationConditionData always;
    always._firstTimeOnly = false;
    // The broadcast carries no event id, so the condition has to ask the content which event has
    // been loaded.
    auto load = [&] { Brasswick::Core::Messenger::Broadcast(MessageId::StageInitializedAndLoaded); };
    auto first = Watch(once);
    load(); // the main content: no event
    EXPECT_EQ(reports, 0);
    content->eventId = "spring";
    load();
    EXPECT_EQ(reports, 1);
    // Takes the first condition out, so the next load is heard only by the two made below.
    first->Cleanup();
    // A new condition from the same record stays silent for spring, so the memory of the first
    // load lies in the user data and not in the condition.
    auto again = Watch(once);
    auto every = Watch(always);
    load();
    EXPECT_EQ(reports, 2); // only the one without the first-time rule
    EXPECT_EQ(users->DragonUserData()->EventLoadFtueShown, std::vector<std::string>{"spring"});
}

TEST_F(ActivationConditionTest, GoalClaimedRewardConsumedWaitsForTheRewardsAndTheGameplayView) {
    GoalClaimedRewardConsumedActivationConditionData data;
    data._goalId = "goal_a";
    auto condition = Watch(data);
    // Listeners are counted by message name, so the constant is turned into its name first.
    const std::string consumed = Brasswick::Core::MessageConstants::Name(MessageId::RewardsConsumed);
    Brasswick::Core::Messenger::Broadcast(MessageId::RewardsConsumed); // before the claim: nothing
    Claim("goal_a");
    Claim("goal_a");
    // The claim is what makes the condition listen for the rewards, and a repeated claim must not
    // subscribe it a second time.
    EXPECT_EQ(Brasswick::Core::Messenger::ListenerCount(consumed), 1);
    gameplayView->gameObject()->SetActive(false);
    Brasswick::Core::Messenger::Broadcast(MessageId::RewardsConsumed);
    // The condition stops listening as soon as the rewards are consumed, even though its report is
    // still held back by the hidden view.
    EXPECT_EQ(Brasswick::Core::Messenger::ListenerCount(consumed), 0);
    Tick(condition);
    EXPECT_EQ(reports, 0);
    gameplayView->gameObject()->SetActive(true);
    // No further broadcast is needed, since the consumed rewards were remembered while the view
    // was hidden.
    Tick(condition);
    EXPECT_EQ(reports, 1);
}

} // namespace
