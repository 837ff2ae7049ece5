/*
 * Builds a whole store for each test and takes it apart again, so that a purchase runs through the
 * real store service while its cloud answer, its clock and its projected earnings are set by the
 * test. SetUp makes the kernel container first and the framework context second, then joins them
 * by handing the framework's container to the bridge. A test next calls LoadStore, and BindContent
 * where it needs the content, before it looks up products or buys them. A purchase that asks the
 * cloud for rewards ends in ScriptedStoreService, which records the call and then throws, answers
 * at once or waits for Release. Runtime, clock and messenger are process-wide state, so SetUp and
 * TearDown both put the clock back to a known start.
 */
#pragma once
// The world of the store tests: the kernel container (backend client, user
// record, bridge, store API, the store service with a scripted cloud call)
// and the game's real framework context with a small entities database
// (three currencies, a gacha chest, a timed chest, the products and the
// deals), on the stepped runtime and the trusted clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/CindervaleBackendClientService.h"
#include "backend/api/CloudCodeModels.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProjection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "economy/ICharacter.h"
#include "economy/IUpgradeableCurrency.h"
#include "game/content/CindervaleContent.h"
#include "game/main/CindervaleMain.h"
#include "game/main/ShowcaseContext.h"
#include "game/main/TicworkService.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/LoaderService.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/Messenger.h"
#include "kernel/PlatformServices.h"
#include "kernel/RandomService.h"
#include "gameplay/GameplayService.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreApi.h"
#include "store/StoreProduct.h"

namespace StoreTest {

namespace fs = std::filesystem;
using Brasswick::Core::Store::PurchaseResponse;
using Brasswick::Core::Store::Reward;
using Error = PurchaseResponse::PurchaseError;
using Lines = std::vector<std::shared_ptr<Brasswick::Services::Models::RewardResponse>>;

// 2026-03-01 12:00:00 UTC, in seconds.
constexpr int64_t kTrustedSeconds = 1772366400;
// Spans are in milliseconds, unlike kTrustedSeconds: kMinute is 60000 and kHour is 3600000. Mixing
// the two units would put a time off by a factor of 1000.
constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;

// These three ids have to match the _id values under _currencyData in kStoreDatabase. The hard
// currency is also the price code of most products there, and the game currency is the one
// NestRecords buys, automates and pays out in.
inline constexpr const char* kHard = "shrd_currency_hard";
inline constexpr const char* kGame = "mg01_currency_game";
inline constexpr const char* kSoft = "mg01_currency_soft";

// A showcase context whose save folder is chosen by the test, which keeps the saves of one test
// apart from those of the next.
class TestShowcaseContext : public Engine::ComponentImpl<TestShowcaseContext, Ticwork::Cindervale::ShowcaseContext> {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it is
    // asked for here.
    TestShowcaseContext() = default;
    // The copy constructor is written by hand and so must name each member: without folder in the
    // list, a copied context would return an empty save path.
    TestShowcaseContext(const TestShowcaseContext& other) : ComponentImpl(other), folder(other.folder) {}
    // Has to be assigned before Bind is called on the context, since saveFolder returns whatever
    // is here at that moment and an unassigned path is empty.
    fs::path folder;

protected:
    fs::path saveFolder() const override { return folder; }
};
ENGINE_CLASS(TestShowcaseContext, Ticwork::Cindervale::ShowcaseContext);

// Reports a signed-in player whatever the state of the machine running the tests; the rest of the
// editor platform's behaviour is inherited unchanged.
class StubPlatform : public Brasswick::Core::EditorPlatformService {
public:
    bool IsAuthenticated() const override { return true; }
};
ENGINE_CLASS(StubPlatform, Brasswick::Core::EditorPlatformService);

// The cloud function's answer is scripted; with `hold` set the call waits
// until the test releases it.
class ScriptedStoreService : public Brasswick::Services::CindervaleStoreService {
public:
    // The arguments of one cloud request, copied so that a test can compare them after the
    // purchase has ended.
    struct Call {
        std::string contentId;
        std::string productId;
    };
    // Requests in the order they arrived, including those that went on to throw or are still held.
    // Its size therefore tells how often the cloud was asked, not how often it answered.
    std::vector<Call> calls;
    // The same object is handed to each request until Answer or Fail replaces it. It is null
    // before the first of those calls, and a request made then completes with a null result.
    std::shared_ptr<PurchaseRewards> answer;
    // Read when a request arrives: clearing it later does not complete a call that is already
    // waiting, which takes Release.
    bool hold = false;
    // When set, the cloud call throws this message instead of answering.
    std::optional<std::string> fault;

    // Scripts a success with one reward line per tuple of type, key and value, in the given order.
    // For example, {"Currency", kSoft, 500} gives a line of type Currency, key mg01_currency_soft
    // and value 500. An empty list is still a success, with no rewards. A new object is built each
    // time, so a result already delivered is not altered.
    void Answer(const std::vector<std::tuple<std::string, std::string, int32_t>>& lines) {
        answer = std::make_shared<PurchaseRewards>();
        answer->Success = true;
        answer->Response = std::make_shared<Brasswick::Services::Models::PurchaseOfferResponse>();
        for (const auto& [type, key, value] : lines) {
            auto line = std::make_shared<Brasswick::Services::Models::RewardResponse>();
            line->type = type;
            line->key = key;
            line->value = value;
            answer->Response->rewards.push_back(line);
        }
    }
    // Scripts a failure that arrives as an ordinary result: the task completes, with Success false
    // and an error inside. This is a different path from fault, where the request throws and no
    // result exists. The error kind is fixed and only the message varies.
    void Fail(const std::string& message) {
        answer = std::make_shared<PurchaseRewards>();
        answer->Success = false;
        answer->Error = std::make_shared<Brasswick::Core::Halvix::Client::Models::ScriptExecutionError>();
        answer->Error->Error = "JavascriptException";
        answer->Error->Message = message;
    }
    // Completes the held request with the answer as it stands now, not as it stood when the
    // request was made, so a test may call Answer or Fail in between. Does nothing when no request
    // is waiting.
    void Release() {
        if (_pending) {
            // The waiting source is taken out of the member before it is completed. If completing
            // it leads to another held request, that one can store its own source in _pending
            // without it being cleared here afterwards.
            auto pending = std::move(_pending);
            _pending.reset();
            pending->SetResult(answer);
        }
    }

protected:
    Engine::Task<std::shared_ptr<PurchaseRewards>> RequestPurchaseRewards(std::string contentId,
                                                                         std::string productId) override {
        // Recorded before the throw and the hold are looked at, so that every request leaves a
        // trace.
        calls.push_back({contentId, productId});
        // A fault wins over hold and over the answer. This is a plain function and not a
        // coroutine, so the exception leaves the call itself rather than being stored in a
        // returned task.
        if (fault) throw std::runtime_error(*fault);
        // The task is already complete when it is returned, so a purchase that is not held needs
        // no Release.
        if (!hold) return Engine::Task<std::shared_ptr<PurchaseRewards>>::FromResult(answer);
        _pending = std::make_shared<Engine::TaskCompletionSource<std::shared_ptr<PurchaseRewards>>>();
        return _pending->Task();
    }

private:
    // Set only while a request is held. There is room for one, so a test releases a held request
    // before it starts the next.
    std::shared_ptr<Engine::TaskCompletionSource<std::shared_ptr<PurchaseRewards>>> _pending;
};
ENGINE_CLASS(ScriptedStoreService, Brasswick::Services::CindervaleStoreService);

// Projected game currency: 10 per whole 40 minutes of the span, so one
// two-hour span (30) differs from two one-hour spans (10 + 10).
class SteppedProjection : public Ticwork::IProjectionService {
public:
    // Only the two single-currency GetProjectedEarnings overloads compute anything; the other
    // queries return zero or an empty list.
    explicit SteppedProjection(std::shared_ptr<Ticwork::ITimerService> timer) : _timer(std::move(timer)) {}
    // The length in milliseconds of each projected span, in call order. It shows whether a skip
    // was projected as one span of 7200000 or as two of 3600000, even where the amounts alone
    // would not tell.
    std::vector<int64_t> spans;

    // Loading finishes within the call: the callback runs before Load returns.
    void Load(LoadCallback callback) override {
        if (callback) callback(*this);
    }
    void Cleanup() override {}
    Ticwork::PayoutProjectionList GetPayoutProjections(bool) override { return {}; }
    int64_t GetTimeToTargetAmount(const Ticwork::CurrencyAmount&, bool) override { return 0; }
    int64_t GetTimeToTargetAmount(const Ticwork::CurrencyAmount&, int64_t, bool) override { return 0; }
    std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<Ticwork::CurrencyAmount>&, bool) override { return {}; }
    std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<Ticwork::CurrencyAmount>&, int64_t, bool) override {
        return {};
    }
    Ticwork::CurrencyAmount GetProjectedEarnings(const std::shared_ptr<Ticwork::ICurrency>& currency, int64_t endTime,
                                                 bool) override {
        // The end time is absolute, in milliseconds on the trusted clock, so the span is what lies
        // between now and then. Should the clock move between two calls, the same end time gives a
        // shorter span.
        const int64_t span = endTime - Brasswick::Core::DateTimeUtility::TimeInMilliseconds();
        spans.push_back(span);
        // The division is done on integers and converted to double afterwards, which is what drops
        // the unfinished 40 minutes. Two hours give 7200000 / 2400000 = 3, so 30; one hour gives
        // 3600000 / 2400000 = 1, so 10; 39 minutes give 0. Converting first would give 15 for an
        // hour, and two single hours would then equal one double hour. A null currency yields an
        // amount with an empty id.
        return Ticwork::CurrencyAmount(currency ? currency->staticDataId() : "", 10.0 * static_cast<double>(span / (40 * kMinute)));
    }
    Ticwork::CurrencyAmount GetProjectedEarnings(const std::shared_ptr<Ticwork::ICurrency>& currency, int64_t,
                                                 int64_t endTime, bool refresh) override {
        // The start time is ignored: the span is measured from the current trusted time here too,
        // and is recorded once, by the overload called.
        return GetProjectedEarnings(currency, endTime, refresh);
    }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(const CurrencyList&, int64_t, bool) override { return {}; }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(const CurrencyList&, int64_t, int64_t, bool) override {
        return {};
    }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(int64_t, bool) override { return {}; }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(int64_t, int64_t, bool) override { return {}; }

private:
    std::shared_ptr<Ticwork::ITimerService> _timer;
};
ENGINE_CLASS(SteppedProjection, Ticwork::IProjectionService);

// The entities-database keys of one nest, "nest_1" of the generator data
// `generatorId` listing the cards of `cards` (a JSON array), bought and
// automated (40) in the game currency with the card levels of `automation` (a
// JSON array), followed by a comma.
inline std::string NestRecords(const std::string& generatorId, const std::string& cards, const std::string& automation) {
    // The text is a fragment, not a document: it goes directly after the opening brace of a
    // database, and its trailing comma needs another key behind it. The generator id is put in
    // twice, as the _id of the data and as the _generatorDataId of nest_1, and the two must agree
    // for the entity to find its data. All arguments are pasted in without escaping, so cards and
    // automation must already be valid JSON arrays, "[]" when there are none.
    return R"(
  "_generatorData": [{"type": "GeneratorDataAsset", "_data": {"_id": ")" + generatorId + R"(", "_associatedCurrencyIds": )" + cards + R"(}}],
  "_generatorBalanceData": [
    {"type": "GeneratorBalanceDataAsset", "_data": {
      "_id": "nest_balance", "_costToBuy": 10, "_buyCurrencyId": "mg01_currency_game",
      "_basePayout": 1, "_baseDurationInSeconds": 1, "_payoutCurrencyId": "mg01_currency_game",
      "_costToAutomate": 40, "_automateCurrencyId": "mg01_currency_game",
      "_upgradeableCurrencyAutomationRequirements": )" + automation + R"(,
      "_baseGeneratorUnitCost": 10, "_generatorUnitCurrencyId": "mg01_currency_game", "_rampingCoefficient": 1.07}}
  ],
  "_generatorUnitTargetSequenceData": [
    {"type": "GeneratorUnitTargetSequenceDataAsset", "_data": {"_id": "no_targets", "_generatorUnitTargetIds": []}}
  ],
  "_generatorEntityData": [
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_1", "_generatorDataId": ")" + generatorId + R"(",
      "_generatorBalanceId": "nest_balance", "_generatorUnitTargetSequenceId": "no_targets"}}
  ],)";
}

// Currencies, the rewards a chest draws from, the products and the deals.
inline const char* kStoreDatabase = R"({
  "_contentData": {"type": "CindervaleContentDataAsset", "_data": {"_id": "mg01_content", "_stageIds": ["mg01_stage_01", "mg01_stage_02"]}},
  "_stageData": [
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_01", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}},
    {"type": "StageDataAsset", "_data": {"_id": "mg01_stage_02", "_startCurrencyId": "mg01_currency_game", "_startCurrencyAmount": 0,
      "_generatorEntityIds": [], "_goalDataSequences": [], "_numberOfGoalsRequired": 0, "_ascensionRewardId": ""}}
  ],
  "_tagData": [
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_hard"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_game"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_soft"}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "shrd_currency_hard", "_tagIds": ["shrd_tag_currency_hard"], "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "mg01_currency_game", "_tagIds": ["shrd_tag_currency_game"], "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "mg01_currency_soft", "_tagIds": ["shrd_tag_currency_soft"], "_defaultAvailable": true}}
  ],
  "_rewardData": [
    {"type": "CurrencyRewardDataAsset", "_data": {"_id": "soft_50", "_currencyId": "mg01_currency_soft", "_min": 50, "_max": 50}},
    {"type": "GachaRewardDataAsset", "_data": {"_id": "chest_basic", "_gachaSlots": [{"_gachaItems": [{"_rewardId": "soft_50", "_weight": 1}]}]}}
  ],
  "_timedRewardData": [
    {"type": "TimerTrunkDataAsset", "_data": {"_id": "timer_chest", "_rewardId": "soft_50", "_durationInSeconds": 3600, "_initialDurationInSeconds": 0}}
  ],
  "_storeProductData": [
    {"type": "StoreProductDataAsset", "_data": {"_id": "soft_pack", "_productClass": "hardcurrency", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 20,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 500}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "skip_hour", "_productClass": "TimeSkip", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 10,
      "_rewards": [{"_type": "TimeSkip", "_key": "hour", "_value": 1}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "skip_two_hours", "_productClass": "TimeSkip", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 10,
      "_rewards": [{"_type": "TimeSkip", "_key": "hour", "_value": 1}, {"_type": "TimeSkip", "_key": "hour", "_value": 1}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_big", "_productClass": "Gacha", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 30,
      "_rewards": [{"_type": "Gacha", "_key": "chest_basic", "_value": 0}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_small", "_productClass": "Gacha", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [{"_type": "Gacha", "_key": "chest_basic", "_value": 0}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_tutorial", "_productClass": "Gacha", "_customData": "tutorial", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 0,
      "_rewards": [{"_type": "Gacha", "_key": "chest_basic", "_value": 0}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_same_price", "_productClass": "Gacha", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [{"_type": "Gacha", "_key": "chest_basic", "_value": 0}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "chest_free", "_productClass": "GachaFreeTimed", "_priceCurrencyCode": "timer_chest", "_priceValue": 0,
      "_rewards": []}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "gems_real_money", "_productClass": "HardCurrency", "_priceCurrencyCode": "RM", "_priceValue": 0.99,
      "_rewards": [{"_type": "Currency", "_key": "shrd_currency_hard", "_value": 100}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "gems_in_app", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 10,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 100}]}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "lootbox", "_productClass": "Lootbox", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 1,
      "_rewards": []}},
    {"type": "StoreProductDataAsset", "_data": {"_id": "placeholder", "_productClass": "None", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 1,
      "_rewards": []}}
  ],
  "_promoDealData": [
    {"type": "StagePromoDealDataAsset", "_data": {"_id": "deal_minute", "_productClass": "HardCurrency", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 15,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 900}], "_duration": 60, "_stageId": "mg01_stage_01"}},
    {"type": "PromoDealDataAsset", "_data": {"_id": "deal_once", "_productClass": "HardCurrency", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 100}], "_duration": 600, "_oneTime": true}},
    {"type": "StoreBannerPromoDealDataAsset", "_data": {"_id": "deal_banner", "_productClass": "InAppPurchase", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 100}], "_duration": 600, "_brokerDragonId": "mg01_character_green_01"}},
    {"type": "GoalPromoDealDataAsset", "_data": {"_id": "deal_too_long", "_productClass": "HardCurrency", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 5,
      "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 100}], "_duration": 2147484, "_goalId": "goal"}}
  ]
})";

// Fixture for the store tests. GoogleTest makes a new object for each test, so the members start
// out null or empty each time, while the static state behind them has to be reset by hand.
class StoreWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime is switched to stepping and the clock is set before any object exists, so
        // nothing created below can read the machine's real time.
        Engine::Runtime::Instance().UseSteppedClock();
        Brasswick::Core::DateTimeUtility::Reset();
        Brasswick::Core::DateTimeUtility::SetUtcTime(kTrustedSeconds);
        folder = FrameworkSceneSupport::MakeTempFolder("store-world");

        // The kernel half: everything up to ResolveDependencies only registers services.
        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        backend = kernel->Bind<Brasswick::Core::Backend::CindervaleBackendClientService>(true, true);
        kernel->Bind<StubPlatform>(true);
        users = kernel->Bind<Cindervale::CindervaleUserService>(false, true);
        // The user record is put in place before dependencies are resolved, so a service that
        // reads it while being wired finds one.
        users->UserData = std::make_shared<Cindervale::DragonUserData>();
        bridge = kernel->BindFromNewObject<Cindervale::TicworkService>();
        storeApi = kernel->Bind<Brasswick::Core::Metadata::StoreApi>(true);
        kernel->Bind<Brasswick::Core::RandomService>();
        store = kernel->Bind<ScriptedStoreService>(true, true);
        // A derived fixture adds its services here, ahead of ResolveDependencies, so that they are
        // resolved together with the rest.
        BindMore();
        kernel->ResolveDependencies(false);

        framework = Engine::GameObject::Create("Ticwork");
        framework->AddComponent<Ticwork::EngineEventListener>();
        context = framework->AddComponent<TestShowcaseContext>();
        // Must precede Bind; otherwise the context could ask for its save folder while the path is
        // still empty.
        context->folder = folder / "save";
        context->Bind();
        auto database = Ticwork::EntitiesDatabase::FromText(Database(), "store");
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, which has to cope with a half-built world.
        ASSERT_NE(database, nullptr);
        ASSERT_TRUE(database->Load(Resolve<Ticwork::IStaticDataManager>()).IsCompletedSuccessfully());
        // Stops on a database that loaded with complaints, so a mistake in the JSON shows up here
        // with its first problem and not later as a puzzling store failure. The message is
        // evaluated only when the check fails, so front is never called on an empty list.
        ASSERT_TRUE(database->problems().empty()) << database->problems().front();
        // The content id is announced only after the static data has loaded, because it names a
        // record of that data.
        auto setContent = Resolve<Ticwork::IEventManager>()->Get<Ticwork::SetContentPlayerEvent>();
        setContent->Initialize("mg01_content");
        Resolve<Ticwork::IEventManager>()->Dispatch(setContent);
        // The projection needs the timer service from the context's container, so it is made after
        // Bind. It is registered before the bridge receives the container, so a lookup made from
        // InitializeContent onwards can find it.
        projection = std::make_shared<SteppedProjection>(Resolve<Ticwork::ITimerService>());
        context->dependencyContainer()->Bind<Ticwork::IProjectionService>(projection);
        bridge->InitializeContent(context->dependencyContainer());
        bridge->InitializeCurrencies();
        // Timer updates begin last, once data, projection and bridge are all in place.
        Resolve<Ticwork::ITimerService>()->BeginUpdates();
    }
    void TearDown() override {
        // Simulation mode is a static switch: left on by one test, it would carry over into the
        // next.
        Brasswick::Core::GameplayService::SetSimulationMode(false);
        // The framework goes first because it was built on top of the kernel half. The pointer is
        // null if an exception ended SetUp before the framework was created.
        if (framework) Engine::Object::DestroyImmediate(framework);
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Ticwork::TicworkLog::Cleanup();
        // The runtime is shut down only after both object trees are destroyed. The services held
        // by shared pointers in this fixture live on a little longer, until the fixture itself is
        // destroyed after TearDown.
        Engine::Runtime::Instance().Shutdown();
        Brasswick::Core::DateTimeUtility::Reset();
        std::error_code ignored;
        // The error_code overload reports a failed delete through its argument instead of
        // throwing, so a leftover file does not fail the test.
        fs::remove_all(folder, ignored);
    }
    // Override to test against other data. SetUp calls this after the kernel is resolved and
    // before the content is announced, so the text must still define mg01_content. In the default
    // data chest_basic has one slot with one item, soft_50, whose minimum and maximum are both 50,
    // which leaves a draw a single outcome.
    virtual std::string Database() const { return kStoreDatabase; }
    virtual void BindMore() {}

    template <class T>
    std::shared_ptr<T> Resolve() {
        // Usable only once SetUp has bound the context; the helpers below all rely on that.
        return context->dependencyContainer()->Resolve<T>();
    }
    // Takes milliseconds, so Step(kHour) passes an hour of stepped time without a real wait.
    void Step(int64_t ms) { Engine::Runtime::Instance().RunFor(ms, 100); }
    std::shared_ptr<Ticwork::ICurrencyManager> Wallet() { return Resolve<Ticwork::ICurrencyManager>(); }
    double Amount(const std::string& id) { return Wallet()->GetCurrencyAmount(id); }
    void SetAmount(const std::string& id, double amount) { Wallet()->SetCurrencyAmount(id, amount); }

    // The game's content of the database, bound as the framework's current content.
    void BindContent() {
        // The load is expected to finish within the call, as the runtime is not stepped here. An
        // ASSERT that fails in this helper leaves only the helper, so the calling test goes on
        // unless it checks for the failure itself.
        auto created =
            Resolve<Ticwork::ILoaderService>()->LoadEntity<Ticwork::IContent, Ticwork::IContentData>("mg01_content");
        ASSERT_TRUE(created.IsCompletedSuccessfully());
        // The cast is checked before the content is bound, so content of another type is not
        // registered.
        content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(created.Result());
        ASSERT_NE(content, nullptr);
        context->dependencyContainer()->Bind<Ticwork::IContent>(created.Result());
    }
    // The products made and handed to the store API, and the offers fetched.
    void LoadStore() {
        // Product and Buy find nothing until this has run. Initialize follows only after the
        // products have loaded, and is given an empty stage pointer, so the store starts without a
        // current stage.
        auto load = store->InitializeTicwork(context->dependencyContainer());
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        store->Initialize(std::shared_ptr<Ticwork::IStage>());
    }
    // Returns the first product with this id, or null if there is none or if it is not a
    // StoreProduct.
    std::shared_ptr<Ticwork::Cindervale::StoreProduct> Product(const std::string& id) {
        for (const auto& product : storeApi->StoreProducts())
            if (product->storeProductData()->id() == id)
                return std::dynamic_pointer_cast<Ticwork::Cindervale::StoreProduct>(product);
        return nullptr;
    }
    // Runs a purchase to its end on the stepped clock.
    PurchaseResponse Buy(const std::string& id) {
        auto product = Product(id);
        EXPECT_NE(product, nullptr) << id;
        // The purchase is started first and the runtime stepped afterwards, so delays inside it
        // pass in stepped time. With hold set, nothing in this helper calls Release, so a test of
        // a held purchase calls PurchaseOffer itself and releases it in between.
        auto purchase = store->PurchaseOffer(product);
        Engine::Runtime::Instance().RunUntil([&] { return purchase.IsCompleted(); }, 1000);
        EXPECT_TRUE(purchase.IsCompletedSuccessfully()) << id;
        // The result is read only from a task that succeeded. A purchase that threw or never
        // finished has already been reported as a failure above, and the caller receives a default
        // response.
        return purchase.IsCompletedSuccessfully() ? purchase.Result() : PurchaseResponse();
    }

    fs::path folder;
    // The raw pointers among these members do not own their objects: destroying installer and
    // framework in TearDown ends the components as well, and the pointers must not be used after
    // that.
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    std::shared_ptr<Brasswick::Core::Backend::CindervaleBackendClientService> backend;
    std::shared_ptr<Cindervale::CindervaleUserService> users;
    Cindervale::TicworkService* bridge = nullptr;
    std::shared_ptr<Brasswick::Core::Metadata::StoreApi> storeApi;
    std::shared_ptr<ScriptedStoreService> store;
    TestShowcaseContext* context = nullptr;
    std::shared_ptr<SteppedProjection> projection;
    // Null until BindContent has succeeded.
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content;
};

} // namespace StoreTest
