// The content the game ships, booted as the app boots it: the splash scene loads the boot
// scene, whose installer binds the services and boots on the backend simulator and the packed
// archives beside the app, with a fresh save folder and the frame loop stepped. The boot logs
// no error or warning, the databases name no missing record, the first day starts with the
// content's starting amounts and its three nests, and every screen and dialog the day opens
// has its template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend/HalvixClientApiSimulator.h"
#include "backend/SimulatedBackendData.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IProducerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/CurrencyAssetData.h"
#include "events/CindervaleLiveEventInfo.h"
#include "events/CindervaleLiveEventService.h"
#include "events/EventRewardOverlay.h"
#include "game/main/CindervaleMain.h"
#include "stage/EventMap.h"
#include "stage/EventStageInstance.h"
#include "game/main/TicworkService.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StageData.h"
#include "kernel/DiContainer.h"
#include "kernel/GameStateService.h"
#include "kernel/KernelServicesTestSupport.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "progression/events/EventSettingsData.h"
#include "progression/events/IEventContent.h"
#include "progression/rewards/CurrencyReward.h"
#include "stage/CindervaleLevelData.h"
#include "stage/StageInstance.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/game/ShippedGame.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIService;

// The "database" object of a shipped database file, read as the game reads it.
std::shared_ptr<const Ticwork::EntitiesDatabase> ShippedDatabase(const std::string& archive, const std::string& name) {
    std::ifstream in(TestSupport::SourceDir() / "data/Archives" / archive / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
    if (!file.is_object() || !file.contains("database")) return nullptr;
    return Ticwork::EntitiesDatabase::FromText(file["database"].dump(), archive);
}

// A content's databases in the order the game loads them: the global one first.
Ticwork::EntitiesDatabaseValidator ShippedValidator(const std::string& content) {
    return Ticwork::EntitiesDatabaseValidator(
        {ShippedDatabase("global", "GlobalDatabase"), ShippedDatabase(content, "ContentDatabase")});
}

// The shipped game, with what its log says of the shipped content.
class ShippedContentTest : public TestSupport::ShippedGameTest {
protected:
    using ShippedGameTest::ShippedGameTest;

    // The errors and warnings logged from the archives' step of the boot on: what the shipped
    // content makes the game say.
    std::vector<std::string> ProblemsFromTheArchivesOn() const {
        const auto& lines = log.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == "[MainGameInstaller][Run] AssetBundleService_InitializeBundles") return ProblemsFrom(i);
        return {};
    }

    // The errors and warnings logged from line `first` on. Some notes are not about the
    // content's data: the offline tracker's time away; the cut-scene service's missing
    // activations for the first day, whose database the game does not build yet (the archive
    // "nis_activation" holds them); the music sources, which no template can hold yet; the
    // leaderboard and season spell-book screens, which have no templates yet and which every
    // stage shown (not the first day's intro) asks for.
    std::vector<std::string> ProblemsFrom(size_t first) const {
        static const char* const notAboutTheContent[] = {
            "Time offline: ", "No NIS Activator data found for stage mg01_stage001,",
            "No audio sources detected under base audio source Music", "Unable to find LeaderBoard view",
            "Unable to find the season spell book view"};
        std::vector<std::string> problems;
        const auto& lines = log.Lines();
        for (size_t i = first; i < lines.size(); ++i) {
            const auto& line = lines[i];
            bool known = false;
            for (const char* start : notAboutTheContent) known = known || line.text.rfind(start, 0) == 0;
            if (known) continue;
            if (line.level == Engine::LogLevel::Error || line.level == Engine::LogLevel::Warning ||
                line.level == Engine::LogLevel::Exception)
                problems.push_back(line.text);
        }
        return problems;
    }
};

class SamplePack : public ShippedContentTest {
protected:
    SamplePack() : ShippedContentTest("sample-pack") {}
};

TEST(SamplePackDatabases, NameOnlyRecordsThatExistAndHideNone) {
    // The main world and the live event's world, each read with the global database.
    for (const char* content : {"mg01_content", "ev01_content"}) {
        SCOPED_TRACE(content);
        const Ticwork::EntitiesDatabaseValidator validator = ShippedValidator(content);
        std::string report;
        for (const std::string& line : validator.Report()) report += "\n  " + line;
        EXPECT_TRUE(validator.FindDanglingReferences().empty()) << report;
        EXPECT_TRUE(validator.FindHiddenRecords().empty()) << report;
        EXPECT_TRUE(validator.FindEqualPriorityCategories().empty()) << report;
        EXPECT_EQ(report, "") << "nor any reading problem";
    }
}

TEST(SamplePackDatabases, EveryDayHasThreeNestsTwoGoalTracksAnAscensionRewardAndEndsInAGacha) {
    const auto content = ShippedDatabase("mg01_content", "ContentDatabase");
    ASSERT_NE(content, nullptr);
    const auto& stages = content->Array("_stageData");
    ASSERT_TRUE(stages.has_value());
    std::set<std::string> stageIds;
    for (const auto& asset : *stages) {
        auto stage = std::dynamic_pointer_cast<Ticwork::StageDataAsset>(asset);
        ASSERT_NE(stage, nullptr);
        const Ticwork::IStageData& day = *stage->data();
        stageIds.insert(day.id());
        EXPECT_EQ(day.generatorEntityIds().size(), 3u) << day.id();
        EXPECT_EQ(day.goalDataSequences().size(), 2u) << day.id();
        EXPECT_FALSE(day.ascensionRewardId().empty()) << day.id();
        size_t goals = 0;
        for (const auto& track : day.goalDataSequences()) goals += track.goalIds().size();
        EXPECT_EQ(static_cast<size_t>(day.numberOfGoalsRequired()), goals) << day.id() << ": every goal counts";
    }
    for (const char* id : {"mg01_stage001", "mg01_stage002", "mg01_stage003", "mg01_stage004", "mg01_stage005",
                           "mg01_stage006", "mg01_stage_endgame001", "mg01_stage_endgame002"})
        EXPECT_TRUE(stageIds.count(id)) << id;
}

TEST_F(SamplePack, BootsWithoutErrorsOrWarningsIntoTheFirstDayWithItsStartingAmountsAndThreeNests) {
    MainGameInstaller* installer = BootToEnd(10);
    ASSERT_NE(installer, nullptr) << "the boot scene's installer was never created";
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0) << "no boot step failed";
    EXPECT_EQ(ProblemsFromTheArchivesOn(), std::vector<std::string>{});

    auto state = DiContainer::Resolve<GameStateService>(false);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->ActiveState, GameStateService::eState::Gameplay);

    ::Cindervale::TicworkService* bridge = Bridge();
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->cindervaleMainInstance(), nullptr);
    const auto& content = bridge->cindervaleMainInstance()->content();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->staticDataId(), "mg01_content");
    const std::shared_ptr<Ticwork::IStage> day = content->currentStage();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->staticDataId(), "mg01_stage001");

    std::vector<std::string> nests;
    for (const auto& nest : day->generatorEntities()) {
        ASSERT_NE(nest, nullptr);
        ASSERT_NE(nest->generatorData(), nullptr);
        nests.push_back(nest->generatorData()->id());
        EXPECT_FALSE(nest->IsAutomated()) << nests.back();
    }
    EXPECT_EQ(nests, (std::vector<std::string>{"mg01_generator01", "mg01_generator02", "mg01_generator03"}));

    // The day's level holds its story objects: the door of doom and the resting realm, hidden.
    auto* level = Engine::GameObject::FindObjectOfType<Cindervale::StageInstance>();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->DoorOfDoom(), nullptr) << "the day's stage has its door";
    ASSERT_NE(level->ValhallaInstance.Get(), nullptr);
    EXPECT_FALSE(level->ValhallaInstance->gameObject()->activeSelf()) << "the resting realm waits for its reveal";

    auto currencies = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(currencies, nullptr);
    EXPECT_DOUBLE_EQ(currencies->GetCurrencyAmount("mg01_currency_game"), 100) << "the content's starting coins";
    EXPECT_DOUBLE_EQ(currencies->GetCurrencyAmount("shrd_currency_hard"), 5) << "the content's starting gems";
    EXPECT_DOUBLE_EQ(currencies->GetCurrencyAmount("mg01_currency_soft"), 20) << "the first day's own start";

    // The eggs and cards take their colours from the UI service's template.
    auto ui = DiContainer::Resolve<CindervaleUIService>(false);
    ASSERT_TRUE(ui && ui->DragonColorData);
    for (int32_t kind : {-1, 0, 1, 2, 3}) {
        const auto* colours = ui->DragonColorData->ColorsFor(kind);
        ASSERT_NE(colours, nullptr) << kind;
        EXPECT_EQ(colours->size(), 6u) << kind;
    }
}

// Every nest of the main world, on whichever day it stands, has its own dragon in the loaded
// content database: the one it lists, mapped back to it.
TEST_F(SamplePack, EveryNestOfTheContentHasItsOwnDragon) {
    ASSERT_NE(BootToEnd(10), nullptr);
    auto database = DiContainer::Resolve<Cindervale::CindervaleDatabaseService>(false);
    ASSERT_TRUE(database && database->Attractions);
    const auto nests = database->Attractions->GetAllObjects();
    EXPECT_EQ(nests.size(), 24u);
    for (const auto& nest : nests) {
        ASSERT_NE(nest, nullptr);
        SCOPED_TRACE(nest->MetadataId);
        auto dragons = database->AttractionIdToDragonIdsMap.find(nest->MetadataId);
        ASSERT_NE(dragons, database->AttractionIdToDragonIdsMap.end());
        EXPECT_EQ(dragons->second, nest->AssociatedDragons);
        for (const std::string& dragon : dragons->second) {
            auto home = database->DragonIdToAttractionIdMap.find(dragon);
            ASSERT_NE(home, database->DragonIdToAttractionIdMap.end()) << dragon;
            EXPECT_EQ(home->second, nest->MetadataId) << dragon;
            EXPECT_NE(database->DragonDataFromId(dragon), nullptr) << dragon;
        }
    }
}

TEST_F(SamplePack, EveryScreenAndDialogOfTheDayHasItsTemplate) {
    using Overlay = CindervaleUIService::eOverlayTypes;
    using View = CindervaleUIService::eViewTypes;
    std::vector<std::string> overlays = {Brasswick::UI::RewardOverlay::kOverlayRewards,
                                         Brasswick::UI::RewardOverlay::kOverlayRewardsSummary,
                                         "OverlayBeginAscension",
                                         "OverlayAscensionRewards",
                                         "OverlayGachaComplete",
                                         "OverlayNewDayStart",
                                         "OverlayLoading",
                                         "OverlayOk",
                                         "OverlayYesNo",
                                         "OverlayWaiting",
                                         "OverlayReboot",
                                         "OverlaySafeArea",
                                         "OverlayFreemiumBar",
                                         "OverlayNavigation",
                                         "OverlayFTUESpeechBubble",
                                         "OverlayFullScreenTransparentButton"};
    for (Overlay overlay : {Overlay::OverlayScrim, Overlay::OverlayScrimNoBG, Overlay::OverlayGoalDetails,
                            Overlay::OverlayFTUENewGoal, Overlay::OverlayLoadingProgressBar})
        overlays.push_back(CindervaleUIService::Name(overlay));
    overlays.push_back("OverlayDisableUIInput");
    for (const std::string& overlay : overlays) {
        const std::string path = std::string(UIService::OverlaysFolder) + overlay;
        EXPECT_NE(Engine::Template::Load(path), nullptr) << path;
    }
    std::vector<std::string> views = {"Boot", "Gameplay"};
    for (View view : {View::AscensionView, View::AscensionRewardView}) views.push_back(CindervaleUIService::Name(view));
    for (const std::string& view : views) {
        const std::string path = std::string(UIService::ViewsFolder) + "/" + view;
        EXPECT_NE(Engine::Template::Load(path), nullptr) << path;
    }
}

// ---- the sample live event ----------------------------------------------------------------

constexpr const char* kEventSettingsId = "ev01_settings";
constexpr const char* kEventContentId = "ev01_content";
constexpr const char* kEventCoins = "ev01_currency_game";

// The settings records of the global database, where the game finds them in every world.
std::vector<std::shared_ptr<Ticwork::EventSettingsData>> ShippedEventSettings() {
    std::vector<std::shared_ptr<Ticwork::EventSettingsData>> settings;
    const auto global = ShippedDatabase("global", "GlobalDatabase");
    if (!global || !global->eventSettingsData()) return settings;
    for (const auto& asset : *global->eventSettingsData())
        if (auto record = std::dynamic_pointer_cast<Ticwork::IGuidReferenceableAsset<Ticwork::IEventSettingsData>>(asset))
            if (auto data = std::dynamic_pointer_cast<Ticwork::EventSettingsData>(record->data()))
                settings.push_back(std::move(data));
    return settings;
}

TEST(SamplePackSchedule, TheBuiltInBackendRunsTheSampleEventForADayFromFiveMinutesAfterTheFirstLogin) {
    ::KernelServicesTest::RepositoryData data;
    const fs::path folder = fs::temp_directory_path() / ("cindervale-sample-schedule-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto clock = std::make_shared<Engine::ManualClockSource>();
    Engine::Clock::SetSource(clock);
    const int64_t firstLogin = clock->UtcNowMs();
    {
        Engine::Preferences prefs(folder / "prefs.json");
        // The shipped schedule, as the game's simulated backend serves it.
        Brasswick::Core::Halvix::HalvixClientApiSimulator backend(prefs, "sample");
        auto request = std::make_shared<Brasswick::Core::Halvix::Client::Models::GetLiveEventsRequest>();
        request->StartOffset = 3;
        auto listing = backend.GetLiveEvents(request);
        ASSERT_TRUE(listing.IsCompleted());
        ASSERT_TRUE(listing.Result() && listing.Result()->Events);
        const auto& events = *listing.Result()->Events;
        ASSERT_EQ(events.size(), 1u);
        const auto& event = *events[0];
        // A leaderboard event: its board is the player among the simulated rivals.
        EXPECT_EQ(event.Type, Brasswick::Core::Halvix::Client::Models::EventType::LeaderBoard);
        EXPECT_EQ(event.Group, 1);
        EXPECT_EQ(event.Start.ToUnixMs(), firstLogin + 300 * 1000);
        EXPECT_EQ(event.End.ToUnixMs(), event.Start.ToUnixMs() + 24LL * 60 * 60 * 1000);
        // The game data names the settings that run it, and those settings exist.
        ::Cindervale::CindervaleLiveEventInfo info;
        info.Initialize(events[0]);
        EXPECT_EQ(info.EventSettingsId(), kEventSettingsId) << event.GameData.value_or("");
        std::set<std::string> known;
        for (const auto& settings : ShippedEventSettings()) known.insert(settings->id());
        EXPECT_TRUE(known.count(info.EventSettingsId())) << "the global database holds the settings";
    }
    Engine::Clock::SetSource(nullptr);
    fs::remove_all(folder);
}

// The sample event as the game runs it: the schedule's event paired with its settings once
// the main world is loaded, its world entered through the live-event service.
class SampleEvent : public ShippedContentTest {
protected:
    SampleEvent() : ShippedContentTest("sample-event", true) {}

    static std::shared_ptr<::Cindervale::CindervaleLiveEventService> LiveEvents() {
        return DiContainer::Resolve<::Cindervale::CindervaleLiveEventService>(false);
    }
    // The settings the service paired with the sample event; none when it paired none.
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> PairedSampleEvent() {
        auto service = LiveEvents();
        if (!service) return nullptr;
        FramesUntil([&] { return !service->Events().empty(); });
        for (const auto& settings : service->Events())
            if (settings && settings->staticDataId() == kEventSettingsId) return settings;
        return nullptr;
    }
};

TEST_F(SampleEvent, ItsSettingsLoadInTheMainWorldWithAGemRewardForEveryMilestone) {
    ASSERT_NE(BootToEnd(10), nullptr);
    ASSERT_EQ(Content() ? Content()->staticDataId() : "", "mg01_content");
    // Paired in the main world with the schedule's event, which starts five minutes on.
    const auto settings = PairedSampleEvent();
    ASSERT_NE(settings, nullptr) << "the sample event is paired";
    ASSERT_NE(settings->EventInfo(), nullptr);
    EXPECT_EQ(settings->ServerId(), "ember_rush_0");
    EXPECT_TRUE(settings->IsComingSoon());
    EXPECT_EQ(settings->Duration(), 24LL * 60 * 60 * 1000);
    const auto& data = settings->cindervaleEventSettingsData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->eventContentId(), kEventContentId);
    EXPECT_EQ(data->claimInContentId(), "mg01_content");
    EXPECT_EQ(data->gameCurrencyId(), kEventCoins);
    EXPECT_EQ(data->eventDurationInMilliseconds(), 24LL * 60 * 60 * 1000);

    // Each milestone earns gems, the last one most; it is the top prize.
    const std::vector<std::pair<std::string, double>> prizes = {
        {"ev01_milestone01", 10}, {"ev01_milestone02", 25}, {"ev01_milestone03", 50}};
    ASSERT_EQ(data->milestoneRewards().size(), prizes.size());
    for (size_t i = 0; i < prizes.size(); ++i) {
        SCOPED_TRACE(prizes[i].first);
        EXPECT_EQ(data->milestoneRewards()[i].milestoneId(), prizes[i].first) << "in the milestones' order";
        auto reward = settings->RewardDataMap().find(prizes[i].first);
        ASSERT_NE(reward, settings->RewardDataMap().end()) << "a currency reward";
        ASSERT_NE(reward->second, nullptr);
        EXPECT_EQ(reward->second->currencyId(), "shrd_currency_hard");
        EXPECT_DOUBLE_EQ(reward->second->min(), prizes[i].second);
    }
    EXPECT_EQ(data->topPrizeMilestoneId(), "ev01_milestone03");
    EXPECT_EQ(settings->TopPrizeRewardData(), settings->RewardDataMap().at("ev01_milestone03"));

    // Its texts and its coins' presentation.
    using Brasswick::Core::Localization::ScriptLocalization;
    EXPECT_EQ(ScriptLocalization::Get(data->title()), "Ember Rush");
    EXPECT_NE(ScriptLocalization::Get(data->description()).find("shrd_tag_currency_game"), std::string::npos)
        << "the views put the event coins' name in place of the tag";
    ASSERT_NE(settings->CurrencyAssetData(), nullptr) << data->currencyAssetName();
    EXPECT_EQ(settings->CurrencyAssetData()->GameCurrencyName(), "EVENT COINS");
    // What the event dialog shows: the coins' name where the tag was, and no record id left.
    std::string shown = ScriptLocalization::Get(data->description());
    ::Cindervale::EventRewardOverlay::ReplaceTags(shown, settings->CurrencyAssetData().get());
    EXPECT_NE(shown.find("EVENT COINS"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("shrd_"), std::string::npos) << shown;

    // The event map shows the same loading overlay on the way into the event's level and
    // back to the main world.
    const auto& map = LiveEvents()->GetEventMap();
    ASSERT_NE(map, nullptr) << "the archive event_maps was read";
    for (const std::string& key : {data->levelData(), std::string("mg01_content")}) {
        const std::string overlay = map->GetLoadingOverlayName(key);
        EXPECT_EQ(overlay, "OverlayLoading") << key;
        EXPECT_NE(Engine::Template::Load(std::string(UIService::OverlaysFolder) + overlay), nullptr) << overlay;
    }
    EXPECT_EQ(map->DefaultLoadingOverlay, "OverlayLoading");
    EXPECT_EQ(ProblemsFromTheArchivesOn(), std::vector<std::string>{});
}

TEST_F(SampleEvent, ItsWorldLoadsLikeADayAndItsCoinsCompleteTheMilestonesInTurn) {
    ASSERT_NE(BootToEnd(10), nullptr);
    const auto settings = PairedSampleEvent();
    ASSERT_NE(settings, nullptr);
    // Five minutes on the event starts; the player enters its world from the main world.
    Frames(310, 1000);
    ASSERT_TRUE(settings->isActive());
    EXPECT_EQ(LiveEvents()->GetActiveEvents(), (std::vector<std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>>{settings}));
    const size_t switchStart = log.Lines().size();
    LiveEvents()->LoadContent(kEventContentId, kEventSettingsId);
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventContent> world;
    ASSERT_TRUE(FramesUntil(
        [&] {
            world = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleEventContent>(Content());
            return world && world->currentStage() && Engine::GameObject::FindObjectOfType<Cindervale::StageInstance>();
        },
        600))
        << "an event world";
    Frames(10);
    EXPECT_TRUE(settings->HasJoined()) << "the first entry joins the event";
    EXPECT_EQ(world->staticDataId(), kEventContentId);
    EXPECT_EQ(world->eventSettings(), settings);
    const auto day = world->currentStage();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->staticDataId(), "ev01_stage001");

    // Two nests paying the event coins, about every second and every four seconds.
    std::vector<std::pair<std::string, int64_t>> nests;
    for (const auto& nest : day->generatorEntities()) {
        ASSERT_TRUE(nest && nest->generatorData() && nest->baseCollectorBalanceData());
        nests.emplace_back(nest->generatorData()->id(), nest->baseCollectorBalanceData()->baseDuration());
        EXPECT_EQ(nest->baseCollectorBalanceData()->payoutCurrencyId(), kEventCoins);
    }
    EXPECT_EQ(nests, (std::vector<std::pair<std::string, int64_t>>{{"ev01_generator01", 1000}, {"ev01_generator02", 4000}}));
    auto currencies = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(currencies, nullptr);
    EXPECT_DOUBLE_EQ(currencies->GetCurrencyAmount(kEventCoins), 10) << "the day's start";

    // The world's own level, its nests seated in the stage scene.
    ::Cindervale::CindervaleMain* main = Bridge()->cindervaleMainInstance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->CurrentCindervaleLevelData(), nullptr) << "the settings' level data names a level";
    EXPECT_EQ(main->CurrentCindervaleLevelData()->SceneName, "Level_ev01");
    EXPECT_NE(Engine::GameObject::FindObjectOfType<Cindervale::StageInstance>(), nullptr);
    // The event world's own stage kind; the sample event's top prize is gems, so no dragon stands there.
    auto* eventStage = Engine::GameObject::FindObjectOfType<Cindervale::EventStageInstance>();
    ASSERT_NE(eventStage, nullptr);
    EXPECT_TRUE(eventStage->TopPrizeParent);
    EXPECT_EQ(eventStage->TopPrizeDragon(), nullptr);
    // Its nests stand on the world's own cliffs, not on the main world's.
    std::multiset<std::string> cliffs;
    for (const auto* renderer : Engine::GameObject::FindObjectsOfType<Engine::SpriteRenderer>())
        if (renderer->sprite().starts_with("attraction_background")) cliffs.insert(renderer->sprite());
    EXPECT_EQ(cliffs.count("attraction_background_event"), nests.size());
    EXPECT_EQ(cliffs.count("attraction_background"), 0u);
    EXPECT_EQ(ProblemsFrom(switchStart), std::vector<std::string>{});

    // 150 coins complete the first milestone (100) and leave 50 towards the second (200);
    // 550 more complete the second and the third (300) in the same gain.
    ASSERT_NE(world->activeMilestone(), nullptr);
    EXPECT_EQ(world->activeMilestone()->staticDataId(), "ev01_milestone01");
    currencies->AddCurrencyAmount(kEventCoins, 150);
    ASSERT_NE(world->activeMilestone(), nullptr);
    EXPECT_EQ(world->activeMilestone()->staticDataId(), "ev01_milestone02");
    EXPECT_DOUBLE_EQ(world->activeMilestone()->milestoneSavedData()->progress(), 50);
    EXPECT_TRUE(settings->GetMilestoneCompletionInfo("ev01_milestone01").has_value());
    EXPECT_NE(settings->GetMilestoneCompletionInfo("ev01_milestone01")->completionTime,
              Ticwork::MilestoneCompletionInfo::NOT_COMPLETED);
    currencies->AddCurrencyAmount(kEventCoins, 550);
    EXPECT_TRUE(world->AreMilestonesCompleted());
    for (const char* milestone : {"ev01_milestone02", "ev01_milestone03"}) {
        const auto info = settings->GetMilestoneCompletionInfo(milestone);
        ASSERT_TRUE(info.has_value()) << milestone;
        EXPECT_NE(info->completionTime, Ticwork::MilestoneCompletionInfo::NOT_COMPLETED) << milestone;
    }
}

} // namespace
