// The reference sample (data/Resources/Databases/Reference*.json) on the
// plain framework: a framework context and the front-end's main object
// without a front-end, on the stepped runtime, saving into a folder of their
// own. It starts from a fresh save, plays its day with the player's own
// actions, ascends into day two, and plays its live event in the event's
// world with the rewards claimed back in the main content.
#include "tests/tools/ReferenceSampleSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ReferenceSampleSupport;

TEST_F(ReferenceSampleWorld, DatabasesAreCompleteAndStartTheFirstDay) {
    for (const auto& database : {global, sample, event})
        EXPECT_TRUE(database->problems().empty()) << database->source() << ": " << database->problems().front();
    EXPECT_EQ(main->contentIds(), (std::vector<std::string>{MAIN_CONTENT, EVENT_CONTENT}));
    for (const auto& world : {sample, event}) {
        EntitiesDatabaseValidator validator({global, world});
        const std::vector<std::string> report = validator.Report();
        EXPECT_TRUE(report.empty()) << world->source() << ": " << report.front();
    }

    Start();
    EXPECT_EQ(stage()->staticDataId(), "reference_stage_1");
    EXPECT_TRUE(log->entries.empty()) << log->entries.front();
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();

    // A fresh save: the first field's price, the content's gems and an owned speed card.
    EXPECT_EQ(Amount("coins"), 10);
    EXPECT_EQ(Amount("gems"), 5);
    ASSERT_NE(Card("speed_card"), nullptr);
    EXPECT_TRUE(Card("speed_card")->obtained());
    EXPECT_EQ(Card("speed_card")->level(), 0);
    EXPECT_EQ(Card("speed_card")->maxLevel(), 3);
    ASSERT_NE(Card("power_card"), nullptr);
    EXPECT_FALSE(Card("power_card")->obtained());

    std::vector<std::string> generators;
    for (const auto& generator : stage()->generatorEntities())
        generators.push_back(generator->instanceId());
    EXPECT_EQ(generators, (std::vector<std::string>{"field_1", "mill_1", "sprinter_1"}));
    EXPECT_TRUE(Generator("field_1")->CanBuy());
    EXPECT_EQ(Generator("field_1")->costToBuy(), 10);
    EXPECT_FALSE(Generator("mill_1")->MeetsBuyUnlockRequirements());
    EXPECT_FALSE(Generator("sprinter_1")->MeetsBuyUnlockRequirements());
    ASSERT_EQ(content()->collectorEntities().size(), 1u);
    EXPECT_EQ(content()->collectorEntities()[0]->instanceId(), "well_1");
    ASSERT_EQ(stage()->activeGoals().size(), 2u);
    EXPECT_FALSE(stage()->CanAscend());

    std::vector<std::string> boosts;
    for (const auto& boost : Resolve<IModifierManager>()->GetAllModifiersOfType<IBoost>())
        boosts.push_back(boost->instanceId() + (boost->isActive() ? " on" : " off"));
    EXPECT_EQ(boosts, (std::vector<std::string>{"coin_rush off", "lucky_charm off"}));
}

TEST_F(ReferenceSampleWorld, TheFirstDayIsPlayedByTheProducersAndAscendsIntoTheSecond) {
    Start();
    std::shared_ptr<IGeneratorEntity> field = Generator("field_1");
    ASSERT_NE(field, nullptr);

    // Buy, produce, collect: two coins a cycle.
    field->Buy();
    EXPECT_EQ(Amount("coins"), 0);
    Harvest(field);
    EXPECT_EQ(Amount("coins"), 2);

    // Twenty coins collected: the coin goal is claimed for the power card.
    HarvestUntil(field, "coins", 20);
    std::shared_ptr<IGoal> coinGoal = Goal(0, "reference_goal_coins");
    ASSERT_TRUE(coinGoal && coinGoal->canClaim());
    stage()->ClaimGoal(coinGoal);
    EXPECT_TRUE(Card("power_card")->obtained());
    Goal(0, "reference_goal_automate_field");
    EXPECT_TRUE(Generator("sprinter_1")->MeetsBuyUnlockRequirements());

    // Units up to five pass the first unit target (2 gems) and fill the second track's goal (5 gems).
    for (int units = 2; units <= 5; ++units) {
        for (int i = 0; i < 100 && !field->CanIncrementGeneratorUnit(1); ++i)
            Harvest(field);
        const double before = Amount("coins");
        field->IncrementGeneratorUnit(1);
        ASSERT_EQ(field->generatorEntitySavedData()->generatorUnit(), units);
        EXPECT_LT(Amount("coins"), before) << "unit " << units << " was free";
    }
    EXPECT_EQ(field->generatorEntitySavedData()->generatorUnitTargetHit(), 1);
    EXPECT_EQ(Amount("gems"), 5 + 2);
    std::shared_ptr<IGoal> unitGoal = Goal(1, "reference_goal_field_units");
    ASSERT_TRUE(unitGoal && unitGoal->canClaim());
    stage()->ClaimGoal(unitGoal);
    EXPECT_EQ(Amount("gems"), 5 + 2 + 5);
    EXPECT_TRUE(stage()->CanAscend());

    // Automated for 25 coins, the field pays every second by itself (ten coins a cycle at five units).
    HarvestUntil(field, "coins", 25);
    ASSERT_TRUE(field->CanAutomate());
    field->Automate();
    ASSERT_EQ(field->generatorStateType(), GeneratorStateType::AutoCollect);
    const double automated = Amount("coins");
    Engine::Runtime::Instance().RunFor(3100);
    EXPECT_GE(Amount("coins"), automated + 3 * field->payout());

    // The speed card's upgrade opens the mill; the power card opens the sprinter, whose 150 ms
    // cycles run automated for 5 gems.
    Engine::Runtime::Instance().RunUntil([&] { return Amount("coins") >= 20 + 30 + 40; }, 60000);
    ASSERT_TRUE(Card("speed_card")->CanUpgrade());
    Card("speed_card")->Upgrade();
    EXPECT_EQ(Card("speed_card")->level(), 1);
    std::shared_ptr<IGeneratorEntity> mill = Generator("mill_1");
    ASSERT_TRUE(mill->CanBuy());
    mill->Buy();
    EXPECT_EQ(mill->generatorStateType(), GeneratorStateType::Produce);
    std::shared_ptr<IGeneratorEntity> sprinter = Generator("sprinter_1");
    ASSERT_TRUE(sprinter->CanBuy());
    sprinter->Buy();
    EXPECT_EQ(sprinter->duration(), 150);
    ASSERT_TRUE(sprinter->CanAutomate());
    sprinter->Automate();
    EXPECT_EQ(sprinter->generatorStateType(), GeneratorStateType::AutoCollect);

    // The well collector pays a gem after its first two seconds; both boosts switch on.
    Engine::Runtime::Instance().RunUntil([&] { return Amount("coins") >= 25; }, 60000);
    std::shared_ptr<ICollectorEntity> well = content()->collectorEntities()[0];
    ASSERT_TRUE(well->CanBuy());
    well->Buy();
    const double gemsBeforeWell = Amount("gems");
    Harvest(well);
    EXPECT_EQ(Amount("gems"), gemsBeforeWell + 1);
    for (const auto& boost : Resolve<IModifierManager>()->GetAllModifiersOfType<IBoost>()) {
        boost->Activate();
        EXPECT_TRUE(boost->isActive()) << boost->instanceId();
    }

    // The ascension grants its 10 gems and the next stage starts over with its 10 coins.
    const double gemsBeforeAscension = Amount("gems");
    content()->BeginAscension();
    EXPECT_EQ(Amount("gems"), gemsBeforeAscension + 10);
    content()->AdvanceStage();
    Engine::Runtime::Instance().RunUntil([&] { return stage() != nullptr; }, 1000);
    ASSERT_NE(stage(), nullptr);
    EXPECT_EQ(stage()->staticDataId(), "reference_stage_2");
    EXPECT_EQ(Amount("coins"), 10);
    EXPECT_TRUE(Generator("field_2")->CanBuy());
    Goal(0, "reference_goal_coins_2");
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

TEST_F(ReferenceSampleWorld, TheEventIsPlayedInItsWorldAndClaimedInTheMainContent) {
    Start();
    auto events = Resolve<IEventContentService>();
    ASSERT_EQ(events->GetAllEventSettings().size(), 1u);
    std::shared_ptr<IEventSettings> settings = events->GetEventSettings(EVENT_CONTENT);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->instanceId(), "reference_event_settings");
    EXPECT_FALSE(settings->isActive());
    settings->StartEvent(Now());
    ASSERT_TRUE(settings->isActive());
    const double gems = Amount("gems");

    // The event's world: its day, its stall, its milestones.
    Switch(EVENT_CONTENT);
    auto world = std::dynamic_pointer_cast<IEventContent>(content());
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->milestones().size(), 3u);
    EXPECT_EQ(world->milestones()[0]->staticDataId(), "reference_milestone_1");
    EXPECT_EQ(stage()->staticDataId(), "reference_event_stage");
    EXPECT_EQ(Amount("gems"), gems) << "the hard currency is shared with the main content";
    std::shared_ptr<IGeneratorEntity> stall = Generator("stall_1");
    ASSERT_TRUE(stall && stall->CanBuy());
    stall->Buy();
    HarvestUntil(stall, "tokens", 1);
    Engine::Runtime::Instance().Step(16);
    for (int i = 0; i < 20 && world->eventContentSavedData()->milestoneIndex() == 0; ++i)
        Harvest(stall);
    EXPECT_EQ(world->eventContentSavedData()->milestoneIndex(), 1);
    std::shared_ptr<IEventSettings> inWorld = world->eventSettings();
    ASSERT_NE(inWorld, nullptr);
    auto reached = inWorld->GetMilestoneCompletionInfo("reference_milestone_1");
    ASSERT_TRUE(reached.has_value());
    EXPECT_LE(reached->completionTime, Now());
    EXPECT_FALSE(events->CanClaimRewards(EVENT_CONTENT)) << "claimed in the main content only";

    // Back home, the event ends and its first milestone's 10 gems are claimed.
    Switch(MAIN_CONTENT);
    settings = events->GetEventSettings(EVENT_CONTENT);
    ASSERT_NE(settings, nullptr);
    settings->EndEvent(Now());
    EXPECT_FALSE(settings->isActive());
    EXPECT_EQ(settings->GetRewardIds(), (std::vector<std::string>{"reference_reward_milestone_1"}));
    ASSERT_TRUE(events->CanClaimRewards(EVENT_CONTENT));
    events->ClaimRewards(EVENT_CONTENT);
    EXPECT_EQ(Amount("gems"), gems + 10);
    EXPECT_TRUE(settings->eventSettingsSavedData()->areRewardsClaimed());
    EXPECT_FALSE(events->CanClaimRewards(EVENT_CONTENT));
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

TEST_F(ReferenceFrontEndScene, ThePanelsShowTheSampleAndFollowItIntoTheEventAndBack) {
    Start();
    Frames(3);
    using Ticwork::Tools::Common::CanvasGeneratorView;
    using Ticwork::Tools::Common::CanvasMilestoneView;
    const std::string generator = "StagePanel/Generators/GeneratorRow/Top/";

    // The main content's first day, from a fresh save.
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_stage_1");
    EXPECT_EQ(ShownRows<CanvasGeneratorView>("StagePanel/Generators"), 3);
    EXPECT_EQ(Text(generator + "Id"), "GeneratorEntity ID: field_1");
    EXPECT_EQ(Text(generator + "BuyButton/Caption"), "Buy Generator (10 coins)");
    EXPECT_EQ(ShownTexts("ContentPanel/Currencies"), (std::vector<std::string>{"gems: 5", "coins: 10"}));
    EXPECT_EQ(Text("ContentPanel/Collectors/CollectorRow/Top/BuyButton/Caption"), "Buy Collector (25 coins)");
    EXPECT_EQ(Text("ContentPanel/UpgradeableCurrencies/UpgradeableCurrencyRow/Name"), "speed_card: (Level 0/3 - Amount 1)");
    EXPECT_EQ(Text("StagePanel/Events/EventRow/Title"), "Event Content ID: reference_event");
    EXPECT_TRUE(Shown("AscendPanel"));
    EXPECT_FALSE(Shown("StagePanel/Milestones"));
    EXPECT_FALSE(Shown("StagePanel/ReturnToMainRow"));
    EXPECT_FALSE(Shown("ContentPanel/ModifierPanel"));

    // A tap on the first levelled row's info button opens the modifier panel for it.
    ASSERT_TRUE(Engine::UiInput::TapObject(std::string(LIST) + "ContentPanel/UpgradeableCurrencies/UpgradeableCurrencyRow/InfoButton"));
    Frames(2);
    EXPECT_TRUE(Shown("ContentPanel/ModifierPanel"));
    EXPECT_EQ(Text("ContentPanel/ModifierPanel/Title"), "Modifier Details: speed_card");

    // The buy button buys: the row turns to its production buttons and the coins are spent.
    Press(generator + "BuyButton");
    Frames(1);
    EXPECT_EQ(Amount("coins"), 0);
    EXPECT_FALSE(Shown(generator + "BuyButton"));
    EXPECT_EQ(Text(generator + "CollectButton/Caption"), "Producing");
    EXPECT_EQ(Text(generator + "AutomateButton/Caption"), "Automate (25 coins)");
    EXPECT_EQ(Text(generator + "RequirementTitle"), "Automation Requirements:");

    // Start the event and enter its world: milestones shown, events and ascension hidden.
    Press("StagePanel/Events/EventRow/StartButton");
    Frames(1);
    EXPECT_TRUE(Shown("StagePanel/Events/EventRow/EnterButton"));
    Press("StagePanel/Events/EventRow/EnterButton");
    Engine::Runtime::Instance().RunUntil([&] { return content()->staticDataId() == EVENT_CONTENT && stage(); }, 2000);
    Frames(3);
    ASSERT_EQ(content()->staticDataId(), EVENT_CONTENT);
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_event_stage");
    EXPECT_TRUE(Shown("StagePanel/Milestones"));
    EXPECT_EQ(ShownRows<CanvasMilestoneView>("StagePanel/Milestones"), 3);
    EXPECT_EQ(Text("StagePanel/Milestones/MilestoneRow/Title"), "reference_milestone_1");
    EXPECT_TRUE(Shown("StagePanel/ReturnToMainRow"));
    EXPECT_TRUE(Shown("StagePanel/ReturnToMainRow/EndButton"));
    EXPECT_FALSE(Shown("AscendPanel"));
    EXPECT_FALSE(Shown("StagePanel/Events/EventRow"));
    EXPECT_EQ(Text(generator + "BuyButton/Caption"), "Buy Generator (5 tokens)");

    // Back to the main content: its rows again, the field still bought.
    Press("StagePanel/ReturnToMainRow/BackButton");
    Engine::Runtime::Instance().RunUntil([&] { return content()->staticDataId() == MAIN_CONTENT && stage(); }, 2000);
    Frames(3);
    ASSERT_EQ(content()->staticDataId(), MAIN_CONTENT);
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_stage_1");
    EXPECT_TRUE(Shown("AscendPanel"));
    EXPECT_FALSE(Shown("StagePanel/Milestones"));
    EXPECT_FALSE(Shown("StagePanel/ReturnToMainRow"));
    EXPECT_TRUE(Shown("StagePanel/Events/EventRow/EndButton"));
    EXPECT_FALSE(Shown(generator + "BuyButton"));
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

// A layout without an event row for the registered live events: the stage panel says so and
// fills everything else instead of failing its fill.
TEST_F(ReferenceFrontEndScene, AStagePanelWithoutAnEventRowLogsItAndFillsTheRest) {
    Engine::Object::DestroyImmediate(Object("StagePanel/Events/EventRow"));
    Start();
    Frames(2);
    ASSERT_EQ(engineErrors.size(), 1u);
    EXPECT_NE(engineErrors.front().find("no event row"), std::string::npos) << engineErrors.front();
    EXPECT_EQ(Text("StagePanel/StageId"), "Stage ID: reference_stage_1");
    EXPECT_EQ(ShownRows<Ticwork::Tools::Common::CanvasGeneratorView>("StagePanel/Generators"), 3);
    EXPECT_TRUE(Shown("AscendPanel"));
}

} // namespace
