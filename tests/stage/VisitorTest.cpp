// The stage's recurring visitors on a day's stage of the test content: where
// the stage puts them, when they come on the framework clock, the merchant's
// trade and the advertising visitor's reward, tapped as a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "device/AdService.h"
#include "engine/animation/Animator.h"
#include "engine/platform/AdSimulator.h"
#include "engine/text/Localization.h"
#include "game/content/CindervaleTradeService.h"
#include "idle/TimerService.h"
#include "kernel/MessageConstants.h"
#include "kernel/RandomService.h"
#include "stage/AdRewardInstance.h"
#include "stage/TradeInstance.h"
#include "stage/TradeOverlays.h"
#include "tests/stage/StageWorldSupport.h"

namespace VisitorTest {

using Cindervale::AdRewardInstance;
using Cindervale::RecurringInstanceSaveData;
using Cindervale::TradeInstance;
using eActorState = Cindervale::ActionEnum::eActorState;

// Visit periods in milliseconds of the framework clock. Tests turn them into frames by dividing by
// kFrameMs and adding a few frames, because the cast to int drops any fraction of a frame.
constexpr int32_t kTradeEvery = 4000;
constexpr int32_t kAdEvery = 3000;

// Fixture for the visitor tests. SetUp prepares the content, the configuration and the stage scene
// but doesn't enter the stage, so a test can still change tuning, content or saved records before
// StartDay. Work on visitors has to come after that, since they are reached through the level.
class Visitors : public StageWorld::World {
protected:
    void SetUp() override {
        World::SetUp();
        RegisterVisitorScene();
        // A fixed seed keeps random choices, such as which of the two trades the merchant shows,
        // the same from run to run.
        container->Bind<Brasswick::Core::RandomService>()->SetSeed(7);
        trades = container->Bind<Ticwork::Cindervale::CindervaleTradeService>();
        container->BindFromNewObject<Brasswick::Core::AdService>();
        // The main object injected itself before these were bound.
        Brasswick::Core::DiContainer::ResolveDependencies(main, false);
        // The simulator is reached through a global accessor, so an outcome set by one test would
        // carry over into the next. It is set to Completed here and again in TearDown because one
        // test switches it to Failed.
        Engine::AdSimulator::Active().SetOutcome(Engine::AdSimulator::Outcome::Completed);
        tuning = std::make_shared<Brasswick::Core::GameplayConfig>();
        // The test content runs on day index 0, so a minimum of 0 lets both visitors in from the
        // start. VisitorGates overwrites these values before it starts the day.
        tuning->MinDayIndexForTrades = 0;
        tuning->MinDayIndexForAdRewards = 0;
        // The service shares this object with the fixture, so later writes through tuning reach
        // the game code without installing the configuration again.
        Brasswick::Core::DiContainer::Resolve<Brasswick::Core::ConfigService>(false)->GameplayConfig = tuning;
        AddTradeContent();
    }

    void TearDown() override {
        // The collected log is printed only for a failed test, and before the base class tears the
        // world down.
        if (HasFailure())
            for (const auto& line : log.lines) std::fprintf(stderr, "log: %s\n", line.c_str());
        Engine::AdSimulator::Active().SetOutcome(Engine::AdSimulator::Outcome::Completed);
        World::TearDown();
    }

    // The test content with two trades: 50 coins for leaves and 1 leaf for coins (coins
    // are worth 1, leaves 10, at a rate of 1), and the visitors' records.
    // An event content has its visitors from its first day, whatever the main world's gates.
    void AddTradeContent(bool adRecord = true, bool eventContent = false) {
        // The archive answers the first asset of a name: this database goes before the stock one.
        bundles->RemoveBundle("mg01_content");
        auto json = Engine::Json::Value::parse(
            StageWorld::ReadText(TestSupport::SourceDir() / "tests/stage/data/StageWorldDatabase.json"));
        // The trades below name currencies by tag, so the tag must exist as an asset of its own
        // before leaves can carry it. The tag on the coins side isn't added here and has to come
        // from the data file.
        json["_tagData"].push_back({{"type", "TagDataAsset"}, {"_data", {{"_id", "shrd_tag_currency_soft"}}}});
        for (auto& currency : json["_currencyData"]) {
            auto& data = currency["_data"];
            // With these values 50 coins are worth 5 leaves, and 1 leaf is worth 10 coins. The
            // tests read the actual output from the trade instead of repeating such numbers.
            if (data["_id"] == "coins") data["_customExchangeValue"] = 1;
            if (data["_id"] == "leaves") {
                data["_customExchangeValue"] = 10;
                data["_tagIds"] = Engine::Json::Value::array({"shrd_tag_currency_soft"});
            }
        }
        if (eventContent) json["_contentData"]["type"] = "CindervaleEventContentDataAsset";
        json["_exchangeRateData"] = Engine::Json::Value::array(
            {{{"type", "ExchangeRateDataAsset"}, {"_data", {{"_id", "rate"}, {"_multiplier", 1}}}}});
        // A trade states only its input amount. Its output has no amount here, because that
        // follows from the exchange rate and the values of the two currencies.
        auto trade = [](const char* id, const char* in, const char* out, double amount) {
            return Engine::Json::Value{{"type", "TradeDataAsset"},
                                       {"_data",
                                        {{"_id", id},
                                         {"_inputCurrencyTagIds", Engine::Json::Value::array({in})},
                                         {"_outputCurrencyTagIds", Engine::Json::Value::array({out})},
                                         {"_exchangeRateId", "rate"},
                                         {"_inputAmount", amount}}}};
        };
        // The two trades run in opposite directions, so emptying one currency still leaves the
        // other trade possible. The re-roll test depends on this.
        json["_tradeData"] = Engine::Json::Value::array({trade("coins_for_leaves", "shrd_tag_currency_game",
                                                               "shrd_tag_currency_soft", 50),
                                                         trade("leaves_for_coins", "shrd_tag_currency_soft",
                                                               "shrd_tag_currency_game", 1)});
        // Since the bundle was removed at the top, a second call replaces the content instead of
        // adding to it. Tests that call this again after SetUp rely on that, and they must do so
        // before entering the stage.
        bundles->AddAsset("mg01_content", "ContentDatabase",
                          Ticwork::EntitiesDatabase::FromText(json.dump(), "mg01_content"));
        World::AddContent();
        // Each call makes a new record, so tradeData points at the one in the current bundle.
        tradeData = std::make_shared<Cindervale::TradeData>();
        tradeData->GUID = tradeData->Name = "trade";
        tradeData->duration = kTradeEvery;
        bundles->AddAsset("mg01_content", "Trade_test", tradeData);
        // Leaving here gives a content whose bundle has no advertising record, and the visitor
        // then has null Data. The adData member isn't reset, so after an earlier call it still
        // holds the previous record.
        if (!adRecord) return;
        adData = std::make_shared<Cindervale::AdRewardData>();
        adData->GUID = adData->Name = "ad_reward";
        adData->duration = kAdEvery;
        adData->RewardTag = 1;
        // The tests expect exactly 10 from this range, both as the amount and in the dialog's
        // "x10". Widening it would make those checks depend on the roll.
        adData->rewardMin = 10;
        adData->rewardMax = 11;
        bundles->AddAsset("mg01_content", "AdReward_test", adData);
    }

    // The test stage with the shipped visitor templates.
    static void RegisterVisitorScene() {
        // The function given here builds the scene when it is loaded, not at registration. It
        // captures nothing from the fixture, so it doesn't depend on a particular test object.
        Engine::SceneManager::Register(kScene, [](Engine::Scene) {
            Engine::GameObject* holder = Engine::GameObject::Create("StageTemplates");
            // The templates sit under an inactive holder so that they take no part in the stage
            // themselves. The rebuild test finds exactly one object of each visitor type, which
            // leaves no room for an active template.
            holder->SetActive(false);
            auto made = [holder](const char* path) { return Engine::Template::Instantiate(path, holder->transform()); };
            Engine::GameObject* regular = made("Prefabs/Gameplay/Attractions/AttractionInstance");
            Engine::GameObject* green = made("Prefabs/Gameplay/Attractions/AttractionInstanceAscension");
            Engine::GameObject* trade = made("Prefabs/Gameplay/Visitors/TradeVisitor");
            Engine::GameObject* ad = made("Prefabs/Gameplay/Visitors/AdRewardVisitor");
            Engine::GameObject* root = Engine::GameObject::Create("Stage");
            auto* stage = root->AddComponent<Cindervale::StageInstance>();
            // Markers differ only in height, with x and z at 0. The bounds must stay in rising
            // order: -4 for the swamp, 0 for the lower bound, 9 for the main area and 14 for the
            // stage top.
            auto marker = [root](const char* name, float y) {
                Engine::GameObject* object = Engine::GameObject::Create(name, root->transform());
                object->transform()->SetPosition({0.0f, y, 0.0f});
                return Engine::Ref<Engine::Transform>(object->transform());
            };
            stage->SwampLowerBound = marker("SwampLowerBound", -4.0f);
            stage->LowerBound = marker("LowerBound", 0.0f);
            stage->CommanderSpawnStart = marker("CommanderSpawnStart", 0.0f);
            stage->IntroCameraStart = marker("IntroCameraStart", 6.0f);
            // This field takes the game object where the other markers are stored as transforms,
            // hence the step back through gameObject().
            stage->StageTopObject = Engine::Ref<Engine::GameObject>(marker("StageTop", 0.0f)->gameObject());
            stage->MainAreaUpperBound = marker("MainAreaUpperBound", 9.0f);
            stage->StageTopUpperBound = marker("StageTopUpperBound", 14.0f);
            stage->CommanderParent = marker("Commanders", 0.0f);
            stage->CommanderTemplate = Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>(
                regular->GetComponent<Cindervale::AttractionInstance>());
            stage->AscensionTemplate = Engine::Ref<Cindervale::AttractionInstanceAscension>(
                green->GetComponent<Cindervale::AttractionInstanceAscension>());
            stage->TradeTemplate = Engine::Ref<TradeInstance>(trade->GetComponent<TradeInstance>());
            stage->AdRewardTemplate = Engine::Ref<AdRewardInstance>(ad->GetComponent<AdRewardInstance>());
        });
    }

    // Enters the stage and starts the day as the game does.
    void StartDay() {
        // The stage is entered first so that the visitors exist when the day's message goes out.
        EnterStage();
        StartDayAgain();
    }
    // Sends only the day's start message and steps once. Tests use it by itself to act between
    // entering the stage and the start of the day, or to start a day a second time.
    static void StartDayAgain() {
        Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
        Step();
    }

    // Null when the day index gate kept the visitor out. Ask again after a level is rebuilt,
    // because the earlier object is destroyed then and a kept raw pointer would dangle.
    TradeInstance* Merchant() const { return Level()->TradeInstance.Get(); }
    AdRewardInstance* AdVisitor() const { return Level()->AdRewardInstance.Get(); }
    int64_t Now() const { return bridge->ResolveFromTicwork<Ticwork::ITimerService>()->timestampInMilliseconds(); }
    // This is the live list in the user's data, not a copy. Pushing a record before StartDay
    // therefore acts like a save left by an earlier session.
    std::vector<std::shared_ptr<RecurringInstanceSaveData>>& TradeRecords() { return users->DragonUserData()->TradeContentSaveData; }
    std::vector<std::shared_ptr<RecurringInstanceSaveData>>& AdRecords() { return users->DragonUserData()->AdRewardContentSaveData; }
    // The name is the content the record belongs to, the timestamp is the time of the next visit
    // in milliseconds, and an amount of -1 means that none has been rolled.
    static std::shared_ptr<RecurringInstanceSaveData> Record(const std::string& name, int64_t timestamp, int amount) {
        auto record = std::make_shared<RecurringInstanceSaveData>();
        record->Name = name;
        record->Timestamp = timestamp;
        record->Amount = amount;
        return record;
    }
    // Steps until the visitor has walked onto the stage.
    static void WalkIn(Cindervale::RecurringInstance* visitor) {
        // The limit of 300 steps keeps a visitor that never arrives from hanging the run. The
        // assertion after the loop is fatal only for this helper: it returns from here, and the
        // calling test carries on with a recorded failure.
        for (int i = 0; i < 300 && visitor->ActorState() != eActorState::Idle; ++i) Step();
        ASSERT_EQ(visitor->ActorState(), eActorState::Idle);
    }
    // A tap on a button (false when it is not shown); the press and release take two frames.
    static bool Tap(Engine::Button* button) {
        // The checks run in order, so a null button is never asked for its object. True means only
        // that the tap was delivered; the button may still ignore it, as it does while the camera
        // is moving.
        if (button == nullptr || !Shown(button) || !Engine::UiInput::TapObject(PathOf(button->gameObject()))) return false;
        Step(2);
        return true;
    }
    // A tap on the open dialog's yes or no button; steps until the dialog has gone.
    bool Answer(const char* overlay, bool yes) {
        // The cast gives null both when no overlay of that name is open and when it is of another
        // kind, and the answer is then false.
        auto* dialog = dynamic_cast<Brasswick::UI::YesNoOverlay*>(ui->GetOverlay(overlay));
        if (dialog == nullptr) return false;
        Engine::Button* button = yes ? dialog->YesButton.Get() : dialog->NoButton.Get();
        if (!Tap(button)) return false;
        // The overlay is looked up by name in each round instead of through dialog, which may no
        // longer exist once the closing has finished.
        for (int i = 0; i < 200 && ui->GetOverlay(overlay) != nullptr; ++i) Step();
        return ui->GetOverlay(overlay) == nullptr;
    }
    // The merchant on stage with both currencies to trade.
    void MerchantWaiting() {
        // The amounts are set before the merchant is called, because one with nothing to trade
        // leaves at once. AllowTrigger saves waiting for the 4000 ms period, and the camera must
        // come to rest because the trade button does nothing while it moves.
        StartDay();
        SetAmount("coins", 500);
        SetAmount("leaves", 20);
        Merchant()->AllowTrigger([] {});
        WalkIn(Merchant());
        SettleCamera();
    }

    // Held by the fixture as well as by the configuration service, so a test can retune the
    // running game.
    std::shared_ptr<Brasswick::Core::GameplayConfig> tuning;
    std::shared_ptr<Ticwork::Cindervale::CindervaleTradeService> trades;
    std::shared_ptr<Cindervale::TradeData> tradeData;
    std::shared_ptr<Cindervale::AdRewardData> adData;
};

// ---- creation ------------------------------------------------------------------------------

struct GateCase {
    // The first two numbers are written into the tuning, and the two flags after them say which
    // visitor must then be on stage.
    int minTrades;
    int minAds;
    bool merchant;
    bool adVisitor;
    bool eventContent = false;
};

// Joins the visitor fixture with the parameter interface, so SetUp runs afresh for each case.
class VisitorGates : public Visitors, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VisitorGates, TheDayIndexGatesEachVisitorOntoItsSideOfTheFirstNests) {
    // These replace the zeros from SetUp and must be in place before StartDay builds the level.
    // With minimums 1 and 0 on day index 0 the merchant is held back and the advertising visitor
    // comes.
    tuning->MinDayIndexForTrades = GetParam().minTrades;
    tuning->MinDayIndexForAdRewards = GetParam().minAds;
    if (GetParam().eventContent) AddTradeContent(true, true);
    StartDay();
    // Confirms that the content was really loaded as the intended kind; otherwise the case with
    // minimums of 5 would fail for a misleading reason.
    ASSERT_EQ(bridge->IsEventContent(), GetParam().eventContent);
    ASSERT_EQ(Merchant() != nullptr, GetParam().merchant);
    ASSERT_EQ(AdVisitor() != nullptr, GetParam().adVisitor);
    // Finds the first nest on the given side in the level's own order, or null if that side has
    // none. The merchant belongs on the left one and the advertising visitor on the right one.
    auto firstOn = [&](bool left) -> Cindervale::AttractionInstance* {
        for (const auto& nest : Level()->NestAttractions())
            if (nest->IsLeft() == left) return nest.Get();
        return nullptr;
    };
    if (Merchant() != nullptr) {
        EXPECT_EQ(Merchant()->transform()->parent(), firstOn(true)->TradeParent.Get());
    }
    if (AdVisitor() != nullptr) {
        EXPECT_EQ(AdVisitor()->transform()->parent(), firstOn(false)->AdParent.Get());
    }
}

// Day index 0 of the test content stands for the main world's days: a tuned minimum of 1 is
// "not yet", 0 is "from today". An event content brings both on its day 0 past any gate.
INSTANTIATE_TEST_SUITE_P(Days, VisitorGates,
                         ::testing::Values(GateCase{1, 0, false, true}, GateCase{0, 0, true, true},
                                           GateCase{1, 1, false, false}, GateCase{5, 5, true, true, true}));

TEST_F(Visitors, ALevelBuiltAgainHoldsOneOfEachVisitorAndTheNewOnesCome) {
    StartDay();
    ASSERT_NE(Merchant(), nullptr);
    ASSERT_NE(AdVisitor(), nullptr);
    // A Ref turns false once its object is destroyed, which a raw pointer couldn't show.
    const Engine::Ref<TradeInstance> before(Merchant());
    Engine::Task<void> again = Level()->CreateLevel(gameplay->ActiveInitParams);
    Finish(again);
    Step();
    ASSERT_NE(Merchant(), nullptr);
    EXPECT_FALSE(before) << "the merchant of the level's first build is gone";
    // Counts over the whole scene, so a visitor left behind by the first build would show up even
    // if the level no longer pointed at it.
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<TradeInstance>().size(), 1u);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<AdRewardInstance>().size(), 1u);
    // The new visitors come on the clock.
    SetAmount("coins", 500);
    SetAmount("leaves", 20);
    StartDayAgain();
    // Waits for the longer period, 4000 ms, so both visitors have come due by the end.
    Step(static_cast<int>(std::max(kTradeEvery, kAdEvery) / kFrameMs) + 10);
    EXPECT_TRUE(Merchant()->Active);
    EXPECT_TRUE(AdVisitor()->Active);
}

TEST_F(Visitors, ClearingTheStageTakesTheVisitorsOffTheClockAndTheBus) {
    StartDay();
    ASSERT_NE(Merchant(), nullptr);
    ASSERT_NE(AdVisitor(), nullptr);
    SetAmount("coins", 500);
    Level()->ClearAll();
    // A time in the past would bring the visitor at the start of the day if it still listened. The
    // coins given above do the same for the merchant: it would have a trade to offer, so its
    // absence can't be put down to an empty purse.
    AdRecords().front()->Timestamp = 1;
    StartDayAgain();
    Step(static_cast<int>(kTradeEvery / kFrameMs) + 10);
    EXPECT_FALSE(Merchant()->Active);
    EXPECT_FALSE(AdVisitor()->Active);
}

// ---- the clock -----------------------------------------------------------------------------

TEST_F(Visitors, AVisitWithoutAStoredTimeIsScheduledADurationAheadAndComesThen) {
    StartDay();
    // The clock is read after StartDay has already stepped, so the stored time can lie slightly
    // before start + 3000. The comparison below allows two frames for this.
    const int64_t start = Now();
    ASSERT_EQ(AdRecords().size(), 1u);
    EXPECT_EQ(AdRecords().front()->Name, "mg01_content");
    EXPECT_NEAR(static_cast<double>(AdRecords().front()->Timestamp), static_cast<double>(start + kAdEvery), 2.0 * kFrameMs);
    EXPECT_FALSE(AdVisitor()->Active);
    Step(static_cast<int>(kAdEvery / kFrameMs) + 2);
    EXPECT_TRUE(AdVisitor()->Active);
    EXPECT_EQ(AdVisitor()->ActorState(), eActorState::Entrance);
    WalkIn(AdVisitor());
    // While it waits every further period only says so.
    const size_t before = log.Count("already active.");
    // Exactly one more period passes, so exactly one more message is expected.
    Step(static_cast<int>(kAdEvery / kFrameMs) + 2);
    EXPECT_EQ(log.Count("Recurrning instance " + AdVisitor()->gameObject()->name() + " already active."), before + 1);
    EXPECT_EQ(AdVisitor()->ActorState(), eActorState::Idle);
}

TEST_F(Visitors, AStoredTimeInThePastBringsTheVisitorAtDayStartAndEachContentKeepsItsRecord) {
    // The record of another content stands first and is also overdue. The visitor must find its
    // own by name, not by position, reuse it without adding a third, and leave the other
    // untouched.
    AdRecords().push_back(Record("other_content", 5, 3));
    AdRecords().push_back(Record("mg01_content", 1, -1));
    StartDay();
    EXPECT_TRUE(AdVisitor()->Active);
    ASSERT_EQ(AdRecords().size(), 2u);
    EXPECT_EQ(AdVisitor()->SaveData(), AdRecords()[1]);
    // Coming on stage moves the stored time forward, so the old time of 1 doesn't bring the
    // visitor again.
    EXPECT_GT(AdRecords()[1]->Timestamp, Now());
    EXPECT_EQ(AdRecords()[0]->Timestamp, 5);
    EXPECT_EQ(AdRecords()[0]->Amount, 3);
    WalkIn(AdVisitor());
    // The walk ends where the entry path ends.
    const Engine::Vector3 end = AdVisitor()->EntryPath->EvaluatePosition(1.0);
    EXPECT_NEAR(AdVisitor()->Actor->transform()->position().x, end.x, 1e-3);
}

TEST_F(Visitors, AVisitorCalledOnDemandComesAtOnceAndSchedulesItsNextVisit) {
    StartDay();
    Cindervale::IRecurringVisitor* visitor = Level()->AdRewardVisitor();
    ASSERT_EQ(visitor, AdVisitor());
    visitor->AllowTrigger([] {});
    EXPECT_TRUE(AdVisitor()->Active);
    // Compared exactly, without the tolerance used for the scheduled visit, because no frame is
    // stepped between the call and the check.
    EXPECT_EQ(AdRecords().front()->Timestamp, Now() + kAdEvery);
}

TEST_F(Visitors, AVisitorWithoutDataIsNeverScheduledAndSaysSoOnce) {
    // The content is replaced before the stage is entered, so the visitor is created without data.
    // Its save record is still made, but the time stays at -1, which marks a visit that was never
    // scheduled.
    AddTradeContent(false);
    EnterStage();
    ASSERT_EQ(AdVisitor()->Data, nullptr);
    StartDayAgain();
    StartDayAgain();
    Step(200);
    EXPECT_FALSE(AdVisitor()->Active);
    EXPECT_EQ(AdRecords().front()->Timestamp, -1);
    EXPECT_EQ(log.Count("has no visitor data"), 1u);
}

// ---- the merchant --------------------------------------------------------------------------

TEST_F(Visitors, AMerchantWithNothingToTradeLeavesAtOnce) {
    StartDay();
    SetAmount("coins", 0);
    SetAmount("leaves", 0);
    // The refused visit still counts as one: the merchant doesn't become active, but the next
    // visit is set a full period ahead.
    Merchant()->AllowTrigger([] {});
    EXPECT_FALSE(Merchant()->Active);
    EXPECT_EQ(log.Count("No valid trades."), 1u);
    EXPECT_EQ(TradeRecords().front()->Timestamp, Now() + kTradeEvery);
    EXPECT_FALSE(Shown(Merchant()->ViewTradeButton.Get()));
}

TEST_F(Visitors, PayingAwayTheOfferedCurrencyReRollsTheOfferOrClearsIt) {
    MerchantWaiting();
    ASSERT_NE(Merchant()->SelectedTrade(), nullptr);
    // Whichever trade is shown, taking away its input leaves the other one.
    const std::string shown = Merchant()->SelectedTrade()->instanceId();
    // If coins_for_leaves is shown, coins go to 0 and the 20 leaves still cover the trade that
    // costs 1. If leaves_for_coins is shown, the 500 coins still cover the one that costs 50.
    SetAmount(shown == "coins_for_leaves" ? "coins" : "leaves", 0);
    ASSERT_NE(Merchant()->SelectedTrade(), nullptr);
    EXPECT_NE(Merchant()->SelectedTrade()->instanceId(), shown);
    SetAmount("coins", 0);
    SetAmount("leaves", 0);
    EXPECT_EQ(Merchant()->SelectedTrade(), nullptr);
}

TEST_F(Visitors, AcceptingMakesTheShownTradeFliesItsOutputAndTheMerchantLeaves) {
    MerchantWaiting();
    EXPECT_FALSE(Tap(nullptr));
    // The camera on its way somewhere: the button does nothing.
    for (Engine::Transform* far : {Nest(2)->transform(), Nest(0)->transform()}) {
        Choreographer()->FocusOnTransform(far, false, false, false, true);
        Step(3);
        if (Choreographer()->CameraInMotion()) break;
    }
    ASSERT_TRUE(Choreographer()->CameraInMotion());
    ASSERT_TRUE(Tap(Merchant()->ViewTradeButton.Get()));
    EXPECT_EQ(ui->GetOverlay(Cindervale::TradeOverlay::OverlayName), nullptr);
    SettleCamera();

    ASSERT_TRUE(Tap(Merchant()->ViewTradeButton.Get()));
    auto* dialog = dynamic_cast<Cindervale::TradeOverlay*>(ui->GetOverlay(Cindervale::TradeOverlay::OverlayName));
    ASSERT_NE(dialog, nullptr);
    // The trade and its amounts are taken now, because the dialog is gone once it has been
    // answered.
    const std::shared_ptr<Ticwork::ITrade> trade = dialog->Trade();
    const Ticwork::CurrencyAmount in = trade->inputCurrencyAmount();
    const Ticwork::CurrencyAmount out = trade->outputCurrencyAmount();
    const double inBefore = Amount(in.currencyId());
    const double outBefore = Amount(out.currencyId());
    EXPECT_EQ(dialog->InputItem->Count(), 1);
    EXPECT_EQ(dialog->OutputItem->Count(), 1);
    ASSERT_TRUE(Answer(Cindervale::TradeOverlay::OverlayName, true));
    EXPECT_DOUBLE_EQ(Amount(in.currencyId()), inBefore - in.currencyAmount());
    EXPECT_DOUBLE_EQ(Amount(out.currencyId()), outBefore + out.currencyAmount());
    EXPECT_FALSE(Merchant()->Active);
    EXPECT_EQ(TradeRecords().front()->Amount, -1);
    EXPECT_GT(TradeRecords().front()->Timestamp, Now());
    // The merchant stops being active as soon as the trade is made but still has to walk off. Its
    // actor state reaches None only at the end of that walk.
    for (int i = 0; i < 300 && Merchant()->ActorState() != eActorState::None; ++i) Step();
    EXPECT_EQ(Merchant()->ActorState(), eActorState::None);
}

TEST_F(Visitors, RejectingAngersTheMerchantWhoLeavesWithNothingTraded) {
    MerchantWaiting();
    std::vector<std::string> states;
    // Records every state the animator enters, because the angry one may already be over when the
    // test looks.
    Merchant()->Actor->ActorAnimator->stateChanged.AddListener(
        [&](Engine::Animator&, const std::string&, const std::string& to) { states.push_back(to); });
    ASSERT_TRUE(Tap(Merchant()->ViewTradeButton.Get()));
    ASSERT_TRUE(Answer(Cindervale::TradeOverlay::OverlayName, false));
    Step(3);
    EXPECT_DOUBLE_EQ(Amount("coins"), 500);
    EXPECT_DOUBLE_EQ(Amount("leaves"), 20);
    EXPECT_FALSE(Merchant()->Active);
    EXPECT_NE(std::find(states.begin(), states.end(), "Aggressive"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "Exit"), states.end());
}

TEST_F(Visitors, TheOpenDialogKeepsItsTradeHoldsTheMerchantAndReturnsTheButtonTwoSecondsAfterClosing) {
    MerchantWaiting();
    ASSERT_TRUE(Tap(Merchant()->ViewTradeButton.Get()));
    auto* dialog = dynamic_cast<Cindervale::TradeOverlay*>(ui->GetOverlay(Cindervale::TradeOverlay::OverlayName));
    ASSERT_NE(dialog, nullptr);
    const std::shared_ptr<Ticwork::ITrade> trade = dialog->Trade();
    EXPECT_FALSE(Shown(Merchant()->ViewTradeButton.Get()));
    // Nothing can be traded any more, yet the merchant stays while the dialog is open.
    SetAmount("coins", 0);
    SetAmount("leaves", 0);
    // A whole trade period passes while the dialog is open and both currencies are empty. Neither
    // may remove the merchant or change the trade on display.
    Step(static_cast<int>(kTradeEvery / kFrameMs) + 2);
    EXPECT_TRUE(Merchant()->Active);
    EXPECT_EQ(dialog->Trade(), trade);
    // Closed without an answer: the button is back two seconds later.
    dialog->DismissSelected();
    for (int i = 0; i < 200 && ui->GetOverlay(Cindervale::TradeOverlay::OverlayName) != nullptr; ++i) Step();
    // The two waits bracket the two second delay: after 1.8 seconds the button must still be
    // hidden, and after 2.2 it may be back.
    StepSeconds(1.8f);
    EXPECT_FALSE(Shown(Merchant()->ViewTradeButton.Get()));
    StepSeconds(0.4f);
    // With both currencies at 0 the merchant may leave once the dialog is closed, and then no
    // button is due. Only a merchant who is still active must show it.
    EXPECT_TRUE(!Merchant()->Active || Shown(Merchant()->ViewTradeButton.Get()));
}

TEST_F(Visitors, AcceptingATradeThatCanNoLongerBeMadeExchangesNothingAndTheMerchantLeaves) {
    MerchantWaiting();
    ASSERT_TRUE(Tap(Merchant()->ViewTradeButton.Get()));
    ASSERT_NE(ui->GetOverlay(Cindervale::TradeOverlay::OverlayName), nullptr);
    // The currencies are emptied after the dialog has opened, so the trade was possible when
    // offered and is not when accepted. The acceptance must check again and take neither amount
    // below 0.
    SetAmount("coins", 0);
    SetAmount("leaves", 0);
    ASSERT_TRUE(Answer(Cindervale::TradeOverlay::OverlayName, true));
    EXPECT_DOUBLE_EQ(Amount("coins"), 0);
    EXPECT_DOUBLE_EQ(Amount("leaves"), 0);
    EXPECT_EQ(log.Count("can no longer be made; nothing is exchanged."), 1u);
    EXPECT_FALSE(Merchant()->Active);
}

// ---- the advertising visitor ---------------------------------------------------------------

TEST_F(Visitors, TheAdVisitorRollsItsAmountOnceAndAWatchedVideoPaysItAFrameLater) {
    auto& texts = Engine::LocalizationManager::Instance();
    texts.Clear();
    ASSERT_TRUE(texts.LoadFromFolder(TestSupport::SourceDir() / "data/Localization"));
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    // The localization manager is a singleton that outlives the test. Clearing it in a destructor
    // also covers an assertion that leaves the test early.
    struct ClearTexts {
        ~ClearTexts() { Engine::LocalizationManager::Instance().Clear(); }
    } clearTexts;
    StartDay();
    SetAmount("coins", 0);
    AdVisitor()->AllowTrigger([] {});
    EXPECT_EQ(AdVisitor()->Amount(), 10);
    WalkIn(AdVisitor());
    SettleCamera();
    ASSERT_TRUE(Tap(AdVisitor()->Buttons.front().Get()));
    auto* dialog = dynamic_cast<Cindervale::AdRewardOverlay*>(ui->GetOverlay(Cindervale::AdRewardOverlay::OverlayName));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->PriceText->text(), "x10");
    EXPECT_EQ(dialog->TitleRichText->text(), "Free coins!");
    // The video completes within the tap; the payout follows at the end of the frame.
    AdVisitor()->OnWatchAdSucceeded();
    EXPECT_DOUBLE_EQ(Amount("coins"), 0);
    Step();
    EXPECT_DOUBLE_EQ(Amount("coins"), 10);
    // By now the amount has been paid, so answering no merely closes the dialog. The visitor has
    // left, its amount is back to -1 and the next visit lies ahead.
    ASSERT_TRUE(Answer(Cindervale::AdRewardOverlay::OverlayName, false));
    EXPECT_FALSE(AdVisitor()->Active);
    EXPECT_EQ(AdRecords().front()->Amount, -1);
    EXPECT_GT(AdRecords().front()->Timestamp, Now());
}

TEST_F(Visitors, AFailedVideoSaysSoAndTheAdVisitorStaysWithItsAmount) {
    // The stored time is past, so the visitor comes at the start of the day. The amount of 7 lies
    // outside the record's range of 10 to 11, so a fresh roll couldn't be mistaken for it.
    AdRecords().push_back(Record("mg01_content", 1, 7));
    StartDay();
    // The amount rolled before the restart is kept.
    EXPECT_EQ(AdVisitor()->Amount(), 7);
    WalkIn(AdVisitor());
    SettleCamera();
    // Set only after the visitor waits on stage, so that the video started from the dialog is the
    // one that fails. TearDown restores the outcome.
    Engine::AdSimulator::Active().SetOutcome(Engine::AdSimulator::Outcome::Failed);
    ASSERT_TRUE(Tap(AdVisitor()->Buttons.front().Get()));
    ASSERT_TRUE(Answer(Cindervale::AdRewardOverlay::OverlayName, true));
    Step(3);
    EXPECT_NE(ui->GetOverlay("OverlayAdFailed"), nullptr);
    EXPECT_TRUE(AdVisitor()->Active);
    EXPECT_EQ(AdVisitor()->Amount(), 7);
}

TEST_F(Visitors, AnAdVisitorWithoutAnAmountOffersAndPaysNothing) {
    StartDay();
    SetAmount("coins", 0);
    AdVisitor()->AllowTrigger([] {});
    WalkIn(AdVisitor());
    SettleCamera();
    // Takes away the amount rolled on arrival. The tap is still delivered but opens no dialog, and
    // even a direct GrantReward pays nothing and leaves the visitor on stage.
    AdVisitor()->SaveData()->Amount = -1;
    ASSERT_TRUE(Tap(AdVisitor()->Buttons.front().Get()));
    EXPECT_EQ(ui->GetOverlay(Cindervale::AdRewardOverlay::OverlayName), nullptr);
    AdVisitor()->GrantReward();
    EXPECT_DOUBLE_EQ(Amount("coins"), 0);
    EXPECT_TRUE(AdVisitor()->Active);
}

TEST(AdRewardOverlayText, TheTitleNamesTheCurrency) {
    // Needs no stage, since Format is called without an overlay. The marker {0} is replaced by the
    // currency name, and a text without it comes back unchanged.
    EXPECT_EQ(Cindervale::AdRewardOverlay::Format("Free {0}!", "Gems"), "Free Gems!");
    EXPECT_EQ(Cindervale::AdRewardOverlay::Format("No marker", "Gems"), "No marker");
}

} // namespace VisitorTest
