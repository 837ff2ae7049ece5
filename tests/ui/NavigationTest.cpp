#include "ui/core/NavigationService.h"
#include "ui/core/UIService.h"

#include "UiTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Brasswick::UI;
namespace fs = std::filesystem;

// Views register under their object's name; Gameplay is the root the back key stops at.
class GameplayView : public Engine::ComponentImpl<GameplayView, ViewBase> {
public:
    bool IsRoot() override { return true; }
    bool AddToHistory() override { return false; }
    ENGINE_JSON_FIELDS(GameplayView, ViewBase)
};
ENGINE_COMPONENT(GameplayView);

class TestUIService : public Engine::ComponentImpl<TestUIService, UIService> {
protected:
    void AddToDictionary(ViewBase* newView) override { CheckAddView<ViewBase>(newView->gameObject()->name(), newView); }
};

// Ticks the navigation service inside the frame, as the container does.
class NavigationTicker : public Engine::ComponentImpl<NavigationTicker> {
public:
    NavigationService* nav = nullptr;
    void Update() override {
        if (nav != nullptr) nav->Tick();
    }
};

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("cindervale-ui-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("Prefabs/UI/Views/Gameplay.json", R"({"components": [{"type": "GameplayView"}]})");
        for (const char* name : {"Store", "StoreOffers", "DragonCollection"})
            Write(std::string("Prefabs/UI/Views/") + name + ".json", R"({"components": [{"type": "ViewBase"}]})");
        Write("Prefabs/UI/Overlays/OverlayYesNo.json", R"({"components": [{"type": "YesNoOverlay"}]})");
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        ui = Engine::GameObject::Create("UI")->AddComponent<TestUIService>();
        ui->SetDependencies(nullptr, &nav);
        nav.SetUIService(ui);
        Engine::GameObject::Create("Ticker")->AddComponent<NavigationTicker>()->nav = &nav;
        logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel) {
            log.emplace_back(text);
        });
    }
    void TearDown() override {
        Engine::Log::RemoveListener(logId);
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "Resources" / path).parent_path());
        std::ofstream(root / "Resources" / path) << text;
    }
    // The platform's pump, then the frame: injected input reaches this frame.
    void Frame() {
        Engine::InputEvents::BeginFrame();
        runtime.Step(16);
    }
    void Go(const std::string& view) {
        ui->ActivateView(view);
        Frame();
    }

    UiTests::SteppedRuntime runtime;
    fs::path root;
    NavigationService nav;
    TestUIService* ui = nullptr;
    int logId = 0;
    std::vector<std::string> log;
};

TEST_F(Navigation, PreloadFiltersByNameAndOneNameQueuesOnce) {
    ui->PreLoadViews(std::vector<std::string>{"Store"});
    EXPECT_EQ(ui->ViewNames(), (std::vector<std::string>{"Store", "StoreOffers"}));
    ui->ActivateView("Store");
    ui->ActivateView("Store");
    EXPECT_EQ(nav.QueuedNames(), std::vector<std::string>{"Store"});
    ui->ActivateView("Missing");
    EXPECT_EQ(log.back(), "Unble to navigate to Missing");
}

TEST_F(Navigation, TheBackKeyWalksTheHistoryToTheQuitDialog) {
    ui->PreLoadViews();
    Go("Gameplay");
    Go("Store");
    Go("DragonCollection");
    struct Step {
        const char* active;
        std::vector<std::string> history;
        bool quitDialog;
    };
    const Step steps[] = {
        {"Store", {"Store"}, false},
        {"Gameplay", {}, false},
        {"Gameplay", {}, true},
    };
    for (const Step& step : steps) {
        Engine::UiInput::Back();
        Frame();
        Frame();
        EXPECT_EQ(ui->GetActiveViewName().value_or(""), step.active);
        EXPECT_EQ(nav.History().RequestHistory, step.history);
        EXPECT_EQ(ui->CheckOverlay("OverlayYesNo"), step.quitDialog);
    }
    // Back closes the quit dialog as its no button would.
    Engine::UiInput::Back();
    Frame();
    EXPECT_FALSE(ui->AnyActiveOverlays());
    EXPECT_FALSE(Engine::Runtime::Instance().QuitRequested());

    Engine::UiInput::Back();
    Frame();
    auto* quit = dynamic_cast<YesNoOverlay*>(ui->GetOverlay("OverlayYesNo"));
    ASSERT_NE(quit, nullptr);
    quit->SuccessSelected();
    EXPECT_EQ(log.back(), "Quitting");
    EXPECT_TRUE(Engine::Runtime::Instance().QuitRequested());
}

TEST_F(Navigation, DismissalOrderAndASecondDismissalIsIgnored) {
    std::vector<std::string> order;
    OverlayBase* overlay =
        ui->ShowOverlay("OverlayYesNo", "t", "d", [&](OverlayBase& o) {
            order.push_back(ui->CheckOverlay("OverlayYesNo") ? "caller sees it" : "caller");
            (void)o;
        });
    overlay->OnDeactivationComplete.AddListener([&](ViewBase&) { order.push_back("deactivated"); });
    EXPECT_EQ(ui->ShowOverlay("OverlayYesNo"), overlay) << "an open overlay is returned unchanged";
    OverlayBase* second = ui->ShowOverlay("OverlayYesNo", {}, {}, {}, false, true);
    EXPECT_NE(second, overlay);
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), overlay);
    second->DismissSelected();
    overlay->DismissSelected();
    overlay->DismissSelected();
    EXPECT_EQ(order, (std::vector<std::string>{"deactivated", "caller"}));
    EXPECT_THROW(ui->ShowOverlay("OverlayMissing"), std::exception);
    EXPECT_FALSE(ui->AnyActiveOverlays());
}

TEST_F(Navigation, ResetUnregistersTheDestroyedViews) {
    ui->PreLoadViews();
    EXPECT_EQ(nav.HandlerCount(), 4u);
    ui->Reset();
    Frame();
    EXPECT_EQ(nav.HandlerCount(), 0u);
    EXPECT_FALSE(ui->GetActiveViewName());
    ui->PreLoadViews();
    EXPECT_EQ(nav.HandlerCount(), 4u);
}

} // namespace
