// The game's choreographer on the three-nest test stage: the day start's flights in the order
// and at the times the named countdowns give, the flight queue, swipe scrolling and its input
// gates, and the end-game message.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/Rigidbody2D.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfigBase.h"
#include "kernel/LaunchTuningParams.h"
#include "tests/stage/StageWorldSupport.h"

namespace {

using namespace StageWorld;
using Cindervale::DragonInstance;
using Cindervale::PendingDragonChoreography;

class Choreography : public World {
protected:
    // Fast flights, so an egg's drop from far above takes a fraction of a second.
    void FastFlights() {
        auto config = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::ConfigService>(true);
        ASSERT_TRUE(config && config->GameplayConfig);
        auto tuned = std::make_shared<Brasswick::Core::GameplayConfig>(*config->GameplayConfig);
        tuned->FlightTuningParams.clear();
        for (const auto& tuning : config->GameplayConfig->FlightTuningParams) {
            auto fast = std::make_shared<Cindervale::LaunchTuningParams>(*tuning);
            fast->BaseSpeed = 4000.0f;
            tuned->FlightTuningParams.push_back(fast);
        }
        config->GameplayConfig = tuned;
    }
    bool Pending(const DragonInstance* dragon) const {
        const auto& queue = Choreographer()->PendingDragonChoreos();
        return std::any_of(queue.begin(), queue.end(),
                           [&](const PendingDragonChoreography& r) { return r.DragonInstance.Get() == dragon; });
    }
    // Queued, or already sent (flying or landed).
    bool Started(const DragonInstance* dragon) const {
        return Pending(dragon) || dragon->IsOnPedestal || (dragon->Launcher() && dragon->Launcher()->LaunchActive);
    }
    Engine::Transform* CameraTarget() const { return Choreographer()->CameraTargetObject->transform(); }
    Engine::Rigidbody2D* TargetBody() const {
        return Choreographer()->CameraTargetObject->gameObject()->GetComponent<Engine::Rigidbody2D>();
    }
    // The camera target stopped where it is.
    void Hold() { Choreographer()->CameraTargetObject->WarpToPosition(CameraTarget()->position()); }
    // A drag on the screen from `fromY` to `toY` pixels (x in the middle), released at the end.
    void Drag(float fromY, float toY, int frames = 10) {
        Engine::UiInput::Drag({270.0f, fromY}, {270.0f, toY}, frames);
        Step(frames + 3);
    }
};

TEST_F(Choreography, TheDayStartFliesThePrimaryThenEachEggWhenTheLastOnesLandingDelayEndedThenPans) {
    EnterStage();
    FastFlights();
    // Every nest bought without its purchase sequence; the primary hatched, the other two eggs
    // hatchable (three of their own cards each).
    SetAmount("coins", 1000);
    for (size_t i = 0; i < 3; ++i) Generator(i)->Buy();
    database->DragonDataFromId(kDragons[0])->IsPrimaryDragon = true;
    for (const char* card : {"mg01_card_character01", "mg01_card_character02", "mg01_card_character03"})
        SetAmount(card, 3);
    Card("mg01_card_character01")->Upgrade();
    ASSERT_EQ(Card("mg01_card_character01")->level(), 1);
    DragonInstance* primary = DragonOf(0);
    DragonInstance* middleEgg = DragonOf(1);
    DragonInstance* topEgg = DragonOf(2);
    ASSERT_EQ(Level()->GetPrimaryDragon(), primary);
    ASSERT_EQ(Level()->GetNewEggs().size(), 2u);
    Step();

    bool introDone = false;
    const size_t writesBefore = store->Writes().size();
    Level()->BeginDay([&] { introDone = true; });
    ASSERT_EQ(Choreographer()->PendingDragonChoreos().size(), 1u);
    EXPECT_EQ(Choreographer()->PendingDragonChoreos()[0].DragonInstance.Get(), primary);
    EXPECT_FALSE(Choreographer()->PendingDragonChoreos()[0].OverrideCamera);

    // Frame by frame: when each egg is queued, and when the countdowns of the landings exist.
    const std::string topDelay = std::string("Dragon Landing Input Delay ") + topEgg->gameObject()->name();
    std::optional<int> topQueued, middleQueued, topDelayFrom, topDelayTo, panFrom, doneAt;
    std::optional<size_t> writesAtPan;
    float panSeconds = -1.0f;
    for (int frame = 1; frame < 1500 && !introDone; ++frame) {
        Step();
        if (!topQueued && Started(topEgg)) topQueued = frame;
        if (!middleQueued && Started(middleEgg)) middleQueued = frame;
        const bool topCounting = Engine::GameObject::Find(topDelay) != nullptr;
        if (topCounting && !topDelayFrom) topDelayFrom = frame;
        if (!topCounting && topDelayFrom && !topDelayTo) topDelayTo = frame;
        Engine::GameObject* pan = Engine::GameObject::Find(Cindervale::StageInstance::DayStartPanTimerName);
        if (pan != nullptr && !panFrom) {
            panFrom = frame;
            writesAtPan = store->Writes().size();
            panSeconds = pan->GetComponent<Brasswick::UI::CountDownTimer>()->Duration;
        }
        if (introDone) doneAt = frame;
    }
    ASSERT_TRUE(introDone);
    ASSERT_TRUE(doneAt.has_value());
    ASSERT_TRUE(topQueued && middleQueued && topDelayFrom && topDelayTo && panFrom);
    // The primary lands (its entrance, 1.75 s), then the top egg flies first.
    EXPECT_NEAR(*topQueued * kFrameMs / 1000.0, 1.75, 0.1);
    // The middle egg waits for the 3 s landing delay of the top one.
    EXPECT_LT(*topQueued, *topDelayFrom);
    EXPECT_NEAR((*topDelayTo - *topDelayFrom) * kFrameMs / 1000.0, 3.0, 0.1);
    EXPECT_GE(*middleQueued, *topDelayTo - 1);
    EXPECT_LE(*middleQueued, *topDelayTo + 1);
    // The last egg's delay ends in the save and the pan; the callback when the pan's countdown ends.
    EXPECT_GT(*panFrom, *middleQueued);
    ASSERT_TRUE(writesAtPan.has_value());
    EXPECT_GT(*writesAtPan, writesBefore) << "the user record is saved before the pan";
    EXPECT_GT(panSeconds, 0.0f) << "the pan down to the bottom nest takes its travel time";
    EXPECT_NEAR((*doneAt - *panFrom) * kFrameMs / 1000.0, panSeconds, 0.1);
    EXPECT_TRUE(Level()->EggsStillToDisplay().empty());
    EXPECT_TRUE(topEgg->IsOnPedestal);
    EXPECT_TRUE(middleEgg->IsOnPedestal);
}

TEST_F(Choreography, ReadyRequestsStartTogetherTheOlderLastAndAnInactiveNestsRequestWaits) {
    EnterStage();
    SetAmount("coins", 1000);
    for (size_t i = 0; i < 3; ++i) Generator(i)->Buy();
    Step();
    DragonInstance* older = DragonOf(0);
    DragonInstance* newer = DragonOf(1);
    DragonInstance* waiting = DragonOf(2);
    Nest(2)->gameObject()->SetActive(false);
    for (DragonInstance* dragon : {older, newer, waiting}) {
        PendingDragonChoreography request;
        request.DragonInstance = Engine::Ref<DragonInstance>(dragon);
        Choreographer()->QueuePendingDragonChoreo(std::move(request));
    }
    Step();
    // Both flights began in one frame; the camera follows the older request's pedestal, sent last.
    EXPECT_FALSE(Pending(older));
    EXPECT_FALSE(Pending(newer));
    EXPECT_GT(older->transform()->position().y, older->PedestalParent->transform()->position().y + 1.0f);
    EXPECT_GT(newer->transform()->position().y, newer->PedestalParent->transform()->position().y + 1.0f);
    EXPECT_EQ(Choreographer()->CindervaleGameplayCamera->MoveTargetObject.Get(), older->PedestalParent->transform());
    Step(20);
    EXPECT_TRUE(Pending(waiting)) << "the inactive nest's request stays queued";
    Nest(2)->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(Pending(waiting));
}

TEST_F(Choreography, ADragonWithoutPedestalIsLoggedAndBothCallbacksRun) {
    EnterStage();
    DragonInstance* dragon = DragonOf(0);
    dragon->PedestalParent = nullptr;
    std::vector<std::string> calls;
    PendingDragonChoreography request;
    request.DragonInstance = Engine::Ref<DragonInstance>(dragon);
    request.OnLanded = [&](DragonInstance&) { calls.push_back("landed"); };
    request.OnLandingChoreoComplete = [&](DragonInstance&) { calls.push_back("complete"); };
    Choreographer()->QueuePendingDragonChoreo(std::move(request));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"landed", "complete"}));
    EXPECT_EQ(log.Count("Unable to find pedestal for hatching dragon " + dragon->gameObject()->name()), 1u);
}

// A dragon asked for twice in one frame (a slot change and its day-start flight) flies once, and
// both askers hear of its landing: a second flight would replace the first's callbacks.
TEST_F(Choreography, TwoRequestsForOneDragonFlyOnceAndBothHearOfTheLanding) {
    EnterStage();
    FastFlights();
    SetAmount("coins", 1000);
    Generator(1)->Buy();
    Step();
    DragonInstance* egg = DragonOf(1);
    ASSERT_TRUE(egg->IsEgg());
    std::vector<std::string> calls;
    for (const std::string asker : {"slot", "day start"}) {
        PendingDragonChoreography request;
        request.DragonInstance = Engine::Ref<DragonInstance>(egg);
        request.OnLanded = [&calls, asker](DragonInstance&) { calls.push_back(asker + " landed"); };
        request.OnLandingChoreoComplete = [&calls, asker](DragonInstance&) { calls.push_back(asker + " complete"); };
        Choreographer()->QueuePendingDragonChoreo(std::move(request));
    }
    for (int frame = 0; frame < 600 && calls.size() < 4; ++frame) Step();
    // The newer request is sent first, so its callbacks come first.
    EXPECT_EQ(calls, (std::vector<std::string>{"day start landed", "slot landed", "day start complete", "slot complete"}));
    EXPECT_TRUE(egg->IsOnPedestal);
}

TEST_F(Choreography, ASwipeMovesNothingDuringADialogOrAFocusMoveWhichWaitsInRealTime) {
    EnterStage();
    SettleCamera();
    const float start = CameraTarget()->position().y;
    Drag(700, 300);
    ASSERT_GT(CameraTarget()->position().y, start + 0.1f) << "a swipe down raises the target";
    SettleCamera();
    Hold();

    // A dialog open: nothing moves.
    const float beforeDialog = CameraTarget()->position().y;
    ui->ShowOverlay("OverlayOk");
    Step();
    ASSERT_TRUE(ui->AnyActiveOverlays());
    Drag(700, 300);
    EXPECT_FLOAT_EQ(CameraTarget()->position().y, beforeDialog);
    ui->DismissActiveOverlays();
    Step(3);
    ASSERT_FALSE(ui->AnyActiveOverlays());

    // A focus move waits its travel time in real time, also with the game stopped.
    Choreographer()->FocusOnTransform(Nest(2)->transform(), false, false, false, true);
    const float travel = Choreographer()->GetTimeToMoveTarget();
    ASSERT_GT(travel, 1.0f);
    Choreographer()->SetTimeScale(0.0f, 0.0f);
    Hold();
    const float focused = CameraTarget()->position().y;
    Drag(700, 300);
    EXPECT_FLOAT_EQ(CameraTarget()->position().y, focused);
    const int travelFrames = static_cast<int>(std::ceil(travel * 1000.0f / kFrameMs));
    Step(travelFrames - 16);
    EXPECT_TRUE(Choreographer()->CameraMovingToTransform());
    Step(4);
    EXPECT_FALSE(Choreographer()->CameraMovingToTransform());
    Choreographer()->SetTimeScale(1.0f, 0.0f);
}

TEST_F(Choreography, ADragStopsAtTheStageTopStillAndTheReleaseNeverOutrunsTheCameraLimit) {
    EnterStage();
    SettleCamera();
    const float top = Level()->StageTopUpperBound->position().y;
    auto* target = Choreographer()->CameraTargetObject.Get();
    const float z = CameraTarget()->position().z;
    target->WarpToPosition({0.0f, top - 0.3f, z});
    Engine::UiInput::Drag({200.0f, 900.0f}, {200.0f, 60.0f}, 20);
    for (int i = 0; i < 16; ++i) Step();
    EXPECT_FLOAT_EQ(CameraTarget()->position().y, top) << "held at the bound while the finger moves";
    EXPECT_FLOAT_EQ(TargetBody()->velocity().y, 0.0f);
    Step(12);
    EXPECT_FLOAT_EQ(CameraTarget()->position().y, top) << "and after the release";
    EXPECT_FLOAT_EQ(TargetBody()->velocity().y, 0.0f);

    // A camera sped up by a shot: the release gives the target at most the camera's limit.
    const float limit = Brasswick::Core::GameplayTuning::ConfigBase().CameraMaxMoveSpeed;
    Choreographer()->CindervaleGameplayCamera->SetMoveSpeed(40.0f);
    target->WarpToPosition({0.0f, -3.5f, z});
    Step(3);
    target->WarpToPosition({0.0f, 12.0f, z});
    Engine::UiInput::Drag({200.0f, 500.0f}, {200.0f, 380.0f}, 3);
    float fastest = 0.0f, cameraAtRelease = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Step();
        const float speed = std::fabs(TargetBody()->velocity().y);
        if (speed > fastest) {
            fastest = speed;
            cameraAtRelease = std::fabs(Choreographer()->CindervaleGameplayCamera->CurrentVelocity.y);
        }
    }
    EXPECT_GT(fastest, 0.0f) << "the release pushes the target";
    EXPECT_LE(fastest, limit + 1e-4f);
    EXPECT_GT(cameraAtRelease, limit) << "the camera itself was faster";
}

TEST_F(Choreography, EndGameStartIsBroadcastOncePerUserEvenAcrossARestart) {
    EnterStage();
    int starts = 0;
    Brasswick::Core::Messenger::AddListener<>("EndGameStart", [&starts]() { ++starts; });
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
    EXPECT_EQ(starts, 0) << "not on an end-game stage";

    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(main->content());
    ASSERT_NE(content, nullptr);
    content->cindervaleContentSavedData()->SetCurrentEndGameStageId("day1");
    ASSERT_TRUE(content->OnEndGameStage());
    const size_t writes = store->Writes().size();
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(users->UserData->HasReachedEndGame);
    EXPECT_GT(store->Writes().size(), writes) << "the mark is saved";

    // A restart: a new choreographer on the same user record says nothing again.
    Engine::Object::DestroyImmediate(gameplay->Choreographer->gameObject());
    Engine::GameObject* again = Engine::Template::Instantiate(Brasswick::Core::GameplayService::ChoreographerTemplatePath);
    auto* second = again->GetComponent<Cindervale::CindervaleChoreographer>();
    ASSERT_NE(second, nullptr);
    second->Initialize();
    Brasswick::Core::Messenger::Broadcast(Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
    EXPECT_EQ(starts, 1);
}

TEST_F(Choreography, ANewlyObtainedDragonFliesOnlyInTheMainStageWithOneHandlerAfterARespawn) {
    obtainedAtStart = {kDragons[0]};
    EnterStage();
    // The stage entered a second time: the bus still calls the choreographer once.
    Engine::Task<void> again = gameplay->EnterGameplay();
    Finish(again);
    Step();
    ASSERT_NE(Level(), nullptr);
    ASSERT_TRUE(Choreographer()->PendingDragonChoreos().empty());

    gameplay->SetState(Cindervale::CindervaleGameplayService::eCindervaleGameplayState::Ascension);
    SetAmount("mg01_card_character03", 1);
    EXPECT_TRUE(Choreographer()->PendingDragonChoreos().empty()) << "not during the ascension";

    gameplay->SetState(Cindervale::CindervaleGameplayService::eCindervaleGameplayState::MainStage);
    SetAmount("mg01_card_character02", 1);
    ASSERT_EQ(Choreographer()->PendingDragonChoreos().size(), 1u);
    EXPECT_EQ(Choreographer()->PendingDragonChoreos()[0].DragonInstance.Get(), DragonOf(1));
}

TEST_F(Choreography, TheSkyPanWithoutGreenDragonsRestsOnTheMainAreaTop) {
    EnterStage();
    ASSERT_NE(Level()->AscensionAttraction(), nullptr);
    ASSERT_TRUE(Level()->AscensionAttraction()->Dragons().empty());
    Choreographer()->PanCameraToSky();
    auto* camera = Choreographer()->CindervaleGameplayCamera.Get();
    EXPECT_EQ(camera->DefaultTargetObject.Get(), Level()->MainAreaUpperBound.Get());
    EXPECT_NEAR(camera->transform()->position().y, Level()->MainAreaUpperBound->position().y, 1e-3f);
    Choreographer()->ActivateNighttime();
    EXPECT_TRUE(Level()->AscensionAttraction()->NightTimeObject->activeSelf());
}

} // namespace
