// The event content service: registering settings by event content id,
// claims that never throw, and the projection of milestone completion times
// on its 15,000 ms timer, on pause and before the content is cleared.
#include "progression/events/EventContentService.h"

#include "idle/StaticDataExceptions.h"
#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ProgressionTestSupport;

// Largest int64 value, the completion time a milestone gets when its currency earns nothing at the
// current rates.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();
// Taken from the service, so the expected times below move along with its interval.
constexpr int64_t PERIOD = EventContentService::SERIALIZATION_INTERVAL_MILLISECONDS;

class EventContentServiceTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because it is built from it: members are constructed in declaration
    // order and destroyed in reverse. Each row is milestone id, currency and target amount.
    EventContentScene scene{world, {{"m1", "gold", 100}, {"m2", "gold", 100}, {"m3", "gems", 10}}};
};

// Each projection starts where the previous one ended. m1 lacks 50 gold at 10 per second, so 5 s;
// m2 needs 100 gold, 10 s more, giving 15 s; m3 needs 10 gems at 1 per second, giving 25 s.
TEST_F(EventContentServiceTest, TheTimerProjectsEachMilestoneFromTheOneBefore) {
    ASSERT_TRUE(scene.Start());
    scene.Change("gold", 50);
    scene.projection->ratesPerSecond = {{"gold", 10}, {"gems", 1}};
    // This event subscribes the service to the timer; RunFor(PERIOD) below then reaches the first
    // projection.
    world.events->Dispatch(world.events->Get<TicworkInitializedEvent>());
    EXPECT_TRUE(world.timerService->IsSubscribed(scene.service.get()));

    Engine::Runtime::Instance().RunFor(PERIOD);
    const int64_t t = T0 + PERIOD;
    EXPECT_EQ(scene.CompletionTime("m1"), t + 5000);
    EXPECT_EQ(scene.CompletionTime("m2"), t + 15000);
    EXPECT_EQ(scene.CompletionTime("m3"), t + 25000);
    // The active milestone asks only for what is left, 100 - 50 = 50, while later ones ask for
    // their full target. The start time in each question is the completion time of the milestone
    // before.
    EXPECT_EQ(scene.projection->asked,
              (std::vector<std::string>{"gold 50 from " + std::to_string(t) + " refresh 1",
                                        "gold 100 from " + std::to_string(t + 5000) + " refresh 1",
                                        "gems 10 from " + std::to_string(t + 15000) + " refresh 1"}));
}

// One unreachable milestone blocks the whole chain, because later ones can only begin after it. m3
// ends at NEVER even though gems are still produced.
TEST_F(EventContentServiceTest, AMilestoneNeverReachedSetsItAndEveryLaterOneToNever) {
    ASSERT_TRUE(scene.Start());
    scene.projection->ratesPerSecond = {{"gold", 10}, {"gems", 1}};
    world.events->Dispatch(world.events->Get<TicworkInitializedEvent>());
    // A first pass stores finite times, so the NEVER values checked later must have overwritten
    // them.
    Engine::Runtime::Instance().RunFor(PERIOD);
    ASSERT_NE(scene.CompletionTime("m3"), NEVER);

    // Gold production stops: m1 is never reached, so neither is anything after it.
    scene.projection->ratesPerSecond = {{"gems", 1}};
    // Emptied so that the count below covers the pause alone.
    scene.projection->asked.clear();
    // Pausing projects at once, without waiting for the next timer period.
    world.engineEvents->RaisePauseChanged(true);
    EXPECT_EQ(scene.CompletionTime("m1"), NEVER);
    EXPECT_EQ(scene.CompletionTime("m2"), NEVER);
    EXPECT_EQ(scene.CompletionTime("m3"), NEVER);
    // Only m1 is asked about. Once its answer is NEVER, m2 and m3 are set without asking the
    // projection.
    EXPECT_EQ(scene.projection->asked.size(), 1u);
    // Resuming projects nothing.
    world.engineEvents->RaisePauseChanged(false);
    EXPECT_EQ(scene.projection->asked.size(), 1u);
}

// Projection begins at the active milestone and leaves stored times that already lie in the past.
// Gold has no rate here, so projecting m2 would give NEVER and drag m3 along with it.
TEST_F(EventContentServiceTest, ReachedMilestonesKeepTheirTimesAndThePastIsNotProjected) {
    ASSERT_TRUE(scene.Start());
    scene.Change("gold", 100); // m1 completed now, the index moves on
    // Ten milliseconds before now, although m2 is still the active milestone with no progress.
    scene.Settings()->SetMilestoneCompletionTime("m2", T0 - 10);
    scene.projection->ratesPerSecond = {{"gems", 2}};
    // The test never starts the timer, so this projection comes from the clearing event alone.
    world.events->Dispatch(world.events->Get<PreClearContentEvent>());
    EXPECT_EQ(scene.CompletionTime("m1"), T0);
    EXPECT_EQ(scene.CompletionTime("m2"), T0 - 10);
    // Counted from now and not from m2's past time: 10 gems at 2 per second take 5000 ms from T0.
    EXPECT_EQ(scene.CompletionTime("m3"), T0 + 5000);
    EXPECT_EQ(scene.projection->asked, (std::vector<std::string>{"gems 10 from " + std::to_string(T0) + " refresh 1"}));
}

// Clearing comes in two steps. PreClearContentEvent projects a last time and detaches the service
// from timer and pause; the settings themselves are dropped only by the clearing that follows.
TEST_F(EventContentServiceTest, BeforeClearingTheTimerAndPauseHandlerStopAfterALastProjection) {
    ASSERT_TRUE(scene.Start());
    scene.projection->ratesPerSecond = {{"gold", 10}};
    // Taken as a baseline, so the checks hold whatever other pause handlers are attached.
    const size_t pauseHandlers = world.engineEvents->PauseHandlerCount();
    world.events->Dispatch(world.events->Get<TicworkInitializedEvent>());
    EXPECT_EQ(world.engineEvents->PauseHandlerCount(), pauseHandlers + 1);
    world.events->Dispatch(world.events->Get<PreClearContentEvent>());
    EXPECT_FALSE(world.timerService->IsSubscribed(scene.service.get()));
    EXPECT_EQ(world.engineEvents->PauseHandlerCount(), pauseHandlers);
    // No time has passed, so the last projection gives 100 gold at 10 per second, 10 s after T0.
    EXPECT_EQ(scene.CompletionTime("m1"), T0 + 10000);

    world.ClearContent();
    EXPECT_TRUE(scene.service->GetAllEventSettings().empty());
    // The content id outlasts the settings, which are already gone at this point.
    EXPECT_EQ(scene.service->currentContentId(), "ev_halloween");
}

// The scene is not started, so the service meets a content that has no milestones to project.
TEST_F(EventContentServiceTest, InTheMainContentNothingIsTrackedAndTheProjectionOnlyWarns) {
    world.SetContent("mg01");
    world.events->Dispatch(world.events->Get<TicworkInitializedEvent>());
    EXPECT_FALSE(world.timerService->IsSubscribed(scene.service.get()));
    // Cleared so that the warning of the direct call below must be the only entry.
    world.log->entries.clear();
    scene.service->CalculateMilestoneCompletionTime();
    EXPECT_EQ(world.log->entries, (std::vector<std::string>{
                                      "Warning: EventContentService requires a valid IEventContent to track "
                                      "Milestone Completion"}));
    EXPECT_TRUE(scene.projection->asked.empty());
}

// Settings standing in for a second record under the same or no event content id.
std::shared_ptr<EventSettings> MakeSettings(World& world, const std::string& id, const std::string& eventContentId) {
    // The reward mapping is left empty because these settings are only registered and looked up.
    auto data = std::make_shared<EventSettingsData>(id, eventContentId, "mg01", std::vector<MilestoneRewardPair>{},
                                                    60);
    auto saved = std::make_shared<EventSettingsSavedData>(std::vector<std::string>{}, id, *world.container);
    // The settings share the world's events and timer service, so whoever makes them must also
    // call Cleanup on them.
    return std::make_shared<EventSettings>(EventSettingsParameters{id, data, saved, world.events, world.timerService});
}

// A later registration under the same event content id replaces the earlier one. Settings with an
// empty id are logged and skipped.
TEST_F(EventContentServiceTest, RegistrationKeysByEventContentIdAndNeverThrows) {
    ASSERT_TRUE(scene.Start());
    std::shared_ptr<IEventSettings> halloween = scene.Settings();
    ASSERT_EQ(scene.service->GetEventSettings("ev_halloween"), halloween);

    auto later = MakeSettings(world, "halloween_rerun", "ev_halloween");
    auto winter = MakeSettings(world, "winter", "ev_winter");
    auto nameless = MakeSettings(world, "nameless", "");
    world.log->entries.clear();
    // The nameless settings stand in the middle, so winter being registered proves that the loop
    // goes on after a bad entry.
    scene.service->RegisterEventSettings(std::vector<std::shared_ptr<IEventSettings>>{later, nameless, winter});
    EXPECT_EQ(scene.service->GetEventSettings("ev_halloween"), later);
    EXPECT_EQ(scene.service->GetAllEventSettings(), (std::vector<std::shared_ptr<IEventSettings>>{later, winter}));
    EXPECT_EQ(world.log->entries,
              (std::vector<std::string>{"DataException: Missing required field eventContentId in EventSettings nameless"}));

    world.log->entries.clear();
    // The lookup itself throws and logs nothing. The two claim calls below catch the same
    // exception and log it, which is why exactly two entries are expected.
    try {
        scene.service->GetEventSettings("ev_spring");
        ADD_FAILURE() << "an unknown id answers settings";
    } catch (const DataNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "Could not find EventSettings for ev_spring");
    }
    EXPECT_FALSE(scene.service->CanClaimRewards("ev_spring"));
    scene.service->ClaimRewards("ev_spring");
    EXPECT_EQ(world.log->entries, (std::vector<std::string>{
                                      "DataNotFoundException: Could not find EventSettings for ev_spring",
                                      "DataNotFoundException: Could not find EventSettings for ev_spring"}));
    // These three were made by hand, so the test cleans them up itself while the world still
    // exists.
    later->Cleanup(world.entityCache);
    winter->Cleanup(world.entityCache);
    nameless->Cleanup(world.entityCache);
}

// The service passes its current content to the settings, here "ev_halloween", and the settings
// refuse it. Asked directly with "mg01", the same settings agree.
TEST_F(EventContentServiceTest, ClaimsAreAnsweredForTheCurrentContent) {
    ASSERT_TRUE(scene.Start());
    scene.Change("gold", 100);
    std::shared_ptr<IEventSettings> settings = scene.Settings();
    settings->StartEvent(T0 - 1000);
    // The event ends at the very millisecond m1 was completed, which still counts as in time.
    settings->EndEvent(T0);
    // Claimed in "mg01", not in the event content itself.
    EXPECT_FALSE(scene.service->CanClaimRewards("ev_halloween"));
    EXPECT_TRUE(settings->CanClaimRewards("mg01"));
}

} // namespace
