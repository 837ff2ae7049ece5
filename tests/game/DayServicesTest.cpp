// The main object's hold on the game services around a day: a content clear ends the old
// day's choreography and empties what the services kept of it, the rigs archive is loaded
// for each phase's level and let go at a day start and at the ascension start, and the
// bridge's pause ends the analytics session.
#include "tests/game/DayWorld.h"

#include <algorithm>

#include "assets/RigsService.h"
#include "collection/DragonSlotService.h"
#include "device/AnalyticsService.h"
#include "engine/platform/AnalyticsSdk.h"

namespace {

using namespace DayWorld;

class DayServices : public DayWorldTest {
protected:
    void BindMore() override {
        slots = container->Bind<Ticwork::Cindervale::DragonSlotService>(true);
        rigs = container->Bind<Brasswick::Core::RigsService>(true);
        container->Bind<Brasswick::Core::CindervaleAnalyticsService>(true, true);
    }
    size_t Count(const std::vector<std::string>& names, const std::string& name) const {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }

    std::shared_ptr<Ticwork::Cindervale::DragonSlotService> slots;
    std::shared_ptr<Brasswick::Core::RigsService> rigs;
};

TEST_F(DayServices, AContentClearEndsTheDaysChoreographyAndEmptiesWhatTheServicesKeptOfIt) {
    Boot();
    ASSERT_NE(ActiveLevel(), nullptr) << "the day's level plays";
    // What the database keeps of the day's dragons, as the collection screen fills it.
    database->DragonIdToDragonAttractionEntityMap[kDragonId];
    // And the slot lists, as a stage with slot records fills them.
    slots->GreenSlots.emplace_back();
    slots->RoyalSlots.emplace_back();

    main->Cleanup();
    Step();
    EXPECT_EQ(ActiveLevel(), nullptr) << "the old day's choreography ended with its level";
    EXPECT_TRUE(database->DragonIdToDragonAttractionEntityMap.empty());
    EXPECT_TRUE(slots->GreenSlots.empty());
    EXPECT_TRUE(slots->RoyalSlots.empty());
}

TEST_F(DayServices, EachPhasesLevelLoadsTheRigsAndADayStartOrAscensionStartLetsTheOldOnesGoFirst) {
    const std::string rigsBundle = Brasswick::Core::RigsService::kRigsBundleName;
    Boot();
    EXPECT_EQ(Count(bundles->loadedBundles(), rigsBundle), 1u);
    EXPECT_EQ(Count(bundles->unloadedBundles(), rigsBundle), 0u) << "the boot's day has nothing to let go";

    Engine::Task<void> show = bridge->LoadGamePlay(false, "");
    Finish(show);
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(Count(bundles->unloadedBundles(), rigsBundle), 1u) << "a day start lets the day before's rigs go";
    EXPECT_EQ(Count(bundles->loadedBundles(), rigsBundle), 2u) << "then loads the day's";

    Content()->BeginAscension();
    ASSERT_TRUE(StepUntil([&] { return Minigame() != nullptr; }));
    EXPECT_EQ(Count(bundles->unloadedBundles(), rigsBundle), 2u) << "the ascension start lets the day's rigs go";
    EXPECT_EQ(Count(bundles->loadedBundles(), rigsBundle), 3u) << "then loads the ascension's";
}

TEST_F(DayServices, APauseEndsTheAnalyticsSessionAndAResumeLogsNothing) {
    Engine::AnalyticsSdk::Active().SetFolder(folder / "analytics");
    Engine::AnalyticsSdk::Active().StartSession({}, "player");
    Boot();
    auto sessionEnds = [] {
        size_t count = 0;
        for (const auto& event : Engine::AnalyticsSdk::Active().Recorded()) count += event.event == "session_end";
        return count;
    };
    const size_t before = sessionEnds();
    bridge->Pause(true);
    EXPECT_EQ(sessionEnds(), before + 1);
    bridge->Pause(false);
    EXPECT_EQ(sessionEnds(), before + 1);
    Engine::AnalyticsSdk::Active().Reset();
}

} // namespace
