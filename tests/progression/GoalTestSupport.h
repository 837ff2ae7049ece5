/*
 * The fixtures here let a test play goals from start to claim without a game. GoalWorld builds the
 * services by hand, takes content from the JSON texts and then sends the content, claim and grant
 * commands over one event bus. TestStage takes goals from that world's loader and keeps one of
 * them active per slot; its saved claim counts pick which. The journals subscribe to the same bus
 * and turn what passes into text lines. Load the records first, then set the content, then build
 * stages; keep the world alive longer than the stages, journals and listeners that refer to it.
 */
#pragma once
// Shared pieces of the goal tests: a world of the real framework and economy
// services (bus, static data from an entities database, entity cache and
// loader, tags, clock on the stepped runtime, saved records in memory,
// currency and reward managers) wired as the framework context wires them,
// the goal terms of one language, a stage with goal slots that drives its
// goals as a stage does, a probe goal kind whose progress calls a test can
// make directly, and journals of the goal events.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/CurrencyEvents.h"
#include "economy/CurrencyGameLayer.h"
#include "economy/Economy.h"
#include "economy/GeneratorEntity.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/ModifierCache.h"
#include "economy/ModifierManager.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "economy/ExchangeEvents.h"
#include "economy/ModifierEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyManager.h"
#include "engine/text/Localization.h"
#include "engine/core/Runtime.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/IStage.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "idle/SerializationEvents.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TagService.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"
#include "localization/ScriptLocalization.h"
#include "progression/goals/Goal.h"
#include "progression/goals/GoalData.h"
#include "progression/goals/GoalDataSequence.h"
#include "progression/goals/GoalEvents.h"
#include "progression/goals/GoalExceptions.h"
#include "progression/goals/GoalText.h"
#include "progression/goals/ITimerTrunkContent.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/RewardManager.h"

#include "progression/ProgressionTestSupport.h"

namespace GoalTestSupport {

using namespace Ticwork;
using ProgressionTestSupport::MemorySerializer;
using ProgressionTestSupport::RecordingLogger;
using ProgressionTestSupport::StubTimedReward;
using Lines = std::vector<std::string>;

// A small content: three plain currencies and one tagged one, three
// levelled currencies (dragons) whose levels cost coins, rewards of each kind
// and goals of each kind the stage fixture plays.
constexpr std::string_view Database = R"({
  "_tagData": [
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_game"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_soft"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_currency_hard"}},
    {"type": "TagDataAsset", "_data": {"_id": "shrd_tag_character"}},
    {"type": "TagDataAsset", "_data": {"_id": "fire"}},
    {"type": "TagDataAsset", "_data": {"_id": "shiny"}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "coins", "_tagIds": ["shrd_tag_currency_game"],
      "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "leaves", "_tagIds": ["shrd_tag_currency_soft"],
      "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "gems", "_tagIds": ["shrd_tag_currency_hard", "shiny"],
      "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "rubies", "_tagIds": ["shiny", "fire"], "_defaultAvailable": true}}
  ],
  "_upgradeableCurrencyData": [
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "ember", "_tagIds": ["shrd_tag_character", "fire"],
      "_defaultAvailable": true, "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]},
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]},
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "frost", "_tagIds": ["shrd_tag_character"],
      "_defaultAvailable": true, "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]}]}},
    {"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "bolt", "_tagIds": ["shrd_tag_character"],
      "_defaultAvailable": true, "_upgradeLevelDatas": [
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]},
        {"_upgradeRequirements": [{"_requirementId": "coins", "_requiredAmount": 10}]}]}}
  ],
  "_rewardData": [
    {"type": "CurrencyRewardDataAsset", "_data": {"_id": "coins_10", "_currencyId": "coins", "_min": 10, "_max": 10}},
    {"type": "CurrencyRewardDataAsset", "_data": {"_id": "gems_5", "_currencyId": "gems", "_min": 5, "_max": 5}},
    {"type": "RandomTagsCurrencyRewardDataAsset", "_data": {"_id": "shiny_any", "_min": 1, "_max": 1,
      "_tagConsumerData": {"_targetTagIds": ["shiny"], "_targetAll": false}}},
    {"type": "GachaRewardDataAsset", "_data": {"_id": "gacha_1", "_gachaSlots": [
      {"_gachaItems": [{"_rewardId": "coins_10", "_weight": 1}]}]}}
  ],
  "_ascensionRewardData": [
    {"type": "AscensionRewardDataAsset", "_data": {"_id": "ascension_1", "_ascensionRewardGroups": [
      {"_ascensionScoreRequired": 0, "_rewardIds": ["coins_10"]}]}}
  ],
  "_goalData": [
    {"type": "CollectCurrencyTypeGoalDataAsset", "_data": {"_id": "collect_coins", "_amount": 100,
      "_rewardId": "coins_10", "_currencyId": "coins"}},
    {"type": "SpendCurrencyTypeGoalDataAsset", "_data": {"_id": "spend_coins", "_amount": 50,
      "_rewardId": "gems_5", "_currencyId": "coins"}},
    {"type": "UpgradeAnyCurrencyGoalDataAsset", "_data": {"_id": "upgrade_any", "_amount": 2, "_rewardId": "gems_5"}},
    {"type": "CollectCurrenciesWithTagsGoalDataAsset", "_data": {"_id": "collect_shiny", "_amount": 20,
      "_rewardId": "coins_10", "_tagConsumerData": {"_targetTagIds": ["shiny"], "_targetAll": false}}},
    {"type": "CollectUpgradeableCurrencyTypeGoalDataAsset", "_data": {"_id": "collect_ember", "_amount": 5,
      "_rewardId": "coins_10", "_currencyId": "ember", "_upgradeableCurrencyId": "ember", "_any": false}},
    {"type": "SpendCurrenciesWithTagsGoalDataAsset", "_data": {"_id": "spend_shiny", "_amount": 8,
      "_rewardId": "coins_10", "_tagConsumerData": {"_targetTagIds": ["shiny"], "_targetAll": true}}},
    {"type": "UpgradeCurrenciesWithTagsGoalDataAsset", "_data": {"_id": "upgrade_fire", "_amount": 1,
      "_rewardId": "coins_10", "_tagConsumerData": {"_targetTagIds": ["fire"], "_targetAll": false}}},
    {"type": "CollectRewardTypeGoalDataAsset", "_data": {"_id": "collect_reward", "_amount": 2,
      "_rewardId": "gems_5", "_targetRewardId": "coins_10"}}
  ]
})";

// Trades for the trade goals, loaded after Database: two currencies with
// exchange values (a scale is worth 1, a pearl 5), a standard rate, three
// trades (scales for pearls, pearls for scales, either for the other) and one
// authored goal of each trade kind.
constexpr std::string_view TradeDatabase = R"({
  "_tagData": [
    {"type": "TagDataAsset", "_data": {"_id": "scale"}},
    {"type": "TagDataAsset", "_data": {"_id": "pearl"}},
    {"type": "TagDataAsset", "_data": {"_id": "tradeable"}}
  ],
  "_currencyData": [
    {"type": "CurrencyDataAsset", "_data": {"_id": "scales", "_tagIds": ["scale", "tradeable"],
      "_customExchangeValue": 1, "_defaultAvailable": true}},
    {"type": "CurrencyDataAsset", "_data": {"_id": "pearls", "_tagIds": ["pearl", "tradeable"],
      "_customExchangeValue": 5, "_defaultAvailable": true}}
  ],
  "_exchangeRateData": [
    {"type": "ExchangeRateDataAsset", "_data": {"_id": "standard"}}
  ],
  "_tradeData": [
    {"type": "TradeDataAsset", "_data": {"_id": "scales_for_pearls", "_inputCurrencyTagIds": ["scale"],
      "_outputCurrencyTagIds": ["pearl"], "_exchangeRateId": "standard", "_inputAmount": 10}},
    {"type": "TradeDataAsset", "_data": {"_id": "pearls_for_scales", "_inputCurrencyTagIds": ["pearl"],
      "_outputCurrencyTagIds": ["scale"], "_exchangeRateId": "standard", "_inputAmount": 1}},
    {"type": "TradeDataAsset", "_data": {"_id": "market", "_inputCurrencyTagIds": ["tradeable"],
      "_outputCurrencyTagIds": ["tradeable"], "_exchangeRateId": "standard", "_inputAmount": 5}}
  ],
  "_goalData": [
    {"type": "MakeAnyTradeGoalDataAsset", "_data": {"_id": "trade_any", "_amount": 2, "_rewardId": "coins_10"}},
    {"type": "MakeTradeTypeGoalDataAsset", "_data": {"_id": "trade_scales", "_amount": 3, "_rewardId": "gems_5",
      "_tradeId": "scales_for_pearls"}}
  ]
})";

// Generators for the generator goals, loaded after Database. Three nests
// share the generator record "nest" (1000 coins a unit per second: 1 coin a
// millisecond), two caves share "cave" (500 coins a unit per second) and one
// mine of "mine" pays gems (4000 a unit per second). Buying costs coins,
// automating gems, a unit 1 coin. A nest passes unit targets at 10 and 20
// units, a cave at 2, 5 and 8, a mine has none.
constexpr std::string_view GeneratorDatabase = R"({
  "_generatorData": [
    {"type": "GeneratorDataAsset", "_data": {"_id": "nest"}},
    {"type": "GeneratorDataAsset", "_data": {"_id": "cave"}},
    {"type": "GeneratorDataAsset", "_data": {"_id": "mine"}}
  ],
  "_generatorBalanceData": [
    {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "nest_balance", "_costToBuy": 10, "_buyCurrencyId": "coins",
      "_basePayout": 1000, "_baseDurationInSeconds": 1, "_payoutCurrencyId": "coins",
      "_costToAutomate": 5, "_automateCurrencyId": "gems",
      "_baseGeneratorUnitCost": 1, "_generatorUnitCurrencyId": "coins", "_rampingCoefficient": 1}},
    {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "cave_balance", "_costToBuy": 10, "_buyCurrencyId": "coins",
      "_basePayout": 500, "_baseDurationInSeconds": 1, "_payoutCurrencyId": "coins",
      "_costToAutomate": 5, "_automateCurrencyId": "gems",
      "_baseGeneratorUnitCost": 1, "_generatorUnitCurrencyId": "coins", "_rampingCoefficient": 1}},
    {"type": "GeneratorBalanceDataAsset", "_data": {"_id": "mine_balance", "_costToBuy": 10, "_buyCurrencyId": "coins",
      "_basePayout": 4000, "_baseDurationInSeconds": 1, "_payoutCurrencyId": "gems",
      "_costToAutomate": 5, "_automateCurrencyId": "gems",
      "_baseGeneratorUnitCost": 1, "_generatorUnitCurrencyId": "coins", "_rampingCoefficient": 1}}
  ],
  "_generatorUnitTargetData": [
    {"type": "GeneratorUnitTargetDataAsset", "_data": {"_id": "units_2", "_generatorUnitAmount": 2, "_rewardId": "coins_10"}},
    {"type": "GeneratorUnitTargetDataAsset", "_data": {"_id": "units_5", "_generatorUnitAmount": 5, "_rewardId": "coins_10"}},
    {"type": "GeneratorUnitTargetDataAsset", "_data": {"_id": "units_8", "_generatorUnitAmount": 8, "_rewardId": "coins_10"}},
    {"type": "GeneratorUnitTargetDataAsset", "_data": {"_id": "units_10", "_generatorUnitAmount": 10, "_rewardId": "coins_10"}},
    {"type": "GeneratorUnitTargetDataAsset", "_data": {"_id": "units_20", "_generatorUnitAmount": 20, "_rewardId": "coins_10"}}
  ],
  "_generatorUnitTargetSequenceData": [
    {"type": "GeneratorUnitTargetSequenceDataAsset", "_data": {"_id": "nest_targets", "_generatorUnitTargetIds": ["units_10", "units_20"]}},
    {"type": "GeneratorUnitTargetSequenceDataAsset", "_data": {"_id": "cave_targets", "_generatorUnitTargetIds": ["units_2", "units_5", "units_8"]}},
    {"type": "GeneratorUnitTargetSequenceDataAsset", "_data": {"_id": "no_targets", "_generatorUnitTargetIds": []}}
  ],
  "_generatorEntityData": [
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_1", "_generatorDataId": "nest", "_generatorBalanceId": "nest_balance", "_generatorUnitTargetSequenceId": "nest_targets"}},
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_2", "_generatorDataId": "nest", "_generatorBalanceId": "nest_balance", "_generatorUnitTargetSequenceId": "nest_targets"}},
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "nest_3", "_generatorDataId": "nest", "_generatorBalanceId": "nest_balance", "_generatorUnitTargetSequenceId": "nest_targets"}},
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "cave_1", "_generatorDataId": "cave", "_generatorBalanceId": "cave_balance", "_generatorUnitTargetSequenceId": "cave_targets"}},
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "cave_2", "_generatorDataId": "cave", "_generatorBalanceId": "cave_balance", "_generatorUnitTargetSequenceId": "cave_targets"}},
    {"type": "GeneratorEntityDataAsset", "_data": {"_id": "mine_1", "_generatorDataId": "mine", "_generatorBalanceId": "mine_balance", "_generatorUnitTargetSequenceId": "no_targets"}}
  ]
})";

// The generators of GeneratorDatabase in the order they are built.
inline const std::vector<std::string>& AllGenerators() {
    // Built on the first call and shared from then on. The ids must match the entity records of
    // GeneratorDatabase, because Listened looks each one up by name and reports in this order; an
    // id added there but not here is left out of its output.
    static const std::vector<std::string> ids = {"nest_1", "nest_2", "nest_3", "cave_1", "cave_2", "mine_1"};
    return ids;
}

// The goal terms of one language: every description pattern and the names
// the placeholders take.
constexpr std::string_view Terms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {
    "CollectCurrencyTypeGoalData": {"en": "Collect {0} {1}"},
    "SpendCurrencyTypeGoalData": {"en": "Spend {0} {1}"},
    "CollectUpgradeableCurrencyTypeGoalData": {"en": "Find {0} dragon cards"},
    "SpendCurrenciesWithTagsGoalData": {"en": "Spend {0} treasure"},
    "UpgradeAnyCurrencyGoalData": {"en": "Upgrade dragons {0} times"},
    "UpgradeCurrenciesWithTagsGoalData": {"en": "Upgrade a {0} dragon"},
    "CollectCurrenciesWithTagsGoalData": {"en": "never shown: this kind has no text of its own"},
    "CollectRewardTypeGoalData": {"en": "Open {0} twice"},
    "MakeAnyTradeGoalData": {"en": "Trade {{0}} times at the market"},
    "MakeTradeTypeGoalData": {"en": "never shown: this kind has no text of its own"},
    "BuyGeneratorTypeGoalData": {"en": "Buy a {0}"},
    "AutomateGeneratorTypeGoalData": {"en": "Automate a {0}"},
    "AutomateGeneratorsGoalData": {"en": "Automate {{any}} generator"},
    "CollectFromGeneratorTypeGoalData": {"en": "Collect {0} times from a {1}"},
    "GetGeneratorUnitsForAllGeneratorsGoalData": {"en": "never shown: this kind has no text of its own"},
    "GetGeneratorUnitsForGeneratorsGoalData": {"en": "Get {0} units on {1} generators"},
    "GetGeneratorUnitsForGeneratorTypeGoalData": {"en": "Get {0} units on a {1}"},
    "GetTotalGeneratorUnitsGoalData": {"en": "Get {0} units in all"},
    "HitGeneratorUnitTargetsGoalData": {"en": "Reach {{unit}} targets"},
    "GetUpgradesForCurrencyTypeGoalData": {"en": "Raise {1} to level {0}"},
    "DynamicCollectCurrencyTypeGoalData": {"en": "Earn {0} {1}"},
    "DynamicCollectCurrenciesWithTagsGoalData": {"en": "never shown: this kind has no text of its own"},
    "nest": {"en": "Nest"},
    "cave": {"en": "Cave"},
    "ember": {"en": "Ember"},
    "coins": {"en": "Coins"},
    "gems": {"en": "Gems"},
    "fire": {"en": "Fire"},
    "shiny": {"en": "Shiny"},
    "TXT_REWARD": {"en": "rewards"},
    "TXT_TIMER_TRUNK_REWARD": {"en": "the chest"},
    "TXT_GACHA_REWARD": {"en": "gacha prizes"},
    "TXT_ASCENSION_REWARD": {"en": "ascension prizes"},
    "TXT_CURRENCY_REWARD": {"en": "coin purses"}
  }
})";

// The localisation terms the currency manager names currencies with.
class ScriptTermsForCurrencies : public ILocalizationTerms {
public:
    std::string Get(const std::string& key, bool fixRTL) const override {
        return Brasswick::Core::Localization::ScriptLocalization::Get(key, fixRTL);
    }
};
ENGINE_CLASS(ScriptTermsForCurrencies, ILocalizationTerms);

// A bus that can tell how many handlers of one event type listen for one instance.
class ProbedEventManager : public EventManager {
public:
    using EventManager::EventManager;

    // Counts the handlers subscribed to T for exactly this instance. FindHandlers gives a null
    // pointer when it has no list for the pair, which counts as 0, so a test can check that a goal
    // stopped listening without telling the two cases apart.
    template <class T>
    size_t InstanceHandlers(EventInstance instance) const {
        HandlersPtr handlers = FindHandlers(Engine::Types::Of<T>(), instance);
        return handlers ? handlers->Count() : 0;
    }
};
ENGINE_CLASS(ProbedEventManager, EventManager);

// The content as far as goals see it: its timed chest.
class ChestContent : public ITimerTrunkContent {
public:
    std::shared_ptr<ITimedReward> timerTrunk() const override { return chest; }
    // Null until a test sets it, and public so that the test can put in another chest while goals
    // already hold this content.
    std::shared_ptr<ITimedReward> chest;
};
ENGINE_CLASS(ChestContent, ITimerTrunkContent);

// The framework services goals run on, bound and loaded in the framework
// context's order. A serializer given keeps what an earlier world stored (the
// game closed and started again). `withProducers` adds what generators need:
// the modifier cache and manager, the economy and the producers' commands.
class GoalWorld {
public:
    // Wiring runs in a fixed order: clock and log, the services, their bindings, the event
    // blueprints, then the loads. The members with initialisers in the class, such as the bus and
    // the container, exist before this body starts. Passing the serializer of an earlier world
    // makes the new one read the records that world stored; with none, a fresh one is made and the
    // world starts with no records.
    explicit GoalWorld(std::shared_ptr<MemorySerializer> sharedSerializer = nullptr, bool withProducers = false)
        : serializer(sharedSerializer ? std::move(sharedSerializer) : std::make_shared<MemorySerializer>()) {
        // Comes before any service is made, so that a service asking for the time gets the stepped
        // clock. Each new world begins at T0 again, also when it takes over the records of an
        // earlier one.
        Engine::Runtime::Instance().UseSteppedClock(ProgressionTestSupport::T0);
        TicworkLog::RegisterLogger(log);

        // The timer is made first because the user record is built on it and on the serializer.
        timer = std::make_shared<TimerService>(engineListener);
        user = std::make_shared<UserSavedData>("user_saved_data", serializer, timer);
        user->Load();
        staticData = std::make_shared<StaticDataManager>(events);
        entityCache = std::make_shared<EntityCache>(events);
        // The container is still empty here. The loader, and the saved data and modifier managers
        // made further down, receive it before a single service is bound, so they can look
        // services up in it only after the bindings below.
        loader = std::make_shared<LoaderService>(container);
        tags = std::make_shared<TagService>(entityCache, staticData);
        savedData = std::make_shared<SavedDataManager>(container);
        // Needs the loader and the tag service from the lines above, and is itself needed by the
        // economy and the blueprints, so it can't move up or down freely.
        currencies = std::make_shared<UpgradeableCurrencyManager>(events, loader, tags);
        currencies->SetLocalizationTerms(std::make_shared<ScriptTermsForCurrencies>());
        rewards = std::make_shared<RewardManager>(events, loader);
        // Without producers these three pointers stay null. The later checks on `modifiers` and
        // `economy` rest on that, both when loading and cleaning up and when choosing which
        // blueprints to register.
        if (withProducers) {
            modifierCache = std::make_shared<ModifierCache>(staticData);
            modifiers = std::make_shared<ModifierManager>(container);
            economy = std::make_shared<Economy>(currencies, modifiers);
            container->Bind<IModifierCache>(std::static_pointer_cast<IModifierCache>(modifierCache));
            container->Bind<IModifierManager>(std::static_pointer_cast<IModifierManager>(modifiers));
            container->Bind<IEconomy>(std::static_pointer_cast<IEconomy>(economy));
        }

        container->Bind<IEngineEventListener>(engineListener);
        container->Bind<IEventPools>(std::static_pointer_cast<IEventPools>(pools));
        container->Bind<IEntityCache>(std::static_pointer_cast<IEntityCache>(entityCache));
        container->Bind<ISerializer>(std::static_pointer_cast<ISerializer>(serializer));
        container->Bind<IUserSavedData>(std::static_pointer_cast<IUserSavedData>(user));
        container->Bind<IEventManager>(std::static_pointer_cast<IEventManager>(events));
        container->Bind<IStaticDataManager>(std::static_pointer_cast<IStaticDataManager>(staticData));
        container->Bind<ILoaderService>(std::static_pointer_cast<ILoaderService>(loader));
        container->Bind<ITimerService>(std::static_pointer_cast<ITimerService>(timer));
        container->Bind<ISavedDataManager>(std::static_pointer_cast<ISavedDataManager>(savedData));
        container->Bind<ICurrencyManager>(std::static_pointer_cast<ICurrencyManager>(currencies));
        container->Bind<IRewardManager>(std::static_pointer_cast<IRewardManager>(rewards));
        container->Bind<ITagService>(std::static_pointer_cast<ITagService>(tags));

        // Runs after the services exist, since the blueprints capture them, and before the first
        // Load, so that an event taken from the bus during loading already has its blueprint.
        RegisterBlueprints();

        // The saved data manager is loaded first and the modifiers, where present, before the
        // currencies; the economy, which is built on both, follows them. Keep this order when
        // adding a service: place it after those it uses.
        savedData->Load({});
        timer->Load({});
        events->Load({});
        staticData->Load({});
        if (modifiers)
            modifiers->Load({});
        currencies->Load({});
        if (economy)
            economy->Load({});
        rewards->Load({});
        loader->Load({});
        tags->Load({});
    }

    // Content goes first, while the bus, the saved data manager and the serializer all still work,
    // because the clear command has to be dispatched and handled. Only then are the services
    // cleaned up.
    ~GoalWorld() {
        // Saved records are flushed and the entities let go with the content.
        ClearContent();
        // Cleanup follows the order of the loads, not its reverse.
        savedData->Cleanup();
        timer->Cleanup();
        events->Cleanup();
        staticData->Cleanup();
        if (modifiers)
            modifiers->Cleanup();
        currencies->Cleanup();
        if (economy)
            economy->Cleanup();
        rewards->Cleanup();
        loader->Cleanup();
        tags->Cleanup();
        // The log and the runtime belong to the whole process and go last, so services can still
        // log and use the clock during their own cleanup. It also means two worlds must not
        // overlap: the end of one shuts down the runtime the other is using.
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
    }
    // A copy would run the destructor twice over the same services and the same process-wide
    // runtime.
    GoalWorld(const GoalWorld&) = delete;
    GoalWorld& operator=(const GoalWorld&) = delete;

    // The records of the entities database text; the problems of reading it.
    Lines LoadDatabase(std::string_view text = Database) {
        // An empty result means the text was read and loaded without a problem. Calls can follow
        // each other to add more content, and the later text may name ids of the earlier one: the
        // trades of TradeDatabase reward `coins_10`, which only Database defines.
        auto database = EntitiesDatabase::FromText(text, "goals.json");
        if (!database)
            return {"the database could not be read"};
        Lines problems = database->problems();
        // The task is checked at once, not waited for, so a load that is still running counts as a
        // failure here.
        if (!database->Load(staticData).IsCompletedSuccessfully())
            problems.push_back("the database did not load");
        return problems;
    }

    template <class T>
    void AddRecords(const std::vector<std::shared_ptr<T>>& records) {
        // T is named outright so that the records are filed under the type they are asked for by,
        // for example IGoalData, and not under their concrete class. Result is taken at once, so
        // the records are in before the method returns.
        staticData->AddDataCollection<T>(records).Result();
    }

    // Sets the content: currencies and rewards come to life.
    void SetContent(const std::string& contentId = "main") {
        // Events come from the pool through the bus and carry no content id until Initialize gives
        // them one, so the order is get, initialise, dispatch. The other commands in this header
        // are sent the same way.
        auto command = events->Get<SetContentPlayerEvent>();
        command->Initialize(contentId);
        events->Dispatch(command);
        // Remembers that there is content to clear; without it ClearContent, and so the
        // destructor, would send no clear command.
        _contentSet = true;
    }
    // Flushes the saved records and empties the entity cache.
    void ClearContent() {
        // Lets a test clear the content itself and still have the destructor call this again, and
        // lets a world that never had content end without a clear command.
        if (!_contentSet)
            return;
        // Reset before the dispatch, so that a call made while the command is being handled
        // returns at once and doesn't send a second one.
        _contentSet = false;
        events->Dispatch(events->Get<ClearContentPlayerEvent>());
    }

    // The goal of a record, built (or found) through the loader.
    std::shared_ptr<IGoal> LoadGoal(const std::string& id) {
        // Returns null when the goal can't be made and also when the task hasn't finished by the
        // time the call returns. Callers that store the result, as TestStage does, must expect
        // null.
        auto task = loader->LoadEntity<IGoal, IGoalData>(id);
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    void Give(const std::string& currencyId, double amount) { currencies->AddCurrencyAmount(currencyId, amount); }
    void Take(const std::string& currencyId, double amount) { currencies->RemoveCurrencyAmount(currencyId, amount); }
    std::shared_ptr<ICurrency> Currency(const std::string& id) { return currencies->GetCurrency(id); }
    std::shared_ptr<IUpgradeableCurrency> Dragon(const std::string& id) {
        return currencies->GetUpgradeableCurrency(id);
    }

    // Grants one reward as a chest does: a grant command with a fresh seed.
    void GrantReward(const std::string& rewardId) {
        // A new stub chest is made for each call, so two grants of the same reward don't share
        // state through the chest. It is also the instance of the dispatch, which lets handlers
        // bound to that one chest hear the command beside the global ones.
        auto chest = std::make_shared<StubTimedReward>(std::make_shared<TimerTrunkData>("chest", rewardId, 60, 60));
        auto claim = events->Get<ClaimTimedRewardPlayerEvent>();
        claim->Initialize(chest);
        events->Dispatch(claim, chest);
    }

    // What the flushes stored under a saved id ("" when nothing).
    std::string Stored(const std::string& savedId) {
        // Flushes before looking, so the text holds changes made since the last save. That makes
        // this more than a query: calling it writes the pending records to the serializer, where a
        // later world on the same serializer will find them.
        savedData->SerializeSavedData();
        auto found = serializer->stored.find(savedId);
        return found == serializer->stored.end() ? std::string() : found->second;
    }

    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    std::shared_ptr<IEngineEventListener> engineListener = std::make_shared<EngineEvents>();
    // Must be declared before `events`. Members are initialised in the order of declaration, and
    // the bus below is built from this pointer.
    std::shared_ptr<EventPools> pools = std::make_shared<EventPools>(2);
    std::shared_ptr<ProbedEventManager> events = std::make_shared<ProbedEventManager>(pools);
    // From here down to `rewards` the members are set by the constructor, in the order the
    // services need each other and not in the order of these lines. The serializer may be shared
    // with the test and with later worlds, so it can outlive this one.
    std::shared_ptr<MemorySerializer> serializer;
    std::shared_ptr<TimerService> timer;
    std::shared_ptr<UserSavedData> user;
    std::shared_ptr<StaticDataManager> staticData;
    std::shared_ptr<EntityCache> entityCache;
    std::shared_ptr<LoaderService> loader;
    std::shared_ptr<TagService> tags;
    std::shared_ptr<SavedDataManager> savedData;
    std::shared_ptr<UpgradeableCurrencyManager> currencies;
    std::shared_ptr<RewardManager> rewards;
    // Only in a world with producers.
    std::shared_ptr<ModifierCache> modifierCache;
    // Null in a world without producers; test the pointer before use.
    std::shared_ptr<ModifierManager> modifiers;
    std::shared_ptr<Economy> economy;

private:
    // Tells the pools how to make each event type the goals and services use. An event type
    // missing here has no blueprint in this world, so a test that sends a new command has to add
    // it first.
    void RegisterBlueprints() {
        // Weak pointers, because the pools keep these lambdas while the currency manager is built
        // on the bus and the bus on the pools. Strong captures could close that ring and keep the
        // whole world alive after its last owner is gone. Each lambda locks the pointer when an
        // event is made, and gets null if the service no longer exists.
        std::weak_ptr<ICurrencyManager> currencyManager = currencies;
        std::weak_ptr<IUserSavedData> userRecord = user;
        pools->AddEventToPool<SetContentPlayerEvent>(
            [userRecord] { return std::make_shared<SetContentPlayerEvent>(userRecord.lock()); });
        pools->AddEventToPool<ClearContentPlayerEvent>(
            [userRecord] { return std::make_shared<ClearContentPlayerEvent>(userRecord.lock()); });
        pools->AddEventToPool<UpgradeCurrencyPlayerEvent>(
            [currencyManager] { return std::make_shared<UpgradeCurrencyPlayerEvent>(currencyManager.lock()); });
        pools->AddEventToPool<MakeExchangePlayerEvent>(
            [currencyManager] { return std::make_shared<MakeExchangePlayerEvent>(currencyManager.lock()); });
        // The types registered without a lambda need no service to be made; what they carry is
        // given to them later.
        pools->AddEventToPool<ToggleAvailablePlayerEvent>();
        pools->AddEventToPool<LogLastActiveTimePlayerEvent>();
        pools->AddEventToPool<EntityAddedEvent>();
        pools->AddEventToPool<EntityRemovedEvent>();
        pools->AddEventToPool<CurrencyChangedEvent>();
        pools->AddEventToPool<CurrencyObtainedEvent>();
        pools->AddEventToPool<ModifierIndexChangedEvent>();
        pools->AddEventToPool<StaticDataAddedEvent>();
        pools->AddEventToPool<PreSerializationEvent>();
        pools->AddEventToPool<PostSerializationEvent>();
        RewardEventPools::AddEventsToPools(*pools, rewards, currencies, events, timer);
        GoalEventPools::AddEventsToPools(*pools, rewards, currencies, events);
        // The economy stands for the whole producer set, since the three services are made
        // together. In a plain world the generator commands stay unregistered, so buying or
        // collecting from generators needs `withProducers`.
        if (economy) {
            pools->AddEventToPool<ModifierRegisteredEvent>();
            pools->AddEventToPool<ModifierUnregisteredEvent>();
            ProducerEventPools::AddEventsToPools(*pools, currencies, timer, economy, rewards, events);
        }
    }

    bool _contentSet = false;
};

// The process-wide term data, filled with the goal terms while it lives.
class GoalTerms {
public:
    // Clears first, so terms left by an earlier test can't mix with these. Keep one such object at
    // a time: the term data is shared by the process, and the first one destroyed empties it for
    // all.
    GoalTerms() {
        Engine::LocalizationManager::Instance().Clear();
        Engine::LocalizationManager::Instance().LoadFromJsonText(Terms, "goal-terms.json");
    }
    ~GoalTerms() { Engine::LocalizationManager::Instance().Clear(); }
    GoalTerms(const GoalTerms&) = delete;
    GoalTerms& operator=(const GoalTerms&) = delete;
};

// A stage's saved record as far as goals use it: goals claimed per slot.
class TestStageSavedData : public BaseSavedData, public virtual IStageSavedData {
public:
    TestStageSavedData() = default;
    // The saved id is the key the record is stored under; TestStage makes it from the content and
    // its own id.
    TestStageSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    const std::vector<int32_t>& activeGoalIndices() const { return _activeGoalIndices; }
    // Adds one to the claim count of a slot and saves. The list grows only as far as needed, with
    // zeros for the slots passed over: a first claim in slot 2 turns an empty list into 0, 0, 1,
    // and a second one there into 0, 0, 2. A negative slot changes nothing and saves nothing.
    void ClaimGoal(int32_t slot) override {
        if (slot < 0)
            return;
        if (static_cast<size_t>(slot) >= _activeGoalIndices.size())
            _activeGoalIndices.resize(static_cast<size_t>(slot) + 1, 0);
        ++_activeGoalIndices[static_cast<size_t>(slot)];
        Save();
    }
    // A slot beyond the list was never claimed from and reads as 0, which is the first goal of its
    // sequence. Stages can therefore start on an empty record, or on one saved when they had fewer
    // slots.
    int32_t IndexOf(size_t slot) const { return slot < _activeGoalIndices.size() ? _activeGoalIndices[slot] : 0; }
    // Sends all slots back to their first goal, but only in the record; goals already active stay
    // so until their slots are activated again.
    void Reset() override {
        _activeGoalIndices.clear();
        Save();
    }

private:
    std::vector<int32_t> _activeGoalIndices;
    // The claim counts are the only field this class adds to the stored record.
    ENGINE_JSON_FIELDS(TestStageSavedData, BaseSavedData, _activeGoalIndices)
    TICWORK_SAVED_DATA(TestStageSavedData)
};
ENGINE_CLASS(TestStageSavedData, BaseSavedData, IStageSavedData);

// A stage with one goal slot per sequence, driving its goals as a stage
// does: it loads every goal of every sequence, activates the goal each slot's
// saved index points at, claims through ClaimGoalPlayerEvent and then
// activates the slot's next goal.
class TestStage : public IStage, public std::enable_shared_from_this<TestStage> {
public:
    // Loads the goals but activates none; Initialize does that. The stage must be owned by a
    // shared_ptr, because ClaimGoal hands itself to the command through shared_from_this, which
    // throws std::bad_weak_ptr otherwise.
    TestStage(GoalWorld& world, std::string id, std::vector<GoalDataSequence> sequences)
        : _world(world), _id(std::move(id)), _sequences(std::move(sequences)) {
        // Joins the content id and the stage id, so `main` and `stage_a` share the record
        // `main_stage_a`. The content id is read once, here, so set the content before building a
        // stage. A stage with the same id under the same content in a later world picks up its
        // claims again if the serializer is kept.
        _saved = std::make_shared<TestStageSavedData>(world.user->contentId() + "_" + _id, *world.container);
        _saved->Load();
        for (const GoalDataSequence& sequence : _sequences) {
            std::vector<std::shared_ptr<IGoal>> slot;
            // A goal that couldn't be loaded is kept as null and not left out. The saved index
            // counts positions in the sequence, so dropping one would shift the goals after it.
            for (const std::string& goalId : sequence.goalIds())
                slot.push_back(world.LoadGoal(goalId));
            _goals.push_back(std::move(slot));
        }
        // One empty entry per slot, so the slot number can index this list, the goals and the
        // sequences alike.
        _activeGoals.resize(_sequences.size());
    }

    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    std::shared_ptr<IModifiableData> modifiableData() const override { return nullptr; }
    std::vector<std::shared_ptr<IGoal>> activeGoals() const override { return _activeGoals; }
    std::shared_ptr<IStageSavedData> stageSavedData() const override { return _saved; }
    const std::shared_ptr<TestStageSavedData>& savedRecord() const { return _saved; }
    const std::vector<std::vector<std::shared_ptr<IGoal>>>& goals() const { return _goals; }

    // Activates each slot at its saved position. With saved counts 1, 0 the first slot starts at
    // its second goal and the second slot at its first.
    void Initialize() {
        for (size_t slot = 0; slot < _sequences.size(); ++slot)
            ActivateGoalInSlot(slot);
    }

    // Puts the goal at the slot's saved index in place. The old goal is deactivated first, so it
    // doesn't go on listening beside the new one. For a sequence of two goals, index 0 gives the
    // first, 1 the second, and 2 leaves the slot empty because the sequence is done. A null goal
    // at the index leaves it empty as well, and the slot doesn't skip ahead to the next.
    void ActivateGoalInSlot(size_t slot) {
        if (_activeGoals[slot]) {
            _activeGoals[slot]->Deactivate();
            _activeGoals[slot].reset();
        }
        const size_t index = static_cast<size_t>(_saved->IndexOf(slot));
        if (index < _goals[slot].size() && _goals[slot][index]) {
            _activeGoals[slot] = _goals[slot][index];
            _activeGoals[slot]->Activate();
        }
    }

    // Looks for the slot whose active goal has the same instance id and can be claimed. If two
    // slots show the same goal, the first claimable one counts. A null goal matches no slot.
    void ClaimGoal(const std::shared_ptr<IGoal>& goal) {
        size_t slot = 0;
        while (slot < _activeGoals.size() &&
               !(goal && _activeGoals[slot] && _activeGoals[slot]->instanceId() == goal->instanceId() &&
                 _activeGoals[slot]->canClaim()))
            ++slot;
        // Reached for a null goal, one that isn't active, or one not yet complete enough to claim.
        // The exception is logged and not thrown, and no command goes out, so rewards and saved
        // index stay as they were; tests find the refusal in the world's log.
        if (slot == _activeGoals.size()) {
            TicworkLog::LogException(GoalNotFoundException("Invalid attempt to claim IGoal on Stage Id: " + _id));
            return;
        }
        auto claim = _world.events->Get<ClaimGoalPlayerEvent>();
        // The stage goes along so the command can reach stageSavedData(). Nothing in this method
        // raises the claim count itself.
        claim->Initialize(shared_from_this(), goal);
        _world.events->Dispatch(claim, goal);
        // Reads the saved index afresh, so it has to come after the dispatch: the slot moves on
        // only if the count went up while the command was handled. Done before it, the slot would
        // get the claimed goal again.
        ActivateGoalInSlot(slot);
    }

    // Cleans up the active goals only; goals that were loaded but aren't active are just let go.
    // The slots remain as null entries, while the list of goals becomes empty, so a slot must not
    // be activated after this.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override {
        for (std::shared_ptr<IGoal>& goal : _activeGoals)
            if (goal) {
                goal->Cleanup(entityCache);
                goal.reset();
            }
        _goals.clear();
    }

private:
    // A plain reference: the world must outlive the stage.
    GoalWorld& _world;
    std::string _id;
    std::vector<GoalDataSequence> _sequences;
    // First by slot, then by position in the sequence; entries can be null.
    std::vector<std::vector<std::shared_ptr<IGoal>>> _goals;
    std::vector<std::shared_ptr<IGoal>> _activeGoals;
    std::shared_ptr<TestStageSavedData> _saved;
};
ENGINE_CLASS(TestStage, IStage);

// A goal kind whose progress calls and target the test makes. It listens to
// CurrencyChangedEvent on the currencies named in `watched` and, by default,
// adds each difference (so the completion path runs as it does for a kind).
class ProbeGoalData : public GoalData {
public:
    ProbeGoalData() = default;
    // For records made in a test's code and handed to the world through AddRecords, with no JSON
    // behind them.
    ProbeGoalData(std::string id, std::string rewardId, double amount)
        : GoalData(Engine::Types::Of<ProbeGoalData>(), std::move(id), std::move(rewardId), amount) {}

    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    // The target the goal would compute now; none: the record's amount.
    std::optional<double> computedTarget;
    // Ids of the currencies to listen to. They are read when the goal is activated, so a change
    // made while it is active has no effect until the next activation.
    std::vector<std::string> watched;

private:
    // No fields are listed: `computedTarget` and `watched` are set in code and take no part in the
    // JSON form.
    ENGINE_JSON_FIELDS(ProbeGoalData, GoalData)
};
ENGINE_CLASS(ProbeGoalData, GoalData);

class ProbeGoal : public Goal<ProbeGoalData> {
public:
    ProbeGoal(std::string instanceId, std::shared_ptr<ProbeGoalData> goalData,
              std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
              std::shared_ptr<IEntityCache> entityCache)
        : Goal(Engine::Types::Of<ProbeGoal>(), std::move(instanceId), std::move(goalData), std::move(goalSavedData),
               std::move(eventManager), std::move(entityCache)) {}

    // Looks at the record on each call, so a test can move the target while the goal is running. A
    // computed target of 0 still counts as one; only an empty optional falls back to the base
    // class.
    double targetProgression() const override {
        return _goalData->computedTarget ? *_goalData->computedTarget : Goal::targetProgression();
    }

    // Runs the base activation first and then adds one target per watched currency the entity
    // cache holds. Ids without an entity are passed over silently, so a goal activated before the
    // content is set may end up listening to nothing.
    void Activate() override {
        Goal::Activate();
        MakeTargets();
        // The goal holds the cache weakly. If it is already gone the goal is still active but has
        // no targets, and moves only by direct progress calls.
        if (std::shared_ptr<IEntityCache> cache = _entityCache.lock())
            for (const std::string& id : _goalData->watched)
                if (auto currency = cache->GetEntity<ICurrency>(id))
                    AddTarget(currency);
    }

    using Goal::ProgressGoal;
    using Goal::SetProgressGoal;

protected:
    // Subscribes for one currency as the instance, so changes of currencies that aren't watched
    // don't reach this goal.
    void SubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        _eventManager->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &ProbeGoal::OnChanged),
                                                       EventInstance(target));
    }
    // Has to name the same handler and the same instance as the subscription, or the bus would
    // keep calling a goal that is no longer active.
    void UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) override {
        _eventManager->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &ProbeGoal::OnChanged),
                                                         EventInstance(target));
    }

private:
    // Passes the difference on as it comes, without looking at its sign.
    void OnChanged(CurrencyChangedEvent& changed) { ProgressGoal(changed.difference()); }
};
ENGINE_CLASS(ProbeGoal, IGoal);

// Defined down here because it makes a ProbeGoal, which must be a complete type first; inline,
// because the header can be included in several source files.
inline Engine::Task<std::shared_ptr<IEntityController>> ProbeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // The record's id serves as the goal's instance id too. That is why stages can match goals by
    // instance id and why journal lines show the names used in the records.
    std::shared_ptr<IEntityController> goal = std::make_shared<ProbeGoal>(
        id(), SharedAs<ProbeGoalData>(), services.goalSavedData, services.eventManager, services.entityCache);
    // The task is already finished when it is returned, so making this goal never leaves LoadGoal
    // with a pending one.
    return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(std::move(goal));
}

// Every goal command and reward grant on the bus, globally, as short lines.
class GoalJournal {
public:
    // Subscribes without an instance, so the lines of all goals land in one list in the order the
    // bus calls these handlers. That makes it fit for checking order across goals, such as a grant
    // against the claim that caused it. The bus must outlive the journal, which unsubscribes at
    // its end.
    explicit GoalJournal(IEventManager& bus) : _bus(bus) {
        _bus.Subscribe<CreateGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalJournal::OnCreate));
        _bus.Subscribe<ProgressGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalJournal::OnProgress));
        _bus.Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalJournal::OnClaim));
        _bus.Subscribe<RewardGrantedEvent>(Engine::MakeDelegate(this, &GoalJournal::OnGranted));
    }
    ~GoalJournal() {
        // Each subscription of the constructor needs its counterpart here; one left over would
        // call into a destroyed journal.
        _bus.Unsubscribe<CreateGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalJournal::OnCreate));
        _bus.Unsubscribe<ProgressGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalJournal::OnProgress));
        _bus.Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalJournal::OnClaim));
        _bus.Unsubscribe<RewardGrantedEvent>(Engine::MakeDelegate(this, &GoalJournal::OnGranted));
    }
    // The delegates hold the address of this object, so a copy would never be called, yet would
    // unsubscribe when destroyed.
    GoalJournal(const GoalJournal&) = delete;
    GoalJournal& operator=(const GoalJournal&) = delete;

    // Uses the goal texts' own number format, so expected lines can be written with the same
    // helper.
    static std::string N(double value) { return GoalText::Number(value); }

    Lines lines;

private:
    static std::string Id(const std::shared_ptr<IGoal>& goal) { return goal ? goal->instanceId() : "<none>"; }

    // The saved target as Apply left it.
    void OnCreate(CreateGoalPlayerEvent& e) {
        // For a saved target of 100 on collect_coins the line reads `create collect_coins 100`.
        lines.push_back("create " + Id(e.goal()) + " " + N(e.goal()->goalSavedData()->targetProgression()));
    }
    void OnProgress(ProgressGoalPlayerEvent& e) {
        // A set command is also a progress command and arrives through the same subscription, so
        // the cast tells which of the two it is. The line gives the amount the command carries and
        // then the goal's progression when the handler runs: 30 added to 20 reads `progress
        // collect_coins 30 -> 50`, provided the command has been applied by then.
        const bool set = dynamic_cast<SetGoalProgressPlayerEvent*>(&e) != nullptr;
        lines.push_back(std::string(set ? "set " : "progress ") + Id(e.goal()) + " " + N(e.progress()) + " -> " +
                        N(e.goal()->currentProgression()));
    }
    void OnClaim(ClaimGoalPlayerEvent& e) {
        std::string line = "claim " + Id(e.goal());
        // Adds each currency the claim paid, in the order of the results. With one result of 10
        // coins the line is `claim collect_coins coins+10`; with none it ends after the goal's id.
        for (const CurrencyAmount& amount : e.rewardResults())
            line += " " + amount.currencyId() + "+" + N(amount.currencyAmount());
        lines.push_back(line);
    }
    void OnGranted(RewardGrantedEvent& e) {
        lines.push_back("granted " + (e.reward() ? e.reward()->staticDataId() : std::string("<none>")));
    }

    IEventManager& _bus;
};

// The goal events dispatched for one goal instance, by type.
class GoalListener {
public:
    // Subscribes with the goal as the instance, which shows whether a command was dispatched for
    // that goal and not just globally. The subscriptions use `_goal` because the parameter `goal`
    // has been moved from and is empty by now. Progress and set have a handler each here, where
    // the journal tells them apart by a cast.
    GoalListener(IEventManager& bus, std::shared_ptr<IGoal> goal) : _bus(bus), _goal(std::move(goal)) {
        _bus.Subscribe<CreateGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnCreate), _goal);
        _bus.Subscribe<ProgressGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnProgress), _goal);
        _bus.Subscribe<SetGoalProgressPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnSet), _goal);
        _bus.Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnClaim), _goal);
    }
    ~GoalListener() {
        _bus.Unsubscribe<CreateGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnCreate), _goal);
        _bus.Unsubscribe<ProgressGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnProgress), _goal);
        _bus.Unsubscribe<SetGoalProgressPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnSet), _goal);
        _bus.Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListener::OnClaim), _goal);
    }
    GoalListener(const GoalListener&) = delete;
    GoalListener& operator=(const GoalListener&) = delete;

    Lines lines;

private:
    static std::string Id(const std::shared_ptr<IGoal>& goal) { return goal ? goal->instanceId() : "<none>"; }
    void OnCreate(CreateGoalPlayerEvent& e) { lines.push_back("create " + Id(e.goal())); }
    void OnProgress(ProgressGoalPlayerEvent& e) { lines.push_back("progress " + Id(e.goal())); }
    void OnSet(SetGoalProgressPlayerEvent& e) { lines.push_back("set " + Id(e.goal())); }
    void OnClaim(ClaimGoalPlayerEvent& e) { lines.push_back("claim " + Id(e.goal())); }

    IEventManager& _bus;
    // Held strongly, so the instance the destructor unsubscribes with is still the one subscribed
    // with, even after the stage has let the goal go.
    std::shared_ptr<IGoal> _goal;
};

// A goal world with the generators of GeneratorDatabase built and
// initialised, and the player owning them as a test says, through the
// generators' own commands (buy, add units, automate).
class GeneratorGoalWorld {
public:
    // A world on `serializer` (a new one the first time) with both
    // databases, `extra` goal records, the content set, every generator built
    // and initialised (unless told otherwise: a stage without generators),
    // and plenty of coins and gems; the log cleared.
    void Start(const std::vector<std::shared_ptr<IGoalData>>& extra = {}, bool withGenerators = true) {
        // Call Stop before starting again. The new world is built before the assignment destroys
        // the old one, and the old one's destructor would then shut down the runtime that the new
        // world has just set up.
        world = std::make_unique<GoalWorld>(serializer, true);
        // Kept outside the world, so the next Start gets the same serializer and finds the claims,
        // units and progress this run saved.
        serializer = world->serializer;
        problems = world->LoadDatabase();
        Lines more = world->LoadDatabase(GeneratorDatabase);
        // Problems of both databases end up in one list; a test checks that it is empty before
        // trusting the rest of its setup.
        problems.insert(problems.end(), more.begin(), more.end());
        if (!extra.empty())
            world->AddRecords<IGoalData>(extra);
        world->SetContent("main");
        // With `withGenerators` false an empty, finished result takes the place of the load, so
        // the loop below has nothing to initialise and Generator finds no entity.
        auto built = withGenerators ? world->loader->LoadAllEntitiesOfType<IGeneratorEntity, IGeneratorEntityData>()
                                    : Engine::Task<std::vector<std::shared_ptr<IGeneratorEntity>>>::FromResult({});
        if (built.IsCompletedSuccessfully())
            for (const std::shared_ptr<IGeneratorEntity>& generator : built.Result())
                generator->Initialize();
        // Sets the balances and doesn't add to them, so a second run starts with the same amounts
        // whatever the first one spent or saved. It also comes before a test builds its goals, so
        // this money isn't counted as collected by them.
        world->currencies->SetCurrencyAmount("coins", 1e9);
        world->currencies->SetCurrencyAmount("gems", 1e6);
        // Drops what the setup logged, so a test sees only the entries of its own steps.
        world->log->entries.clear();
    }
    // The game closes: the saved records are flushed, the serializer kept.
    void Stop() { world.reset(); }

    // Null for an unknown id and when Start was told to leave the generators out. Units, Own and
    // Collect expect the generator to be there.
    std::shared_ptr<IGeneratorEntity> Generator(const std::string& id) const {
        return world->entityCache->GetEntity<IGeneratorEntity>(id);
    }
    int32_t Units(const std::string& id) const { return Generator(id)->generatorEntitySavedData()->generatorUnit(); }

    // Buys the generator (its first unit), adds units up to `units` and automates it when told.
    void Own(const std::string& id, int32_t units, bool automated = false) {
        // Brings a generator to a wanted state from whatever it has now. Buying gives the first
        // unit, so Own("cave_1", 6) on a new cave buys it and then adds 5 units in one call, which
        // passes the targets at 2 and 5. Asking for fewer units than it has takes none away.
        std::shared_ptr<IGeneratorEntity> generator = Generator(id);
        if (!generator->IsBought())
            generator->Buy();
        // Units is read after Buy, so the unit that came with buying counts towards the wanted
        // number and isn't added twice.
        if (units > Units(id))
            generator->IncrementGeneratorUnit(units - Units(id));
        if (automated)
            generator->Automate();
    }
    // The generator's collection of `count` cycles at once, as its collect sends it.
    void Collect(const std::string& id, int64_t count) {
        // Sends the command directly, so a test can report any number of cycles without stepping
        // the clock. The generator is the instance, which is what lets goals bound to that one
        // generator hear it.
        std::shared_ptr<IGeneratorEntity> generator = Generator(id);
        auto collect = world->events->Get<CollectFromGeneratorPlayerEvent>();
        collect->Initialize(generator, count);
        world->events->Dispatch(collect, EventInstance(generator));
    }

    // For each generator, in build order, the producer events some handler
    // listens to for it: "nest_1:buy+units".
    Lines Listened() const {
        Lines lines;
        for (const std::string& id : AllGenerators()) {
            // Skips generators that weren't built, so in a world started without them the result
            // is empty.
            if (!Generator(id))
                continue;
            EventInstance instance(Generator(id));
            std::string kinds;
            // Appends a kind only when something listens for it, with a plus sign between kinds
            // but none before the first. Two handlers of the same kind look the same as one.
            auto note = [&kinds](size_t count, const char* kind) {
                if (count > 0)
                    kinds += (kinds.empty() ? "" : "+") + std::string(kind);
            };
            // The order of these calls fixes the order within a line: buy and units give
            // `nest_1:buy+units`, whichever was subscribed first. Handlers subscribed without an
            // instance aren't counted, so global listeners don't show.
            note(world->events->InstanceHandlers<BuyGeneratorPlayerEvent>(instance), "buy");
            note(world->events->InstanceHandlers<AutomateGeneratorPlayerEvent>(instance), "automate");
            note(world->events->InstanceHandlers<CollectFromGeneratorPlayerEvent>(instance), "collect");
            note(world->events->InstanceHandlers<IncrementGeneratorUnitPlayerEvent>(instance), "units");
            note(world->events->InstanceHandlers<GeneratorUnitTargetHitEvent>(instance), "hit");
            // A generator nobody listens to gets no line, so an empty result means no handler is
            // left on any of them.
            if (!kinds.empty())
                lines.push_back(id + ":" + kinds);
        }
        return lines;
    }

    // Null until the first Start, unless a test puts in one that already holds records; that world
    // then begins as a continued game.
    std::shared_ptr<MemorySerializer> serializer;
    std::unique_ptr<GoalWorld> world;
    Lines problems;
};

} // namespace GoalTestSupport
