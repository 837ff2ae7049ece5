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

#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IProducerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/main/CindervaleMain.h"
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
#include "kernel/MainGameInstaller.h"
#include "kernel/Messenger.h"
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

// The databases in the order the game loads them: the global one first.
Ticwork::EntitiesDatabaseValidator ShippedValidator() {
    return Ticwork::EntitiesDatabaseValidator(
        {ShippedDatabase("global", "GlobalDatabase"), ShippedDatabase("mg01_content", "ContentDatabase")});
}

class SamplePack : public TestSupport::ShippedGameTest {
protected:
    SamplePack() : ShippedGameTest("sample-pack") {}

    // The errors and warnings logged from the archives' step of the boot on: what the shipped
    // content makes the game say. Some notes are not about the content's data: the offline
    // tracker's time away; the cut-scene service's missing activations for the first day,
    // whose database the game does not build yet (the archive "nis_activation" holds them);
    // the music sources, which no template can hold yet.
    std::vector<std::string> ProblemsFromTheArchivesOn() const {
        static const char* const notAboutTheContent[] = {
            "Time offline: ", "No NIS Activator data found for stage mg01_stage001,",
            "No audio sources detected under base audio source Music"};
        std::vector<std::string> problems;
        bool archives = false;
        for (const auto& line : log.Lines()) {
            archives = archives || line.text == "[MainGameInstaller][Run] AssetBundleService_InitializeBundles";
            bool known = false;
            for (const char* start : notAboutTheContent) known = known || line.text.rfind(start, 0) == 0;
            if (!archives || known) continue;
            if (line.level == Engine::LogLevel::Error || line.level == Engine::LogLevel::Warning ||
                line.level == Engine::LogLevel::Exception)
                problems.push_back(line.text);
        }
        return problems;
    }

};

TEST(SamplePackDatabases, NameOnlyRecordsThatExistAndHideNone) {
    const Ticwork::EntitiesDatabaseValidator validator = ShippedValidator();
    std::string report;
    for (const std::string& line : validator.Report()) report += "\n  " + line;
    EXPECT_TRUE(validator.FindDanglingReferences().empty()) << report;
    EXPECT_TRUE(validator.FindHiddenRecords().empty()) << report;
    EXPECT_TRUE(validator.FindEqualPriorityCategories().empty()) << report;
    EXPECT_EQ(report, "") << "nor any reading problem";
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
    ASSERT_TRUE(ui && ui->DragonCardColors);
    for (int32_t kind : {-1, 0, 1, 2, 3}) {
        const auto* colours = ui->DragonCardColors->ColorsFor(kind);
        ASSERT_NE(colours, nullptr) << kind;
        EXPECT_EQ(colours->size(), 6u) << kind;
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

} // namespace
