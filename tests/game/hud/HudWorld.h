#pragma once
// A running game for the HUD tests: the kernel container with the bridge, the game's UI
// service (on the shipped root canvas, with plain "Gameplay" and "Store" screens), a sound
// service that records what it plays, and the framework started on a content database
// (by default the sample "mg01_content"), the frame loop stepped. SetUpStage does what the
// day's stage set-up does for the HUD: the UI service's stage, both bars initialised with
// the content, the stage screen shown.
//
// RewardsOnClaim stands in for the feature that opens the rewards dialog when a goal is
// claimed: it shows "OverlayRewards" with the claimed goal and what the claim paid.
#include "ui/core/NavigationService.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/GoalList.h"
#include "ui/hud/NavigationBars.h"

#include "tests/ui/UiTestSupport.h"
#include "tests/kernel/KernelServicesTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brasswick::Core {
class DiContainer;
class InMemoryAssetBundleService;
class InMemoryUserDataStore;
} // namespace Brasswick::Core
namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleMain;
class CindervaleUserService;
class TicworkService;
} // namespace Cindervale
namespace Ticwork {
class ClaimGoalPlayerEvent;
class IContent;
class ICurrencyManager;
class IDependencyContainer;
class IEventManager;
class IGoal;
class Stage;
namespace Cindervale {
class CindervaleAudioService;
class CindervaleContent;
} // namespace Cindervale
} // namespace Ticwork

namespace HudWorld {

// The sample content database ("database" of data/Archives/mg01_content/ContentDatabase.json),
// changed by `edit` (a JSON text in, a JSON text out) when given.
std::string SampleContentDatabase(const std::function<std::string(std::string)>& edit = {});

// The game's UI service with the plain screens registered by name.
class WorldUIService : public Engine::ComponentImpl<WorldUIService, Brasswick::UI::CindervaleUIService> {
protected:
    void AddToDictionary(Brasswick::UI::ViewBase* newView) override;
};
ENGINE_CLASS(WorldUIService, Brasswick::UI::CindervaleUIService);

class RewardsOnClaim {
public:
    RewardsOnClaim(Brasswick::UI::CindervaleUIService* ui, std::shared_ptr<Ticwork::IEventManager> events,
                   std::shared_ptr<Ticwork::ICurrencyManager> currencies);
    ~RewardsOnClaim();
    int opened = 0;

private:
    void OnClaim(Ticwork::ClaimGoalPlayerEvent& claim);
    Engine::Ref<Brasswick::UI::CindervaleUIService> _ui;
    std::shared_ptr<Ticwork::IEventManager> _events;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencies;
};

class World : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the framework on the content database text; false (with a test failure) when
    // the start-up does not finish.
    bool Boot(const std::string& contentDatabase = SampleContentDatabase());
    // The HUD's part of a stage set-up, then the stage screen.
    void SetUpStage();
    void Show(const std::string& view);
    // The shipped English texts (data/Localization), for tests that read what the screens say.
    void UseShippedEnglish();
    void Frames(int frames, int64_t ms = 16) { runtime.Frames(frames, ms); }

    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> Content() const;
    std::shared_ptr<Ticwork::Stage> CurrentStage() const;
    std::shared_ptr<Ticwork::IDependencyContainer> Framework() const;
    std::shared_ptr<Ticwork::ICurrencyManager> Currencies() const;
    std::shared_ptr<Ticwork::IEventManager> Events() const;
    // The current stage's active goal of that record id, or null.
    std::shared_ptr<Ticwork::IGoal> ActiveGoal(const std::string& goalId) const;
    void AddCurrency(const std::string& currencyId, double amount);

    Brasswick::UI::CindervaleFreemiumBar* TopBar() const;
    Brasswick::UI::CindervaleNavigationBar* BottomBar() const;
    Brasswick::UI::GoalListView* Goals() const;
    // The goal list's card of that goal, or null.
    Brasswick::UI::GoalListViewItem* Card(const std::string& goalId) const;
    // The record ids of the list's cards, in order.
    std::vector<std::string> CardGoals() const;
    bool IsOpen(const std::string& overlay) const;
    // Times the sound effect was played since the world was made.
    int Played(const std::string& clip) const;

    UiTests::SteppedRuntime runtime;
    KernelServicesTest::LogRecorder log;
    std::filesystem::path root;
    std::filesystem::path saves;
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::Core::InMemoryUserDataStore> store;
    std::shared_ptr<::Cindervale::CindervaleUserService> users;
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> bundles;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> database;
    ::Cindervale::TicworkService* bridge = nullptr;
    ::Cindervale::CindervaleMain* main = nullptr;
    WorldUIService* ui = nullptr;
    Ticwork::Cindervale::CindervaleAudioService* audio = nullptr;
    Brasswick::UI::UICanvas* canvas = nullptr;
    Brasswick::UI::NavigationService nav;
};

} // namespace HudWorld
