// The first day's cut-scenes on the shipped data: the game boots from the splash scene on the
// backend simulator and the packed archives; the content's load has the cut-scene service read
// the content's containers; then, as the stage's gameplay load does it, the service takes the
// stage and hears that it loaded. The
// narrator's intro plays line by line on the player's taps, once; the first goal's claim plays
// its two lines; the debug overlay's skip ends a cut-scene half-way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/AssetBundleLoader.h"
#include "assets/AssetBundleService.h"
#include "assets/RigsService.h"
#include "cutscenes/NISService.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"
#include "economy/ICurrencyManager.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/RollingTextFade.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "progression/IGoal.h"
#include "stage/AttractionInstance.h"
#include "stage/AttractionListViewItem.h"
#include "stage/DoorOfDoomInstance.h"
#include "stage/StageInstance.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/game/ShippedGame.h"
#include "ui/hud/CindervaleUIService.h"

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
namespace UI = Brasswick::UI;
using Cindervale::FTUEType;
using State = GameplayService::eGameplayState;

const char* const kIntroLines[] = {
    "Welcome to Cindervale, keeper! These nests have waited a long time for you.",
    "Dragons hatch from eggs, and every nest they guard brings in gold.",
    "Tap a nest to collect what it has made, then spend it to grow the nest.",
    "Your goals are at the top. Finish them to wake the dragons of the day!",
};

class FirstDay : public TestSupport::ShippedGameTest {
protected:
    FirstDay() : ShippedGameTest("firstday", true) {}

    // Boots to the first day's stage.
    void BootAndLoadTheStage() {
        MainGameInstaller* installer = BootToEnd();
        ASSERT_NE(installer, nullptr);
        ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
        nis = DiContainer::Resolve<Cindervale::NISService>(false).get();
        ticwork = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        gameplay = DiContainer::Resolve<GameplayService>(false).get();
        ui = DiContainer::Resolve<UI::CindervaleUIService>(false).get();
        users = DiContainer::Resolve<Cindervale::CindervaleUserService>(false);
        ASSERT_NE(nis, nullptr);
        ASSERT_NE(ticwork, nullptr);
        ASSERT_NE(gameplay, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(users && users->UserData);
        // The content's load read the cut-scene containers.
        EXPECT_EQ(nis->stageActivators().count("mg01_stage001"), 1u) << "built by the content's load";
        // The day cycle hands the loaded stage to the cut-scene service, whose intro then begins.
        auto content = ticwork->ResolveFromTicwork<Ticwork::IContent>();
        ASSERT_TRUE(content && content->currentStage());
        stage = content->currentStage();
        for (int frame = 0; frame < 300 && Bubble() == nullptr; ++frame) runtime.Step(33);
    }
    // The stage loaded again, as the day cycle reports it.
    void LoadStage() {
        auto content = ticwork->ResolveFromTicwork<Ticwork::IContent>();
        ASSERT_TRUE(content && content->currentStage());
        stage = content->currentStage();
        nis->SetStage(stage);
        Messenger::Broadcast(MessageConstants::eMessageConstant::StageInitializedAndLoaded);
    }

    UI::SpeechBubbleOverlay* Bubble() const {
        return dynamic_cast<UI::SpeechBubbleOverlay*>(ui->GetOverlay(UI::UIService::eBaseOverlayTypes::OverlayFTUESpeechBubble));
    }
    // The narrator's line as it shows now.
    NIS::NISActorView::TextPair* Line() const {
        Objects::NISActorInstanceBase* narrator = nis->GetNamedActor("narrator");
        NIS::NISActorView* view = narrator != nullptr ? narrator->UIInstance.Get() : nullptr;
        return view != nullptr && !view->TextPairs.empty() ? &view->TextPairs.front() : nullptr;
    }
    std::string LineText() const {
        NIS::NISActorView::TextPair* line = Line();
        return line != nullptr && line->Text ? line->Text->text() : std::string();
    }
    bool Rolling() const {
        NIS::NISActorView::TextPair* line = Line();
        auto* fade = line != nullptr ? dynamic_cast<Rendering::RollingTextFade*>(line->TextFade.Get()) : nullptr;
        return fade != nullptr && !fade->FadeComplete;
    }
    // A tap on the bubble, then two frames.
    void Tap() {
        UI::SpeechBubbleOverlay* bubble = Bubble();
        ASSERT_NE(bubble, nullptr);
        ASSERT_TRUE(bubble->BubbleButton);
        EXPECT_TRUE(bubble->BubbleButton->Press());
        Frames(2);
    }
    // Taps through a line: the first tap shows it whole, the second moves on.
    void TapThrough(const std::string& text) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LineText(), text);
        EXPECT_TRUE(Rolling()) << "the line rolls in letter by letter";
        Tap();
        EXPECT_EQ(LineText(), text);
        EXPECT_FALSE(Rolling());
        Tap();
    }

    Cindervale::NISService* nis = nullptr;
    Cindervale::TicworkService* ticwork = nullptr;
    GameplayService* gameplay = nullptr;
    UI::CindervaleUIService* ui = nullptr;
    std::shared_ptr<Cindervale::CindervaleUserService> users;
    std::shared_ptr<Ticwork::IStage> stage;

    // The intro's end sets the day's stage: it is loaded and its day start played.
    void WaitForTheDaysStage() {
        Frames(3);
        for (int i = 0; i < 1800 && (gameplay->GameplayState() != State::Active || ui->CheckOverlay("OverlayDisableUIInput") ||
                                     ui->ActivelyEnabledObjects == UI::UIObjectType::Nothing);
             ++i)
            Frames(1);
    }
};

TEST_F(FirstDay, TheIntroPlaysLineByLineOnTapsOnceAndTheFirstClaimTellsTheRest) {
    BootAndLoadTheStage();
    Frames(3);
    EXPECT_EQ(gameplay->GameplayState(), State::NIS);
    ASSERT_NE(Bubble(), nullptr) << "the narrator speaks";
    EXPECT_EQ(users->UserData->ActiveFTUEStep, FTUEType::eType::DayOneIntro);
    for (const char* line : kIntroLines) TapThrough(line);
    WaitForTheDaysStage();
    EXPECT_EQ(gameplay->GameplayState(), State::Active);
    EXPECT_EQ(users->UserData->CompletedFTUESteps, std::vector<FTUEType::eType>{FTUEType::eType::DayOneIntro});
    EXPECT_EQ(users->UserData->ActiveFTUEStep, FTUEType::eType::None);
    EXPECT_EQ(nis->GetNamedActor("narrator"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("narrator"), nullptr) << "the actor is gone";
    EXPECT_EQ(Bubble(), nullptr);
    EXPECT_FALSE(ui->CheckOverlay("OverlayDisableUIInput"));

    // The stage's next load: the intro's step is done, so it is not played again.
    LoadStage();
    Frames(3);
    EXPECT_FALSE(nis->IsActive());
    EXPECT_EQ(Bubble(), nullptr);

    // The first goal, collected and claimed: the narrator comes back for two lines.
    auto currencies = ticwork->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(currencies, nullptr);
    currencies->AddCurrencyAmount("mg01_currency_game", 10);
    std::shared_ptr<Ticwork::IGoal> first = stage->GetGoal("coins_a");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->canClaim());
    stage->ClaimGoal(first);
    Frames(3);
    EXPECT_EQ(gameplay->GameplayState(), State::NIS);
    TapThrough("Your first goal is done! Claiming goals brings rewards.");
    TapThrough("Finish the day's goals and the dragons will carry you into tomorrow.");
    Frames(3);
    EXPECT_EQ(gameplay->GameplayState(), State::Active);
    EXPECT_FALSE(nis->IsActive());
    // Both played; only the day's end (the minigame's graph, on every day) still waits.
    ASSERT_EQ(nis->trackedActivators().size(), 1u);
    EXPECT_EQ(nis->trackedActivators().front()->Activator->Name, "AscensionMinigame");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "FSM:"), 0);
}

// The intro's end starts the day as every later day starts: the rigs are let go and read
// again before the day's level replaces the intro's. The intro's level stays on screen until
// then, its nests without panels, and no frame of the hand-over takes a tap on it; the day's
// stage gives every nest its panel and the door its rig.
TEST_F(FirstDay, TheIntrosEndReadsTheRigsAgainAndNoFrameTakesATapUntilEachNestHasItsPanel) {
    BootAndLoadTheStage();
    Frames(3);
    auto archives = DiContainer::Resolve<AssetBundles::AssetBundleService>(false);
    auto* loader = archives ? dynamic_cast<AssetBundles::AssetBundleLoader*>(archives->Loader()) : nullptr;
    ASSERT_NE(loader, nullptr);
    auto rigReads = [&] {
        const std::vector<std::string>& opened = loader->OpenedArchives();
        return std::count(opened.begin(), opened.end(), RigsService::kRigsBundleName);
    };
    EXPECT_EQ(rigReads(), 1) << "read for the intro";
    auto stage = [&] {
        return dynamic_cast<Cindervale::StageInstance*>(gameplay->Choreographer ? gameplay->Choreographer->ActiveLevel.Get() : nullptr);
    };
    // The regular nests of the level on screen that have no panel.
    auto nestsWithoutPanels = [&] {
        int missing = 0;
        if (Cindervale::StageInstance* level = stage())
            for (const auto& nest : level->Attractions())
                if (nest && nest->AttractionType() == Cindervale::AttractionData::eAttractionType::Regular && !nest->UIInstance)
                    ++missing;
        return missing;
    };
    ASSERT_NE(stage(), nullptr);
    EXPECT_GT(nestsWithoutPanels(), 0) << "the intro's nests show no panels";
    const Cindervale::StageInstance* intro = stage();

    for (const char* line : kIntroLines) TapThrough(line);
    int frames = 0;
    for (; frames < 1800 && (stage() == intro || gameplay->GameplayState() != State::Active || ui->CheckOverlay("OverlayDisableUIInput"));
         ++frames) {
        const bool takesTaps = gameplay->GameplayState() == State::Active && !ui->CheckOverlay("OverlayDisableUIInput");
        EXPECT_FALSE(takesTaps && nestsWithoutPanels() > 0) << "frame " << frames << " of the hand-over takes taps on nests without panels";
        Frames(1);
    }
    ASSERT_LT(frames, 1800) << "the day's stage never took over";
    EXPECT_EQ(rigReads(), 2) << "let go and read again for the day";
    Cindervale::StageInstance* day = stage();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(nestsWithoutPanels(), 0);
    int shown = 0;
    for (const auto& nest : day->Attractions())
        if (nest && nest->AttractionType() == Cindervale::AttractionData::eAttractionType::Regular) {
            ASSERT_TRUE(nest->UIInstance);
            EXPECT_TRUE(nest->UIInstance->gameObject()->activeInHierarchy()) << nest->gameObject()->name() << "'s panel is drawn";
            ++shown;
        }
    EXPECT_GT(shown, 0);
    auto* door = Engine::GameObject::FindObjectOfType<Cindervale::DoorOfDoomInstance>();
    ASSERT_NE(door, nullptr);
    EXPECT_NE(door->Skeleton(), nullptr) << "the door's rig came from the archive read again";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(FirstDay, SkippingMidBubbleEndsTheIntroLeavesNoBubbleAndShowsTheHud) {
    BootAndLoadTheStage();
    Frames(3);
    ui->CheckEnableUIObjects(UI::UIObjectType::None);
    Tap();
    ASSERT_NE(Bubble(), nullptr);
    auto* debug = ui->ShowOverlay(UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
    ASSERT_NE(debug, nullptr);
    Engine::Button* skip = debug->transform()->Find("Skip")->GetComponent<Engine::Button>();
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->Press());
    EXPECT_EQ(ui->ActivelyEnabledObjects, UI::UIObjectType::All) << "the skip itself gives the whole HUD back";
    WaitForTheDaysStage();
    EXPECT_EQ(gameplay->GameplayState(), State::Active);
    EXPECT_FALSE(nis->IsActive());
    EXPECT_EQ(Bubble(), nullptr) << "no bubble is left open";
    EXPECT_EQ(nis->GetNamedActor("narrator"), nullptr);
    // The day's stage hands over the HUD its first goal unlocks.
    EXPECT_NE(ui->ActivelyEnabledObjects, UI::UIObjectType::Nothing) << "the day's HUD shows";
    EXPECT_EQ(users->UserData->CompletedFTUESteps, std::vector<FTUEType::eType>{FTUEType::eType::DayOneIntro})
        << "a skipped intro counts as seen";
    EXPECT_FALSE(nis->SkipActiveNIS);
}

} // namespace
