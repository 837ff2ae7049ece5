/*
 * Covers two kernel pieces: the choice of a camera by role or by application state, and the
 * component that switches a content size fitter off and on again around frame ends. The camera
 * tests bind a fake canvas and a fake gameplay source to the service, change the state or the
 * sources, and compare the camera pointer that comes back. The refresh tests build an inactive
 * panel, switch it on, and read the fitter's enabled flag between steps of the runtime. Both
 * fixtures own a stepped runtime, so frames pass only when a test asks for them.
 */
#include "kernel/CameraService.h"
#include "kernel/ForceContentRefresh.h"
#include "kernel/GameStateService.h"

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"

#include "KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;
using CameraType = CameraService::eCameraType;
using State = GameStateService::eState;

// Both sources are engine components, as the canvas and the gameplay service are.
struct FakeCanvas : Engine::ComponentImpl<FakeCanvas>, IUICanvasCameras {
    Engine::Camera* ui = nullptr;
    Engine::Camera* UICamera() const override { return ui; }
};

// The gameplayEnabled flag decides which of the two cameras counts as active, which lets a test
// switch between them without touching the service.
struct FakeGameplay : Engine::ComponentImpl<FakeGameplay>, IGameplayCameras {
    Engine::Camera* gameplay = nullptr;
    Engine::Camera* nis = nullptr;
    bool gameplayEnabled = true;
    Engine::Camera* GameplayCamera() const override { return gameplay; }
    Engine::Camera* NISCamera() const override { return nis; }
    Engine::Camera* ActiveCamera() const override { return gameplayEnabled ? gameplay : nis; }
};

class CameraServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = Engine::GameObject::Create("Canvas")->AddComponent<FakeCanvas>();
        gameplay = Engine::GameObject::Create("Gameplay")->AddComponent<FakeGameplay>();
        canvas->ui = MakeCamera("UICamera");
        gameplay->gameplay = MakeCamera("GameplayCamera");
        gameplay->nis = MakeCamera("NISCamera");
        mainCamera = MakeCamera("Main");
        mainCamera->gameObject()->SetTag("MainCamera");
        // The camera interfaces are not engine objects themselves, so each reference takes the
        // component as well as the interface. The component is what lets the reference notice that
        // its object was destroyed.
        service.SetSources(Engine::Ref<IUICanvasCameras>(canvas, *canvas),
                           Engine::Ref<IGameplayCameras>(gameplay, *gameplay), state);
    }
    static Engine::Camera* MakeCamera(const std::string& name) {
        return Engine::GameObject::Create(name)->AddComponent<Engine::Camera>();
    }

    // Declared first, so it is constructed before the members that follow and destroyed after
    // them.
    SteppedRuntime runtime;
    FakeCanvas* canvas = nullptr;
    FakeGameplay* gameplay = nullptr;
    std::shared_ptr<GameStateService> state = std::make_shared<GameStateService>();
    Engine::Camera* mainCamera = nullptr;
    CameraService service;
};

TEST_F(CameraServiceTest, CamerasByRole) {
    EXPECT_EQ(service.GetCamera(CameraType::Gameplay), gameplay->gameplay);
    EXPECT_EQ(service.GetCamera(CameraType::UI), canvas->ui);
    EXPECT_EQ(service.GetCamera(CameraType::NIS), gameplay->nis);
    // The cast makes a value outside the three roles above; it must fall through to null rather
    // than to some default camera.
    EXPECT_EQ(service.GetCamera(static_cast<CameraType>(7)), nullptr);
}

// Boot answers the camera tagged MainCamera, MainMenu the canvas camera, and Gameplay whatever the
// gameplay source calls active. The flag is also true in the first two rows, which shows that the
// state is decided before the gameplay source is asked.
TEST_F(CameraServiceTest, TheActiveCameraFollowsTheAppState) {
    struct Case {
        State state;
        bool gameplayEnabled;
        // A pointer to member, because the table names which field to read and the fixture's
        // object supplies the value. It is null in rows that expect another source.
        Engine::Camera* FakeGameplay::*expectedFromGameplay;
        bool expectUi;
        bool expectMain;
    };
    const Case cases[] = {
        {State::Boot, true, nullptr, false, true},
        {State::MainMenu, true, nullptr, true, false},
        {State::Gameplay, true, &FakeGameplay::gameplay, false, false},
        {State::Gameplay, false, &FakeGameplay::nis, false, false},
    };
    for (const Case& c : cases) {
        state->SetState(c.state);
        gameplay->gameplayEnabled = c.gameplayEnabled;
        // The order of the conditions matters: the member pointer is applied only when neither
        // other flag is set, so a null one is not dereferenced.
        Engine::Camera* expected = c.expectMain ? mainCamera : c.expectUi ? canvas->ui : (*gameplay).*c.expectedFromGameplay;
        EXPECT_EQ(service.GetActiveCamera(), expected) << static_cast<int>(c.state) << " " << c.gameplayEnabled;
    }
}

// The service keeps its references while the objects behind them go away at once, without a frame
// step. The fixture's own raw pointers dangle from then on, so the test must not read through
// them.
TEST_F(CameraServiceTest, ADestroyedSourceReadsAsUnbound) {
    LogRecorder log;
    Engine::Object::DestroyImmediate(canvas->gameObject());
    Engine::Object::DestroyImmediate(gameplay->gameObject());
    EXPECT_EQ(service.GetCamera(CameraType::UI), nullptr);
    EXPECT_EQ(service.GetCamera(CameraType::NIS), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[CameraService] No UI canvas is bound"));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[CameraService] No gameplay service is bound"));
}

// SetSources is not called here. Each lookup has to log the source it lacks, and the third one
// reports the game state service because the state is needed before any camera can be chosen.
TEST(CameraServiceUnboundTest, MissingSourcesAreLoggedAndAnswerNoCamera) {
    LogRecorder log;
    CameraService service;
    EXPECT_EQ(service.GetCamera(CameraType::Gameplay), nullptr);
    EXPECT_EQ(service.GetCamera(CameraType::UI), nullptr);
    EXPECT_EQ(service.GetActiveCamera(), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[CameraService] No gameplay service is bound"));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[CameraService] No UI canvas is bound"));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "[CameraService] No game state service is bound"));
}

// ---- layout refresh ---------------------------------------------------------

class ForceContentRefreshTest : public ::testing::Test {
protected:
    // An inactive panel with a fitter, then the refresher; switching the panel on starts it.
    ForceContentRefresh* MakePanel(int delay, bool withFitter) {
        panel = Engine::GameObject::Create("Panel");
        // Switched off before the components are added, so that the delay set below is in place by
        // the time the refresher starts.
        panel->SetActive(false);
        if (withFitter)
            fitter = panel->AddComponent<Engine::ContentSizeFitter>();
        ForceContentRefresh* refresh = panel->AddComponent<ForceContentRefresh>();
        refresh->FrameDelayAfterEnable = delay;
        return refresh;
    }

    SteppedRuntime runtime;
    Engine::GameObject* panel = nullptr;
    Engine::ContentSizeFitter* fitter = nullptr;
};

// With a delay of 0 the fitter goes off during SetActive itself, before any step, and the first
// frame end switches it back on.
TEST_F(ForceContentRefreshTest, WithoutDelayTheFitterIsOffUntilTheFirstFrameEnd) {
    MakePanel(0, true);
    panel->SetActive(true);
    EXPECT_FALSE(fitter->enabled());
    runtime.Step(16);
    EXPECT_TRUE(fitter->enabled());
}

TEST_F(ForceContentRefreshTest, TheDelayCountsFrameEnds) {
    MakePanel(2, true);
    panel->SetActive(true);
    // Each value is read before its step. With a delay of 2 the fitter stays on while two frame
    // ends pass, is off before frame 2, and is on again after the third frame end.
    const bool expected[] = {true, true, false, true, true};
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(fitter->enabled(), expected[frame]) << "before frame " << frame;
        runtime.Step(16);
    }
}

// The first round is finished before the panel goes off, so the second "off" can only come from
// the new activation.
TEST_F(ForceContentRefreshTest, EverySwitchOnRefreshesAgain) {
    MakePanel(0, true);
    panel->SetActive(true);
    runtime.Step(16);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(fitter->enabled());
    runtime.Step(16);
    EXPECT_TRUE(fitter->enabled());
}

TEST_F(ForceContentRefreshTest, WithoutAFitterNothingHappens) {
    MakePanel(0, false);
    panel->SetActive(true);
    runtime.Step(16);
    runtime.Step(16);
    // Also shows that the refresher does not add a fitter of its own.
    EXPECT_EQ(panel->GetComponent<Engine::ContentSizeFitter>(), nullptr);
}

} // namespace
} // namespace KernelServicesTest
