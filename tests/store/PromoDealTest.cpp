// Promotional deals and the promotion service on the game's framework
// context: activation, expiry and the end time on the framework clock, the
// service's triggers and the record of triggered deals, the dialog gate, the
// graphs handed to the cut-scene service, content set-up and clean-up, and
// buying a deal.
#include "store/StoreWorld.h"

#include "cutscenes/ActivationConditions.h"
#include "cutscenes/NISService.h"
#include "engine/graph/StateMachineGraph.h"
#include "cutscenes/ICindervaleContent.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoDeal.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace StoreTest {
namespace {

using Ticwork::Cindervale::CindervalePromoService;
using Ticwork::Cindervale::PromoActivationDataContainerData;
using Ticwork::Cindervale::PromoDeal;
using MessageId = Brasswick::Core::MessageConstants::eMessageConstant;

// A stage that is nothing but an id, used as both static and instance id. It has no modifiable
// data.
class StageStandIn : public Ticwork::IStage {
public:
    explicit StageStandIn(std::string id) : _id(std::move(id)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return nullptr; }

private:
    std::string _id;
};
ENGINE_CLASS(StageStandIn, Ticwork::IStage);

// The content as the promotion service reads it: its id, its stage, and whether it is a live event's.
class ContentStandIn : public Ticwork::IContent, public Ticwork::Cindervale::ICindervaleContent {
public:
    // The parameter hides the member of the same name: the `id` being initialised is the field,
    // the one moved from is the parameter.
    explicit ContentStandIn(std::string id) : id(std::move(id)) {}
    std::string contentId() const override { return id; }
    bool hasCurrentStage() const override { return stage != nullptr; }
    int32_t absoluteStageIndex() const override { return 0; }
    // A non-empty `eventId` is what makes this a live event, so the second argument of `Load`
    // switches between main content and event behaviour.
    bool isEventContent() const override { return !eventId.empty(); }
    std::string eventSettingsId() const override { return eventId; }
    std::string staticDataId() const override { return id; }
    std::string instanceId() const override { return id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IContentData> contentData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IContentSavedData> contentSavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IStage> currentStage() const override { return stage; }
    // The interface returns a reference, so an empty vector has to live in the object; a temporary
    // would dangle.
    const std::vector<std::shared_ptr<Ticwork::ICollectorEntity>>& collectorEntities() const override { return _none; }
    std::string nextStageId() const override { return {}; }
    // Gives an empty id before a stage has been set, in step with `hasCurrentStage`.
    std::string currentStageId() const override { return stage ? stage->staticDataId() : ""; }
    int32_t currentStageIndex() const override { return 0; }
    void Initialize() override {}
    void BeginStage(std::shared_ptr<Ticwork::IStage>) override {}
    void EndStage() override {}
    void BeginAscension() override {}
    void EndAscension(double) override {}
    void AdvanceStage() override {}
    void Ascend() override {}

    // Public so that the fixture can change event and stage between visits while the service keeps
    // the same content object.
    std::string id;
    std::string eventId;
    std::shared_ptr<Ticwork::IStage> stage;

private:
    std::vector<std::shared_ptr<Ticwork::ICollectorEntity>> _none;
};
ENGINE_CLASS(ContentStandIn, Ticwork::IContent, Ticwork::Cindervale::ICindervaleContent);

// Files a view under the name of its game object, so the names given in `BindMore` double as view
// names.
class TestUI : public Engine::ComponentImpl<TestUI, Brasswick::UI::UIService> {
protected:
    void AddToDictionary(Brasswick::UI::ViewBase* view) override {
        CheckAddView<Brasswick::UI::ViewBase>(view->gameObject()->name(), view);
    }
};
ENGINE_CLASS(TestUI, Brasswick::UI::UIService);

// Builds the smallest graph the tests need, with a single state. The name is pasted into the JSON
// as it is, so it must not contain quotes or backslashes.
std::shared_ptr<const Engine::StateMachineGraph> Graph(const std::string& name) {
    return Engine::StateMachineGraph::FromJson(
        Engine::Json::Value::parse(R"({"type": "StateMachineGraph", "fields": {"name": ")" + name +
                                   R"(", "states": [{"name": "Only"}]}})"),
        name);
}

// The tests fill this by position, so the order of the fields matters. `{"off", "deal_minute",
// false}` sets name, deal and `activate`, and leaves the message and both graphs at their
// defaults.
struct TriggerSetup {
    std::string name;
    std::string deal;
    bool activate = true;
    // With an empty optional, `Container` adds no condition asset to the trigger.
    std::optional<MessageId> message = MessageId::HideAllDragons;
    std::string activationGraph;
    std::string purchaseGraph;
};

// Turns the short setups into the data the promotion service reads from the asset bundle. Without
// a stage id the container is not tied to one stage, as the live event test relies on.
std::shared_ptr<PromoActivationDataContainerData> Container(std::optional<std::string> stageId,
                                                           const std::vector<TriggerSetup>& triggers) {
    auto container = std::make_shared<PromoActivationDataContainerData>();
    container->StageId = std::move(stageId);
    for (const TriggerSetup& setup : triggers) {
        PromoActivationDataContainerData::ActivationDataTrigger trigger;
        trigger.Name = setup.name;
        trigger.MetadataId = setup.deal;
        trigger.ActivateDeal = setup.activate;
        if (setup.message) {
            auto asset = std::make_shared<Ticwork::PlotPoint::MessageBroadcastActivationConditionDataAsset>();
            asset->_data.MessageConstant = *setup.message;
            // The condition asset is named after its message, so triggers waiting for the same
            // message carry equal asset names.
            asset->Name = "on_" + Brasswick::Core::MessageConstants::Name(*setup.message);
            trigger.ConditionAssets.push_back({asset->Name, asset});
        }
        // An empty name leaves the graph reference unset, which lets the service fall back to its
        // default promotion graph for deals that use one.
        if (!setup.activationGraph.empty()) trigger.ActivationFSM = {setup.activationGraph, Graph(setup.activationGraph)};
        if (!setup.purchaseGraph.empty()) trigger.SuccessfulPurchaseFSM = {setup.purchaseGraph, Graph(setup.purchaseGraph)};
        container->Activators.push_back(std::move(trigger));
    }
    return container;
}

class PromoDealTest : public StoreWorld {
protected:
    void BindMore() override {
        archive = kernel->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        // `ui` is the service the kernel returns, not the component on the template, so the
        // template can be destroyed straight away.
        ui = kernel->BindFromTemplate(uiTemplate->AddComponent<TestUI>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        nis = kernel->BindFromNewObject<Cindervale::NISService>();
        promo = kernel->BindFromNewObject<CindervalePromoService>();
        // The graph that is queued when a deal begins through a trigger with no graph of its own;
        // banner deals are the exception.
        promo->PromoFSM = {"default_promo", Graph("default_promo")};
        // Both objects exist from the start but are neither active nor open until `OnGameplay` and
        // `OpenDialog` put them into the UI service's lists.
        gameplayView = Engine::GameObject::Create("Gameplay")->AddComponent<Brasswick::UI::ViewBase>();
        dialog = Engine::GameObject::Create("OverlayOther")->AddComponent<Brasswick::UI::OverlayBase>();
    }
    void TearDown() override {
        // Clears the promotion content before the base class takes its own set-up down.
        promo->ClearContent();
        StoreWorld::TearDown();
    }

    // The content (with its stage), its containers, the promotion service's set-up and the stage.
    void Load(const std::string& stageId, const std::string& eventId = "") {
        // Event id and stage are set before binding, as the calls below already read the content.
        standIn->eventId = eventId;
        standIn->stage = std::make_shared<StageStandIn>(stageId);
        context->dependencyContainer()->Bind<Ticwork::IContent>(standIn);
        bridge->InitializeContent(context->dependencyContainer());
        auto setUp = promo->InitializeContent(context->dependencyContainer());
        ASSERT_TRUE(setUp.IsCompletedSuccessfully());
        // The stage comes after the set-up, which has by then sorted the containers by stage. A
        // failed ASSERT above returns before this line.
        promo->SetStage(standIn->stage);
    }
    // Makes a new stage object even for the same id, so going back to a stage counts as a fresh
    // visit. The content and its deals stay loaded.
    void Visit(const std::string& stageId) {
        standIn->stage = std::make_shared<StageStandIn>(stageId);
        promo->SetStage(standIn->stage);
    }
    // Sets the active view directly, without running a screen change. Until a test calls this, met
    // triggers stay in the queue.
    void OnGameplay() { ui->ActiveViewPair = {"Gameplay", Engine::Ref<Brasswick::UI::ViewBase>(gameplayView)}; }
    void OpenDialog(bool open) {
        // Cleared first, so opening twice still leaves one dialog in the list.
        ui->ActiveDialogs.clear();
        if (open) ui->ActiveDialogs.emplace_back(dialog);
    }
    // Returns null for an unknown id, and for every id after `ClearContent`, which empties the
    // list. Look a deal up again after the next `Load`.
    std::shared_ptr<PromoDeal> Deal(const std::string& id) {
        for (const auto& deal : promo->AllDeals())
            if (deal->staticDataId() == id) return deal;
        return nullptr;
    }
    int64_t Now() { return Resolve<Ticwork::ITimerService>()->timestamp(); }
    // A reference to the saved list itself, so a test can also fill it with keys of its own.
    std::vector<std::string>& Triggered() { return users->DragonUserData()->ActivatedPromoConditions; }

    // Being a member, it exists before `SetUp` runs and so also covers the messages logged during
    // content set-up.
    TestSupport::LogLines log;
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> archive;
    // Plain pointers to engine objects made in `BindMore`; the fixture does not delete them.
    TestUI* ui = nullptr;
    Cindervale::NISService* nis = nullptr;
    CindervalePromoService* promo = nullptr;
    Brasswick::UI::ViewBase* gameplayView = nullptr;
    Brasswick::UI::OverlayBase* dialog = nullptr;
    std::shared_ptr<ContentStandIn> standIn = std::make_shared<ContentStandIn>("mg01_content");
};

TEST_F(PromoDealTest, ADealEndsItsDurationLaterAndItsTimerDeletesTheRecordWithoutExtending) {
    Load("mg01_stage_01");
    auto deal = Deal("deal_minute");
    ASSERT_NE(deal, nullptr);
    EXPECT_FALSE(deal->isActive());
    const int64_t start = Now();
    deal->Activate();
    // The end time is absolute, in milliseconds on the framework clock: the activation time plus
    // 60000.
    EXPECT_EQ(deal->promoDealSavedData()->endTime(), start + 60000);
    EXPECT_TRUE(Resolve<Ticwork::ITimerService>()->IsSubscribed(deal.get()));

    Step(20000);
    // A second activation at 20000 would move the end to 80000 if it restarted the duration.
    deal->Activate();
    EXPECT_EQ(deal->promoDealSavedData()->endTime(), start + 60000) << "an active deal is not extended";

    // The clock is now at 59000, one second before the end. The next step takes it to 61000, past
    // the end, and the timer switches the deal off.
    Step(39000);
    EXPECT_TRUE(deal->isActive());
    Step(2000);
    EXPECT_FALSE(deal->isActive());
    EXPECT_EQ(deal->promoDealSavedData()->endTime(), 0);
    EXPECT_FALSE(Resolve<Ticwork::ITimerService>()->IsSubscribed(deal.get()));
    // The saved id is still readable on the deal after it has ended, and is used here to look for
    // the record in the back end.
    const std::string savedId = deal->promoDealSavedData()->savedId();
    EXPECT_EQ(backend->GetUserData(savedId, false), "") << "the record is deleted";

    // Once over, the next activation starts a full duration.
    const int64_t again = Now();
    deal->Activate();
    EXPECT_EQ(deal->promoDealSavedData()->endTime(), again + 60000);
}

TEST_F(PromoDealTest, OneTimeDealsGetNoTimerAndDurationsBeyondTheLimitAreRefused) {
    Load("mg01_stage_01");
    auto once = Deal("deal_once");
    once->Activate();
    EXPECT_TRUE(once->isActive());
    // A one-time deal has no end to wait for, so it is active without a subscription.
    EXPECT_FALSE(Resolve<Ticwork::ITimerService>()->IsSubscribed(once.get()));

    auto tooLong = Deal("deal_too_long");
    // The refusal happens before anything is changed: no end time is set and no timer is
    // subscribed.
    tooLong->Activate();
    EXPECT_FALSE(tooLong->isActive());
    EXPECT_EQ(tooLong->promoDealSavedData()->endTime(), 0);
    EXPECT_FALSE(Resolve<Ticwork::ITimerService>()->IsSubscribed(tooLong.get()));
}

TEST_F(PromoDealTest, AMainContentStageRecordsItsDealOnceAndNeverBeginsItThereAgain) {
    // Two stages offer the same deal, which shows whether the record is kept per deal or per stage
    // and deal.
    archive->AddAsset("mg01_content", "stage_one", Container("mg01_stage_01", {{"spring", "deal_minute"}}));
    archive->AddAsset("mg01_content", "stage_two", Container("mg01_stage_02", {{"spring again", "deal_minute"}}));
    Load("mg01_stage_01");
    OnGameplay();
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // The broadcast only queues the trigger. The deal begins in the `Tick` that follows.
    ASSERT_EQ(promo->triggeredQueue().size(), 1u);
    promo->Tick();
    auto deal = Deal("deal_minute");
    EXPECT_TRUE(deal->isActive());
    // The key is the stage id, an underscore and the deal id.
    EXPECT_EQ(Triggered(), std::vector<std::string>{"mg01_stage_01_deal_minute"});
    EXPECT_EQ(promo->activatedDeals().size(), 1u);
    EXPECT_EQ(nis->promoQueueSize(), 1u) << "the default promotion graph";

    // Expired, then the stage is visited again and its trigger met: the deal does not begin again.
    Step(61000);
    // 61000 is past the minute's duration, so an active deal after the next visit could only come
    // from a new activation.
    ASSERT_FALSE(deal->isActive());
    Visit("mg01_stage_01");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // The trigger is met again, but the key from the first visit is already in the list, so the
    // deal stays off and no second key is added.
    promo->Tick();
    EXPECT_FALSE(deal->isActive());
    EXPECT_EQ(Triggered(), std::vector<std::string>{"mg01_stage_01_deal_minute"});

    // Another stage records its own key.
    Visit("mg01_stage_02");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // `mg01_stage_02_deal_minute` is not in the list yet, so the same deal may begin here although
    // it ran on stage one.
    promo->Tick();
    EXPECT_TRUE(deal->isActive());
    EXPECT_EQ(Triggered(), (std::vector<std::string>{"mg01_stage_01_deal_minute", "mg01_stage_02_deal_minute"}));
}

TEST_F(PromoDealTest, ALiveEventRetriggersOnEveryVisitAndRecordsNothing) {
    archive->AddAsset("mg01_content", "all", Container(std::nullopt, {{"event deal", "deal_minute"}}));
    Load("ev01_stage_01", "ev01_settings");
    OnGameplay();
    auto deal = Deal("deal_minute");
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
        promo->Tick();
        EXPECT_TRUE(deal->isActive());
        // Lets the deal run out, so that being active in the second pass proves a new activation
        // and not a leftover.
        Step(61000);
        // Entering the stage again re-arms the trigger for the next pass.
        Visit("ev01_stage_01");
    }
    EXPECT_TRUE(Triggered().empty());
}

TEST_F(PromoDealTest, BannerDealsRecordNothingAndRunNoDefaultGraphButTheirOwn) {
    // Both triggers name the same deal but wait for different messages, so they can be met one at
    // a time. The second alone brings a graph.
    archive->AddAsset("mg01_content", "stage_one",
                      Container("mg01_stage_01", {{"banner", "deal_banner"},
                                                  {"banner with graph", "deal_banner", true, MessageId::ForceSetStage,
                                                   "banner_graph"}}));
    Load("mg01_stage_01");
    OnGameplay();
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    promo->Tick();
    EXPECT_TRUE(Deal("deal_banner")->isActive());
    EXPECT_TRUE(Triggered().empty());
    // The default graph would have made this 1, as it does for `deal_minute` on a main content
    // stage.
    EXPECT_EQ(nis->promoQueueSize(), 0u);

    Brasswick::Core::Messenger::Broadcast(MessageId::ForceSetStage);
    // The deal is already active from the first trigger, yet the second trigger's own graph is
    // still queued.
    promo->Tick();
    EXPECT_EQ(nis->promoQueueSize(), 1u);
}

TEST_F(PromoDealTest, AMetTriggerWaitsOutAnOpenDialogAndBeginsOnlyOnTheGameplayScreen) {
    archive->AddAsset("mg01_content", "stage_one",
                      Container("mg01_stage_01", {{"first", "deal_minute"}, {"second", "deal_once"}}));
    Load("mg01_stage_01");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // One message meets both triggers, and they queue in the order of the container.
    ASSERT_EQ(promo->triggeredQueue().size(), 2u);
    promo->Tick();
    EXPECT_EQ(promo->triggeredQueue().size(), 2u) << "no screen is active";
    OnGameplay();
    OpenDialog(true);
    // Two frames with the dialog open show that waiting neither drops a trigger nor lets one
    // through on a later frame.
    promo->Tick();
    promo->Tick();
    EXPECT_FALSE(Deal("deal_minute")->isActive());
    EXPECT_EQ(promo->triggeredQueue().size(), 2u);

    OpenDialog(false);
    // With the gate open, this frame takes `deal_minute` and leaves `deal_once` for the next.
    promo->Tick();
    EXPECT_TRUE(Deal("deal_minute")->isActive());
    EXPECT_FALSE(Deal("deal_once")->isActive()) << "one trigger a frame";
    promo->Tick();
    EXPECT_TRUE(Deal("deal_once")->isActive());
}

TEST_F(PromoDealTest, TriggersSwitchDealsOffAndNameOnlyDealsThatExist) {
    archive->AddAsset("mg01_content", "stage_one",
                      Container("mg01_stage_01", {{"off", "deal_minute", false}, {"nameless", ""}, {"ghost", "deal_ghost"}}));
    // Loaded as a live event, so activations are not held back by recorded keys.
    Load("mg01_stage_01", "ev01_settings");
    OnGameplay();
    // Switched on by hand, so that the first trigger has something to switch off.
    Deal("deal_minute")->Activate();
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // One trigger is taken per frame, so three ticks work through "off", "nameless" and "ghost". A
    // trigger that names no usable deal is logged and removed, and does not block the one behind
    // it.
    promo->Tick();
    EXPECT_FALSE(Deal("deal_minute")->isActive());
    promo->Tick();
    EXPECT_EQ(log.Count("Promo activation object nameless has empty promo id string"), 1);
    promo->Tick();
    EXPECT_EQ(log.Count("Unable to find promo deal with id deal_ghost"), 1);
}

TEST_F(PromoDealTest, ASecondContainerForAStageIsSkippedAndTheFirstKept) {
    // Two containers claim stage one and a third names a stage the content does not have. One
    // set-up has to cope with both without failing.
    archive->AddAsset("mg01_content", "first", Container("mg01_stage_01", {{"first", "deal_minute"}}));
    archive->AddAsset("mg01_content", "second", Container("mg01_stage_01", {{"second", "deal_once"}}));
    archive->AddAsset("mg01_content", "nowhere", Container("mg01_stage_09", {{"nowhere", "deal_once"}}));
    Load("mg01_stage_01");
    ASSERT_EQ(promo->stageActivators().count("mg01_stage_01"), 1u);
    EXPECT_EQ(promo->stageActivators().at("mg01_stage_01")->Activators.front().Name, "first");
    // The trigger of the kept container alone is tracked. Those of the skipped container and of
    // the unknown stage would have made it 3.
    EXPECT_EQ(promo->trackedTriggers().size(), 1u);
    EXPECT_EQ(log.Count("is a second container for stage [mg01_stage_01] and is skipped"), 1);
    EXPECT_EQ(log.Count("references non-existent stage [mg01_stage_09]"), 1);
}

TEST_F(PromoDealTest, ContentSetUpGivesRunningDealsTheirTimerBackAndSwitchesExpiredOnesOff) {
    Load("mg01_stage_01");
    Deal("deal_minute")->Activate();
    Deal("deal_banner")->Activate();
    // Drops the deals and their store products but keeps the saved records, from which the next
    // `Load` restores the running deals.
    promo->ClearContent();
    EXPECT_TRUE(promo->AllDeals().empty());
    EXPECT_TRUE(storeApi->StoreProducts().empty());

    // Half a minute later the minute deal is still on, the banner's ten minutes too.
    Step(30000);
    Load("mg01_stage_01");
    // The set-up registers one store product for each deal.
    ASSERT_EQ(storeApi->StoreProducts().size(), promo->AllDeals().size());
    auto minute = Deal("deal_minute");
    EXPECT_TRUE(minute->isActive());
    // The subscription belongs to the deal object found after this set-up. Without it the restored
    // deal would have no timer to end it.
    EXPECT_TRUE(Resolve<Ticwork::ITimerService>()->IsSubscribed(minute.get()));
    promo->ClearContent();

    // Past its end while the service was away: switched off at the next set-up.
    Step(60000);
    // 90000 have passed since activation, beyond the minute deal's 60000 but well within the
    // banner's 600000. No timer ran for the deal in the meantime, so the set-up itself must notice
    // the expiry.
    Load("mg01_stage_01");
    EXPECT_EQ(Deal("deal_minute")->promoDealSavedData()->endTime(), 0);
    EXPECT_FALSE(Resolve<Ticwork::ITimerService>()->IsSubscribed(Deal("deal_minute").get()));
    EXPECT_TRUE(Deal("deal_banner")->isActive());
}

TEST_F(PromoDealTest, ClearPromosForContentRemovesKeysStartingWithTheContentIdOnly) {
    Load("mg01_stage_01");
    // The near misses pin down the match: `xev01_content` has the id in the wrong place, and
    // `ev01_contentish` continues without the underscore. The two real matches stand first and
    // last, so removal has to work at both ends of the list.
    Triggered() = {"ev01_content_deal_a", "xev01_content_deal_b", "ev01_contentish_deal_c", "mg01_stage_01_deal_d",
                   "ev01_content_deal_e"};
    promo->ClearPromosForContent("ev01_content");
    EXPECT_EQ(Triggered(), (std::vector<std::string>{"xev01_content_deal_b", "ev01_contentish_deal_c",
                                                     "mg01_stage_01_deal_d"}));
}

TEST_F(PromoDealTest, BuyingADealTakesItsPriceOnlyWhenItsRewardsAreGranted) {
    // The empty activation graph leaves the default one in use, while "thanks" is the graph to run
    // after a purchase.
    archive->AddAsset("mg01_content", "stage_one", Container("mg01_stage_01", {{"spring", "deal_minute", true,
                                                                                MessageId::HideAllDragons, "",
                                                                                "thanks"}}));
    Load("mg01_stage_01");
    OnGameplay();
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    promo->Tick();
    auto deal = Deal("deal_minute");
    ASSERT_TRUE(deal->isActive());
    // Taken after activation, which has already queued a graph, so the last check counts just what
    // the purchase adds.
    const size_t graphs = nis->promoQueueSize();

    // The purchase is asynchronous, so the engine is run until it completes, up to the limit of
    // 100, before the result is read.
    auto buy = [&] {
        auto purchase = store->PurchasePromo(deal);
        Engine::Runtime::Instance().RunUntil([&] { return purchase.IsCompleted(); }, 100);
        return purchase.Result();
    };
    // One short of the price of 15. An answer is prepared all the same, so a purchase that wrongly
    // went ahead would show up as a call and as soft currency.
    SetAmount(kHard, 14);
    store->Answer({{"Currency", kSoft, 900}});
    EXPECT_EQ(buy().Error, Error::NotEnoughCurrency);
    EXPECT_EQ(Amount(kHard), 14);
    EXPECT_TRUE(store->calls.empty());

    SetAmount(kHard, 15);
    // The price is covered, but granting the rewards fails. Neither side of the trade may remain:
    // the 15 stay and no soft currency arrives.
    store->Fail("down");
    EXPECT_EQ(buy().Error, Error::PostPurchaseFail);
    EXPECT_EQ(Amount(kHard), 15);
    EXPECT_EQ(Amount(kSoft), 0);

    // Replaces the failure set above. The balance is still 15, so the same deal can now be bought
    // without topping up.
    store->Answer({{"Currency", kSoft, 900}});
    const PurchaseResponse bought = buy();
    EXPECT_EQ(bought.Error, Error::None);
    EXPECT_EQ(bought.ProductId, "deal_minute");
    EXPECT_EQ(Amount(kHard), 0);
    EXPECT_EQ(Amount(kSoft), 900);
    EXPECT_TRUE(deal->isActive()) << "the deal dialog switches it off";

    // Called by the test itself. It finds the trigger that began the deal and queues that
    // trigger's purchase graph.
    promo->OnPromoPurchased(deal);
    EXPECT_EQ(nis->promoQueueSize(), graphs + 1) << "the trigger's purchase graph";
}

TEST_F(PromoDealTest, TheServiceTemplateMakesAPromotionService) {
    // The resource root is shared by the whole process, so it points at the source data only for
    // as long as the template is loaded.
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    Engine::GameObject* copy = Engine::Template::Instantiate("Prefabs/Services/PromoServiceTemplate");
    // Cache and root are reset before the first ASSERT, so a failure below cannot leave them
    // changed for later tests.
    Engine::Template::ClearCache();
    Engine::Resources::SetRoot({});
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<CindervalePromoService>(), nullptr);
    Engine::Object::DestroyImmediate(copy);
}

} // namespace
} // namespace StoreTest
