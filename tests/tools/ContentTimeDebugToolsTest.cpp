// The developer panels that move the game through its content and time: the
// stage completed for the ascension (every purchase, upgrade and unit increase
// paid by a grant of exactly its cost, and what cannot progress skipped with a
// warning instead of retried), content switches, time skips that grant the
// projection without moving the clock, promo deals, live-event resets, the
// spell-book season and the camera tuning. The framework's panels run on the
// reference sample; the game's on the store tests' world, the spell-book world
// and the shipped game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/backend/CindervaleBackendClientService.h"
#include "cutscenes/NISService.h"
#include "economy/CurrencyEvents.h"
#include "economy/IBoost.h"
#include "economy/IEconomy.h"
#include "economy/IProjection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/InputField.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "gameplay/GameplayService.h"
#include "gameplay/PhysicsParticle.h"
#include "idle/DependencyContainer.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"
#include "idle/StageEvents.h"
#include "kernel/ConfigService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/GameplayConfig.h"
#include "kernel/GameplayConfigBase.h"
#include "kernel/Messenger.h"
#include "progression/IGoalSavedData.h"
#include "progression/goals/DynamicGoals.h"
#include "stage/AscensionService.h"
#include "stage/CindervaleChoreographer.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoDeal.h"
#include "tests/events/spellbook/SpellBookWorld.h"
#include "tests/store/StoreWorld.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/framework/IdOnlyContent.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "tests/tools/DebugPanelTestSupport.h"
#include "tests/tools/ReferenceSampleSupport.h"
#include "tools/debug/CanvasDebugAscendStageTool.h"
#include "tools/debug/CanvasDebugContentTool.h"
#include "tools/debug/CanvasDebugEventTool.h"
#include "tools/debug/CanvasDebugGameConfigTool.h"
#include "tools/debug/CanvasDebugPromoDealTool.h"
#include "tools/debug/CanvasDebugSpellBookTool.h"
#include "tools/debug/CanvasDebugTimeSkipTool.h"
#include "tools/debug/CindervaleDebugAscendStageTool.h"
#include "tools/debug/DebugOverlay.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace {

namespace fs = std::filesystem;
using DebugPanelTestSupport::Caption;
using DebugPanelTestSupport::Card;
using DebugPanelTestSupport::Control;
using DebugPanelTestSupport::FrameworkLines;
using DebugPanelTestSupport::IndexOf;
using DebugPanelTestSupport::Selected;
using DebugPanelTestSupport::Texts;
using Ticwork::Tools::Common::NumberFormatter;
using Ticwork::Tools::Common::Debug::CanvasDebugAscendStageTool;
using Ticwork::Tools::Common::Debug::CanvasDebugContentTool;
using Ticwork::Tools::Common::Debug::CanvasDebugEventTool;
using Ticwork::Tools::Common::Debug::CanvasDebugGameConfigTool;
using Ticwork::Tools::Common::Debug::CanvasDebugPromoDealTool;
using Ticwork::Tools::Common::Debug::CanvasDebugSpellBookTool;
using Ticwork::Tools::Common::Debug::CanvasDebugTimeSkipTool;
using Ticwork::Cindervale::CindervaleDebugAscendStageTool;
using Ticwork::Cindervale::DebugOverlay;

// The content StartForge switches to. It becomes available once the forge database has been handed
// to the main object, so Switch must come after that.
constexpr const char* FORGE_CONTENT = "forge_content";

// ---- panels as a scene holds them ------------------------------------------------------

class Panels {
public:
    // The fixtures call this first in TearDown, while the containers and services the panels were
    // initialised with still exist.
    void Clear() { _roots.Clear(); }

    // Make is given the root's name and a function that fills in the references a scene file would
    // otherwise hold. The panel comes back wired but not initialised; calling Initialize is left
    // to the test.
    CanvasDebugAscendStageTool* Stage() {
        return _roots.Make<CanvasDebugAscendStageTool>("StagePanel", [](auto& panel, Engine::GameObject* root) {
            panel._button = Control<Engine::Button>(root, "Complete");
        });
    }
    // The dropdown starts without options here; the tests look at what Initialize puts into it.
    CanvasDebugContentTool* Content() {
        return _roots.Make<CanvasDebugContentTool>("ContentPanel", [](auto& panel, Engine::GameObject* root) {
            panel._dropdown = Control<Engine::Dropdown>(root, "Content");
            panel._button = Control<Engine::Button>(root, "Switch");
        });
    }
    CanvasDebugTimeSkipTool* TimeSkip() {
        return _roots.Make<CanvasDebugTimeSkipTool>("TimeSkipPanel", [](auto& panel, Engine::GameObject* root) {
            panel._inputField = Control<Engine::InputField>(root, "Seconds");
            panel._button = Control<Engine::Button>(root, "Skip");
        });
    }
    // The button's caption sits on a hidden object: hidden labels count too.
    CanvasDebugEventTool* Event() {
        return _roots.Make<CanvasDebugEventTool>("EventPanel", [](auto& panel, Engine::GameObject* root) {
            panel._dropdown = Control<Engine::Dropdown>(root, "Event");
            auto* button = Control<Engine::Button>(root, "Reset");
            Control<Engine::Label>(button->gameObject(), "Caption")->gameObject()->SetActive(false);
            panel._button = button;
        });
    }
    CanvasDebugPromoDealTool* Promo() {
        return _roots.Make<CanvasDebugPromoDealTool>("PromoPanel", [](auto& panel, Engine::GameObject* root) {
            panel._dropdown = Control<Engine::Dropdown>(root, "Deal");
            panel._button = Control<Engine::Button>(root, "Activate");
        });
    }
    CanvasDebugSpellBookTool* SpellBook() {
        return _roots.Make<CanvasDebugSpellBookTool>("SpellBookPanel", [](auto& panel, Engine::GameObject* root) {
            panel._buttonResetActive = Control<Engine::Button>(root, "ResetSeason");
            panel._buttonFinishActive = Control<Engine::Button>(root, "FinishSeason");
        });
    }
    // The tuning panel reads its values without waiting for Initialize, so its four fields have to
    // be wired by the function passed here.
    CanvasDebugGameConfigTool* Tuning() {
        return _roots.Make<CanvasDebugGameConfigTool>("TuningPanel", [](auto& panel, Engine::GameObject* root) {
            panel.InputCameraDamping = Control<Engine::InputField>(root, "Damping");
            panel.CameraTargetMass = Control<Engine::InputField>(root, "Mass");
            panel.CameraTargetDrag = Control<Engine::InputField>(root, "Drag");
            panel.InputCameraMinSpeedGameplayBtn = Control<Engine::InputField>(root, "MinSpeed");
            panel.Button = Control<Engine::Button>(root, "Apply");
        });
    }

private:
    DebugPanelTestSupport::PanelRoots _roots;
};

// Every grant and charge of the chosen currencies, as "id+amount@level" with the
// level the watched upgradeable currency had when the change was announced.
class CurrencyChanges {
public:
    CurrencyChanges(std::shared_ptr<Ticwork::IEventManager> bus, std::vector<std::string> ids,
                    std::shared_ptr<Ticwork::IUpgradeableCurrency> watched)
        : _bus(std::move(bus)), _ids(std::move(ids)), _watched(std::move(watched)) {
        // The handler is kept as a member so that the destructor can unsubscribe the same one. It
        // captures this, so the object must not move in memory while it is subscribed.
        _handler = Ticwork::EventHandler<Ticwork::CurrencyChangedEvent>(
            [this](Ticwork::CurrencyChangedEvent& changed) { Record(changed); });
        _bus->Subscribe<Ticwork::CurrencyChangedEvent>(_handler);
    }
    ~CurrencyChanges() { _bus->Unsubscribe<Ticwork::CurrencyChangedEvent>(_handler); }
    // A copy would share a handler that still points at the original, and its destructor would
    // unsubscribe the original as well; hence no copies.
    CurrencyChanges(const CurrencyChanges&) = delete;
    CurrencyChanges& operator=(const CurrencyChanges&) = delete;

    // The grants alone, in order.
    std::vector<std::string> Grants() const {
        // Charges are written with '-', so looking for '+' is enough to pick out grants, as long
        // as no watched id contains a plus sign itself.
        std::vector<std::string> grants;
        for (const std::string& change : changes)
            if (change.find('+') != std::string::npos) grants.push_back(change);
        return grants;
    }
    std::vector<std::string> changes;

private:
    // Runs inside the dispatch, so the level is the one at that moment and not the final one. A
    // grant of 5 ore while the anvil is at level 0 becomes "ore+5@0"; spending it at the same
    // level becomes "ore-5@0".
    void Record(Ticwork::CurrencyChangedEvent& changed) {
        const std::shared_ptr<Ticwork::ICurrency> currency = changed.currency();
        // Changes without a currency, or of a currency that is not in the list, are dropped.
        if (!currency || std::find(_ids.begin(), _ids.end(), currency->staticDataId()) == _ids.end()) return;
        const double difference = changed.difference();
        // The sign comes from the difference and the number from its absolute value, rounded to a
        // whole number so that the strings compare cleanly. Without a watched currency the level
        // reads -1.
        changes.push_back(currency->staticDataId() + (difference >= 0 ? "+" : "-") +
                          std::to_string(static_cast<long long>(std::llround(std::fabs(difference)))) + "@" +
                          std::to_string(_watched ? _watched->level() : -1));
    }
    std::shared_ptr<Ticwork::IEventManager> _bus;
    std::vector<std::string> _ids;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> _watched;
    Ticwork::EventHandler<Ticwork::CurrencyChangedEvent> _handler;
};

// ---- the plain framework's sample -----------------------------------------------------

class PanelsOnTheSample : public ReferenceSampleSupport::ReferenceSampleWorld {
protected:
    // Panels go before the sample, since they were initialised with its container.
    void TearDown() override {
        panels.Clear();
        ReferenceSampleWorld::TearDown();
    }
    std::shared_ptr<Ticwork::IDependencyContainer> Framework() { return main->dependencyContainer(); }
    // The sample with the stage panel's own content beside it, switched to.
    void StartForge() {
        // The database is read from the source tree, so the path does not depend on the working
        // directory.
        auto forge = Ticwork::EntitiesDatabase::FromFile(
            TestSupport::SourceDir() / "tests/tools/data/Resources/Databases/ReferenceStageDebugDatabase.json");
        ASSERT_NE(forge, nullptr);
        // The streamed front() is evaluated only when the assertion fails, that is when there is
        // at least one problem to show.
        ASSERT_TRUE(forge->problems().empty()) << forge->problems().front();
        // The whole list is passed again with the sample's own two databases in front, and before
        // Start, so the game starts with all three.
        main->SetEntitiesDatabases({sample, event, forge});
        Start();
        // A failed ASSERT inside Start returns from Start alone. Without this check the switch
        // would go on with a sample that had not started.
        if (HasFatalFailure()) return;
        Switch(FORGE_CONTENT);
    }
    // Initialised with the sample's own container, so the panel works on the same stage, wallet
    // and bus the test inspects.
    CanvasDebugAscendStageTool* StagePanel() {
        CanvasDebugAscendStageTool* panel = panels.Stage();
        panel->Initialize(Framework(), true);
        return panel;
    }
    // -1 marks a generator that does not exist, so it cannot be mistaken for one with no units.
    int32_t Units(const std::string& generatorId) {
        std::shared_ptr<Ticwork::IGeneratorEntity> generator = Generator(generatorId);
        return generator ? generator->generatorEntitySavedData()->generatorUnit() : -1;
    }
    // A claimed slot stays in the list as null when its track has no further goal, so the elements
    // are tested and not the size. A stage with no slots counts as empty too.
    bool EverySlotEmpty() {
        const std::vector<std::shared_ptr<Ticwork::IGoal>> goals = stage()->activeGoals();
        return std::all_of(goals.begin(), goals.end(), [](const auto& goal) { return goal == nullptr; });
    }
    // The framework log's lines from now on, plain ones included.
    std::shared_ptr<FrameworkLines> FrameworkLog() {
        // Lines written before this call are not captured, so tests register just before the
        // action they want to read about. The list is shared with the logger and stays readable
        // through the returned pointer.
        auto lines = std::make_shared<FrameworkLines>();
        Ticwork::TicworkLog::RegisterLogger(lines);
        return lines;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Runtime::Instance().Step(16);
    }
    // Stands in for the arrival of a new stage: the event comes from the bus, is given the current
    // stage and is dispatched, without an ascension having to take place.
    void AnnounceStageInitialized() {
        auto bus = Resolve<Ticwork::IEventManager>();
        auto initialized = bus->Get<Ticwork::StageInitializedEvent>();
        ASSERT_NE(initialized, nullptr);
        initialized->SetStage(stage());
        bus->Dispatch(initialized);
    }

    Panels panels;
};

// ---- stage panel -----------------------------------------------------------------------

TEST_F(PanelsOnTheSample, OnAFreshStageEveryGeneratorIsBoughtToItsLastTargetAndEverySlotClaimed) {
    Start();
    // The stage must not be ready beforehand, or the later CanAscend check would prove nothing.
    ASSERT_FALSE(stage()->CanAscend());
    CanvasDebugAscendStageTool* panel = StagePanel();
    // Taken before the press. Since the tool pays with grants equal to the costs, the balance must
    // come back to this same number, which the test compares without tolerance.
    const double coins = Amount("coins");
    ASSERT_TRUE(panel->_button->Press());

    // The generators are checked one by one, with the id in the failure message, so a single
    // unbought one is named.
    for (const char* id : {"field_1", "mill_1", "sprinter_1"}) EXPECT_TRUE(Generator(id)->IsBought()) << id;
    EXPECT_EQ(Units("field_1"), 10) << "the last of its targets";
    EXPECT_EQ(Card("speed_card")->level(), 1) << "what the mill's purchase needs, no more";
    // Two generators without unit targets are named; the rest of the stage completes all the same.
    for (const char* id : {"mill", "sprinter"})
        EXPECT_EQ(log->Count(std::string("Warning: Generator with id <b>") + id +
                             "</b> does not have any associated Unit Targets"),
                  1u)
            << id;
    EXPECT_TRUE(EverySlotEmpty());
    EXPECT_TRUE(stage()->CanAscend());
    EXPECT_EQ(Amount("coins"), coins) << "every upgrade, purchase and unit increase was granted exactly its cost";

    // Disabled until the next stage is initialised.
    EXPECT_FALSE(panel->_button->interactable());
    // The announcement travels over the bus the panel subscribed to during Initialize; the stage
    // is the same one as before, so it is the event that enables the button.
    AnnounceStageInitialized();
    EXPECT_TRUE(panel->_button->interactable());
    // Cleaned up, the panel no longer follows the stages.
    panel->_button->SetInteractable(false);
    // The button was switched off by hand just above. A subscription left over after the cleanup
    // would switch it on again at the next announcement and fail the last check.
    panel->Cleanup();
    AnnounceStageInitialized();
    EXPECT_FALSE(panel->_button->interactable());
}

TEST_F(PanelsOnTheSample, ACurrencyNeededAtLevelThreeIsRaisedLevelByLevelEachLevelPaidFirst) {
    StartForge();
    ASSERT_EQ(stage()->staticDataId(), "forge_stage_1");
    std::shared_ptr<Ticwork::IUpgradeableCurrency> anvil = Card("anvil");
    // Starting at level 0 is what makes the expected trace below begin with "@0".
    ASSERT_EQ(anvil->level(), 0);
    CanvasDebugAscendStageTool* panel = StagePanel();
    // Created after the setup, so the list holds nothing but what the press causes. Reading the
    // expected trace: 5 ore lift the anvil from 0 to 1; 10 ore and 2 anvils lift it from 1 to 2;
    // 20 ore and 4 anvils lift it from 2 to 3; the last 30 ore, granted at level 3, buy the forge.
    CurrencyChanges changes(Resolve<Ticwork::IEventManager>(), {"ore", "anvil"}, anvil);
    ASSERT_TRUE(panel->_button->Press());

    // Each level's requirements are granted while the card is still at that level, then the purchase.
    EXPECT_EQ(changes.Grants(), (std::vector<std::string>{"ore+5@0", "ore+10@1", "anvil+2@1", "ore+20@2",
                                                          "anvil+4@2", "ore+30@3"}));
    EXPECT_EQ(anvil->level(), 3) << "the level the forge needs, not the card's last";
    EXPECT_TRUE(Generator("forge_1")->IsBought());
    EXPECT_EQ(Units("forge_1"), 8);
    for (const char* id : {"ore", "anvil", "coal"})
        EXPECT_EQ(Amount(id), 0) << id << ": granted exactly what was spent";
}

TEST_F(PanelsOnTheSample, AnUpgradeThatDoesNotRaiseTheLevelIsNamedOnceAndTheRestOfTheStageCompletes) {
    StartForge();
    CanvasDebugAscendStageTool* panel = StagePanel();
    // The press has to return although one generator can never meet its requirement; a tool that
    // tried until the level rose would hang here.
    ASSERT_TRUE(panel->_button->Press());

    // The relic card has one level: its second upgrade cannot happen, and is not retried.
    EXPECT_EQ(Card("relic")->level(), 1);
    // A count of exactly one covers both sides: the generator is reported, and the failed upgrade
    // was not tried again.
    EXPECT_EQ(log->Count("Warning: Debug: Upgradeable currency <b>relic</b> stays at level 1 below the level 3 "
                         "generator <b>relic_pit</b> needs; the generator is left unbought"),
              1u);
    // Left unbought, the generator must not receive units either, so its count stays 0.
    EXPECT_FALSE(Generator("relic_pit_1")->IsBought());
    EXPECT_EQ(Units("relic_pit_1"), 0);
    // The generator after it and the goals are still completed.
    EXPECT_TRUE(Generator("kiln_1")->IsBought());
    // The kiln comes after the relic pit, so its units show that the loop went on past the
    // failure.
    EXPECT_EQ(Units("kiln_1"), 4);
    EXPECT_TRUE(EverySlotEmpty());
    EXPECT_TRUE(stage()->CanAscend());
}

// A stage whose first slot keeps its goal whatever is claimed; the second
// slot's track ends with its first claim.
class StuckStage : public Ticwork::IStage {
public:
    // Takes real goals of the sample, so the tool can complete them in the ordinary way and only
    // the claim behaves differently.
    explicit StuckStage(std::vector<std::shared_ptr<Ticwork::IGoal>> goals) : slots(std::move(goals)) {}
    std::string staticDataId() const override { return "stuck_stage"; }
    std::string instanceId() const override { return "stuck_stage"; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return nullptr; }
    // Returns a copy, so a caller has to ask again after a claim to see whether the slot has
    // changed.
    std::vector<std::shared_ptr<Ticwork::IGoal>> activeGoals() const override { return slots; }
    // Each call is counted, whatever the goal. With goals A and B, claiming A leaves the slots as
    // they are, while claiming B empties slot 1; the size check covers a stage built with a single
    // goal.
    void ClaimGoal(const std::shared_ptr<Ticwork::IGoal>& goal) override {
        ++claims;
        if (slots.size() > 1 && goal == slots[1]) slots[1].reset();
    }

    // Public so that the test can compare the slots directly after the press.
    std::vector<std::shared_ptr<Ticwork::IGoal>> slots;
    int claims = 0;
};
ENGINE_CLASS(StuckStage, Ticwork::IStage);

// Differs from its base in the current stage, which is how the tool is led to the stuck stage.
class StuckContent : public Ticwork::IdOnlyContent {
public:
    explicit StuckContent(std::shared_ptr<Ticwork::IStage> stage)
        : IdOnlyContent("stuck_content"), stage(std::move(stage)) {}
    std::shared_ptr<Ticwork::IStage> currentStage() const override { return stage; }
    std::shared_ptr<Ticwork::IStage> stage;
};
ENGINE_CLASS(StuckContent, Ticwork::IdOnlyContent);

TEST_F(PanelsOnTheSample, AClaimThatLeavesItsGoalInTheSlotIsNamedOnceAndTheOtherSlotsAreStillClaimed) {
    Start();
    // The order matters: slot 0 gets the goal that stays, so reaching slot 1 proves that the tool
    // moves on after the failed claim.
    std::shared_ptr<Ticwork::IGoal> stuck = Goal(0, "reference_goal_coins");
    std::shared_ptr<Ticwork::IGoal> claimable = Goal(1, "reference_goal_field_units");
    ASSERT_TRUE(stuck && claimable);
    auto stand = std::make_shared<StuckStage>(std::vector<std::shared_ptr<Ticwork::IGoal>>{stuck, claimable});
    // The sample's services with the stuck stage as the current one.
    auto container = std::make_shared<Ticwork::DependencyContainer>();
    // Bus, economy and currency manager are the sample's own, so goals and payments work as usual.
    // The content alone is replaced.
    container->Bind<Ticwork::IEventManager>(Resolve<Ticwork::IEventManager>());
    container->Bind<Ticwork::IEconomy>(Resolve<Ticwork::IEconomy>());
    container->Bind<Ticwork::ICurrencyManager>(currencies());
    container->Bind<Ticwork::IContent>(std::make_shared<StuckContent>(stand));
    CanvasDebugAscendStageTool* panel = panels.Stage();
    panel->Initialize(container, true);

    ASSERT_TRUE(panel->_button->Press());
    // Two slots and two claims: a retry on slot 0 would make it three, and giving up after slot 0
    // would leave it at one.
    EXPECT_EQ(stand->claims, 2) << "one claim per slot, none retried";
    EXPECT_EQ(log->Count("Warning: Debug: Goal <b>reference_goal_coins</b> is still in slot 0 after its claim; the "
                         "slot is left as it is"),
              1u);
    // The tool's own part was done: the goal reached its target, and it was the claim that changed
    // nothing.
    EXPECT_EQ(stuck->currentProgression(), stuck->targetProgression()) << "completed before its claim";
    EXPECT_EQ(stand->slots[0], stuck);
    EXPECT_EQ(stand->slots[1], nullptr);
    // Done here, while the local container the panel was given is still alive.
    panel->Cleanup();
}

// ---- content panel ---------------------------------------------------------------------

TEST_F(PanelsOnTheSample, TheContentPanelListsTheMainObjectsContentsAndSwitchesToTheSelectedOne) {
    Start();
    // Registered before the panel is initialised and used, so the count of switch lines covers the
    // whole test.
    std::shared_ptr<FrameworkLines> lines = FrameworkLog();
    CanvasDebugContentTool* panel = panels.Content();
    panel->Initialize(Framework(), true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The panel finds the main object by itself; the test gives it nothing but the container.
    EXPECT_EQ(panel->main(), main);
    EXPECT_EQ(Texts(panel->_dropdown.Get()), (std::vector<std::string>{"reference_content", "reference_event"}));

    // The entry is looked up by its text, so the test does not depend on where it stands in the
    // list.
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "reference_event"));
    ASSERT_TRUE(panel->_button->Press());
    // Nothing waits for the switch: it is logged once the content has started.
    const std::string switched = "Debug: Switching to Content reference_event";
    // Frames run until the line appears, with 2000 as the limit. The line marks the end of the
    // switch, so the checks on content and stage can follow at once.
    Engine::Runtime::Instance().RunUntil([&] { return lines->Count(switched) > 0; }, 2000);
    EXPECT_EQ(lines->Count(switched), 1u);
    EXPECT_EQ(content()->staticDataId(), "reference_event");
    ASSERT_NE(stage(), nullptr);

    // Nothing selected: the click does nothing.
    panel->_dropdown->ClearOptions();
    ASSERT_TRUE(panel->_button->Press());
    // A switch started by mistake would take some frames to show, so a few are run before checking
    // that nothing has changed.
    Frames(5);
    EXPECT_EQ(content()->staticDataId(), "reference_event");
    // Counts by prefix, so a switch to any content would be noticed. The one expected line is from
    // the first press.
    EXPECT_EQ(std::count_if(lines->lines.begin(), lines->lines.end(),
                            [](const std::string& line) { return line.rfind("Debug: Switching", 0) == 0; }),
              1);
}

// ---- time panel ------------------------------------------------------------------------

TEST_F(PanelsOnTheSample, ShownTheTimePanelProposesTheLongestDynamicCurrencyGoalInWholeSeconds) {
    Start();
    CanvasDebugTimeSkipTool* panel = panels.TimeSkip();
    // A value the test can recognise: as long as "42" is still there, the panel has not proposed
    // anything.
    panel->_inputField->SetText("42");
    // The stage's goals count coins and units: none is a dynamic currency goal.
    panel->Initialize(Framework(), true);
    EXPECT_TRUE(panel->status());
    EXPECT_EQ(panel->_inputField->text(), "42");

    // The goals are put into the entity cache and not into the stage's slots, which shows that the
    // panel searches the cache.
    auto cache = Resolve<Ticwork::IEntityCache>();
    std::vector<std::shared_ptr<Ticwork::IGoal>> goals;
    // Two lengths, 300 and 120.7, with the longer one first: taking the last goal found instead of
    // the longest would give the wrong text.
    for (const auto& [id, seconds] : {std::pair<const char*, double>{"produce_long", 300}, {"produce_short", 120.7}}) {
        auto data = std::make_shared<Ticwork::DynamicCollectCurrencyTypeGoalData>(id, "", "coins", seconds);
        goals.push_back(std::make_shared<Ticwork::DynamicCollectCurrencyTypeGoal>(
            id, data, nullptr, Resolve<Ticwork::IEventManager>(), cache, currencies()));
        // The test keeps its own reference in the list, because the same objects are needed to
        // take them out again at the end.
        ASSERT_TRUE(cache->AddEntity(goals.back()));
    }
    // Hidden, nothing is proposed; shown, the longest goal's seconds.
    panel->Toggle(false);
    EXPECT_FALSE(panel->status());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // The new goals are in the cache by now, yet the text is unchanged: the proposal is made on
    // showing the panel, not when goals are added or the panel is hidden.
    EXPECT_EQ(panel->_inputField->text(), "42");
    panel->Toggle(true);
    EXPECT_TRUE(panel->status());
    EXPECT_EQ(panel->_inputField->text(), "300");
    // The goals do not belong to the sample, so they leave the cache before its teardown.
    for (const auto& goal : goals) cache->RemoveEntity(goal);
}

TEST_F(PanelsOnTheSample, SkippingAnHourGrantsExactlyTheHoursProjectionAndLeavesEveryTimerWhereItWas) {
    Start();
    // An automated field produces coins; a timed boost runs.
    std::shared_ptr<Ticwork::IGeneratorEntity> field = Generator("field_1");
    // Enough coins for the purchase; automation then keeps the field producing without being
    // tapped, so an hour has something to project.
    currencies()->AddCurrencyAmount("coins", 100);
    field->Buy();
    field->Automate();
    ASSERT_TRUE(field->IsAutomated());
    auto rush = Resolve<Ticwork::IModifierManager>()->GetModifier<Ticwork::IBoost>("coin_rush");
    ASSERT_NE(rush, nullptr);
    rush->Activate();
    // Lets production and the boost run a little, so that there are running timers for the skip to
    // leave alone.
    Frames(10);
    std::shared_ptr<FrameworkLines> lines = FrameworkLog();
    CanvasDebugTimeSkipTool* panel = panels.TimeSkip();
    panel->Initialize(Framework(), true);
    panel->_inputField->SetText("3600");

    // Time and progress are read right before the press and no frame is stepped until the checks,
    // so they can be compared for exact equality.
    const int64_t now = Now();
    const float progress = field->generatorState()->progress();
    // The expected amounts come from the projection service itself, asked for the moment one hour
    // ahead: 3600 seconds times 1000, since the clock counts milliseconds.
    const std::vector<Ticwork::CurrencyAmount> hour =
        Resolve<Ticwork::IProjectionService>()->GetProjectedEarnings(now + 3600 * 1000, true);
    std::vector<std::string> ids;
    std::vector<double> expected;
    std::string granted;
    for (const Ticwork::CurrencyAmount& amount : hour) {
        ids.push_back(amount.currencyId());
        // The new balance is the old one plus the projection, and a negative projection adds 0
        // instead of taking something away. With 50 held, a projection of 20 gives 70 and one of
        // -5 gives 50.
        expected.push_back(Amount(amount.currencyId()) + std::max(0.0, amount.currencyAmount()));
        if (amount.currencyAmount() <= 0) continue;
        // Builds the text of the log line: one "id: amount" per granted currency, separated by
        // line breaks, with none before the first. Currencies that earn nothing are left out.
        granted += (granted.empty() ? "" : "\n") + amount.currencyId() + ": " +
                   NumberFormatter::FormatDouble(amount.currencyAmount(), true);
    }
    ASSERT_FALSE(granted.empty()) << "the field earns something in an hour";

    ASSERT_TRUE(panel->_button->Press());
    // The balances are compared without tolerance, so the panel has to grant the projected doubles
    // as they are and not the rounded ones from the log text.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Amount(ids[i]), expected[i]) << ids[i];
    EXPECT_EQ(lines->Count("Debug: Skipping 3600 seconds forwards granting " + granted), 1u);
    EXPECT_EQ(Now(), now) << "the clock is not moved";
    // A skip made by running the generator for an hour would have moved its progress; here the
    // grant is the only effect.
    EXPECT_EQ(field->generatorState()->progress(), progress);
    EXPECT_TRUE(rush->isActive());
}

TEST_F(PanelsOnTheSample, SecondsThatDoNotReadAsANumberAreNamedAndGrantNothing) {
    Start();
    std::shared_ptr<FrameworkLines> lines = FrameworkLog();
    CanvasDebugTimeSkipTool* panel = panels.TimeSkip();
    panel->Initialize(Framework(), true);
    // "12 seconds" begins with a number, so it shows that the whole text has to parse and not just
    // its start.
    for (const char* text : {"abc", "", "12 seconds"}) {
        SCOPED_TRACE(text);
        panel->_inputField->SetText(text);
        // Read again on each pass, so a grant is pinned to the text that caused it.
        const double coins = Amount("coins");
        const double gems = Amount("gems");
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_EQ(lines->Count(std::string("Debug: Cannot parse input seconds: ") + text), 1u);
        EXPECT_EQ(Amount("coins"), coins);
        EXPECT_EQ(Amount("gems"), gems);
    }
    // Covers the whole loop: none of the texts may lead to a skip, not even one that grants
    // nothing.
    EXPECT_TRUE(std::none_of(lines->lines.begin(), lines->lines.end(),
                             [](const std::string& line) { return line.rfind("Debug: Skipping", 0) == 0; }));
}

// ---- the game's world: live events and promo deals --------------------------------------------

class GamePanelsInTheStoreWorld : public StoreTest::StoreWorld {
protected:
    // Adds the two services these panels need to the store world's kernel. The promo service is
    // held by plain pointer and not owned by the fixture.
    void BindMore() override {
        liveEvents = kernel->Bind<Cindervale::CindervaleLiveEventService>(true);
        promo = kernel->BindFromNewObject<Ticwork::Cindervale::CindervalePromoService>();
    }
    void TearDown() override {
        panels.Clear();
        // Promo content is cleared while the store world it was initialised from still exists. The
        // null check covers a setup that failed before the service was bound.
        if (promo != nullptr) promo->ClearContent();
        StoreWorld::TearDown();
    }
    std::shared_ptr<Ticwork::IDependencyContainer> Framework() { return context->dependencyContainer(); }
    // Gives null both for an unknown id and before the content's deals are loaded; the tests rely
    // on that to tell the two stages apart.
    std::shared_ptr<Ticwork::Cindervale::PromoDeal> Deal(const std::string& id) {
        for (const auto& deal : promo->AllDeals())
            if (deal->staticDataId() == id) return deal;
        return nullptr;
    }
    // Sorted, so that two snapshots compare equal whenever they hold the same keys, whatever order
    // the backend lists them in.
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys = backend->UserDataKeys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    std::shared_ptr<Cindervale::CindervaleLiveEventService> liveEvents;
    Ticwork::Cindervale::CindervalePromoService* promo = nullptr;
    Panels panels;
};

TEST_F(GamePanelsInTheStoreWorld, WithoutLiveEventsTheEventPanelKeepsTheScenesEntriesAndResetsNothing) {
    ASSERT_TRUE(liveEvents->Events().empty());
    // A record named after the event in the dropdown, so a reset that worked from the name alone
    // would delete it and be noticed.
    backend->UpdateUserData("ev01_content_ev01_settings_goal", "{}", false);
    const std::vector<std::string> stored = StoredKeys();
    CanvasDebugEventTool* panel = panels.Event();
    // Added before Initialize, as if the scene had brought the entry along. With no live events to
    // list, the panel must not clear it.
    panel->_dropdown->AddOptions(std::vector<std::string>{"ev01_settings"});
    panel->Initialize(Framework(), true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Texts(panel->_dropdown.Get()), std::vector<std::string>{"ev01_settings"});

    // Capturing starts after Initialize, so the empty log speaks for the press and the reset
    // alone.
    TestSupport::LogLines log;
    ASSERT_TRUE(panel->_button->Press());
    // Called directly as well, because a button press gives no task back to look at.
    Engine::Task<void> reset = panel->ResetSelectedEvent();
    EXPECT_TRUE(reset.IsCompletedSuccessfully()) << "no paired event of that id: nothing to wait for";
    // Gives a delayed deletion or log line time to appear before the keys are compared.
    Step(100);
    EXPECT_EQ(StoredKeys(), stored);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(GamePanelsInTheStoreWorld, TheSelectedPromoDealOfTheContentIsActivatedAndOnlyThenLogged) {
    BindContent();
    CanvasDebugPromoDealTool* panel = panels.Promo();
    panel->Initialize(Framework(), true);
    // The list is complete although the deals themselves are loaded further down, so it comes from
    // the content's data and not from the promo service.
    EXPECT_EQ(Texts(panel->_dropdown.Get()),
              (std::vector<std::string>{"deal_minute", "deal_once", "deal_banner", "deal_too_long"}));
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "deal_minute"));

    // Before the content's deals are loaded there is no deal of that id: nothing happens, nothing is said.
    {
        // The block limits the capture to this one press; the second press below gets a capture of
        // its own.
        TestSupport::LogLines log(true);
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_EQ(log.Count("Debug: Activating Promo Deal"), 0u);
    }
    // From here on the promo service has deal objects, so the same selection that did nothing
    // before can now be activated.
    ASSERT_TRUE(promo->InitializeContent(Framework()).IsCompletedSuccessfully());
    ASSERT_NE(Deal("deal_minute"), nullptr);
    // Checked beforehand, so the active deal further down is known to be the work of the press.
    ASSERT_FALSE(Deal("deal_minute")->isActive());
    {
        TestSupport::LogLines log(true);
        ASSERT_TRUE(panel->_button->Press());
        EXPECT_TRUE(Deal("deal_minute")->isActive());
        EXPECT_EQ(log.Count("Debug: Activating Promo Deal deal_minute"), 1u);
        EXPECT_FALSE(Deal("deal_once")->isActive()) << "only the selected deal";
    }
    // An entry that names no deal of the content.
    panel->_dropdown->AddOptions(std::vector<std::string>{"deal_gone"});
    // The list now offers an id the promo service does not know, so the lookup fails although
    // deals are loaded.
    panel->_dropdown->SetValue(IndexOf(panel->_dropdown.Get(), "deal_gone"));
    TestSupport::LogLines log(true);
    ASSERT_TRUE(panel->_button->Press());
    EXPECT_EQ(log.Count("Debug: Activating Promo Deal"), 0u);

    panel->Cleanup();
    // After the cleanup the panel must not hold on to the content's deal data.
    EXPECT_TRUE(panel->dealData().empty());
}

// ---- spell-book panel ------------------------------------------------------------------

class SpellBookPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is set and the cache emptied first, so the assets used below come from
        // the repository's data folder and not from an earlier test.
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        Engine::GameObject* uiTemplate = Engine::GameObject::Create("UITemplate");
        // The service is bound from a template object, which is destroyed right afterwards; the
        // tests work with the bound service, not with the template's component.
        ui = world->kernel->BindFromTemplate(uiTemplate->AddComponent<Brasswick::UI::CindervaleUIService>(), nullptr,
                                             false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        ASSERT_NE(ui, nullptr);
        ui->SetDependencies(nullptr, nullptr);
        // A running season whose first prize takes one claim; the main content on a spell-book day.
        world->AddRecords(std::vector<std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookData>>{
            SpellBookTest::Season("running", "12/1/2025", "2/1/2026", SpellBookTest::Prizes({10, 1000}))});
        // The season is already among the records when the content is initialised and the stage
        // begins. The asserts after it make sure that it is the one running, so a wrong date or
        // day fails here and not inside a test.
        mainContent = std::make_shared<SpellBookTest::GameContent>("mg01_content", 13);
        world->InitializeContent(mainContent);
        world->BeginStage();
        ASSERT_NE(world->service->activeSeason(), nullptr);
        ASSERT_EQ(world->service->activeSeason()->instanceId(), "running");
    }
    // Panels go first, then the world with its services, then caches and runtime. The resource
    // root is not part of this object, so it has to be put back by hand.
    void TearDown() override {
        panels.Clear();
        world.reset();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Engine::Runtime::Instance().Shutdown();
    }
    // Needs a running season; SetUp has made sure of one. The amount is what counts towards the
    // next prize, not the season's total.
    double Points() const { return world->service->activeSeason()->savedData()->currentAmount(); }
    bool FirstPrizeCompleted() const { return world->service->activeSeason()->prizes().at(0)->completed(); }

    // Held by pointer so that TearDown can destroy it at the right moment, before the caches and
    // the runtime go.
    std::unique_ptr<SpellBookTest::World> world = std::make_unique<SpellBookTest::World>(12);
    std::shared_ptr<SpellBookTest::GameContent> mainContent;
    Brasswick::UI::CindervaleUIService* ui = nullptr;
    Panels panels;
};

TEST_F(SpellBookPanel, ResetSetsTheRunningSeasonBackAndFinishPaysItsPrizesAndClosesTheOverlays) {
    CanvasDebugSpellBookTool* panel = panels.SpellBook();
    panel->Initialize(world->container, true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The panel has found the same service the test drives, so the presses below act on the season
    // being checked.
    ASSERT_EQ(panel->seasonSpellBookService(), world->service);

    // The first claim completes the first prize, the second counts towards the next.
    world->ClaimGoal(mainContent);
    // The prizes need 10 and 1000. The first claim uses up its points on the first prize; the
    // second leaves 10 towards the next, far from completing it.
    world->ClaimGoal(mainContent);
    ASSERT_TRUE(FirstPrizeCompleted());
    ASSERT_DOUBLE_EQ(Points(), 10);
    ASSERT_TRUE(panel->_buttonResetActive->Press());
    EXPECT_DOUBLE_EQ(Points(), 0);
    // Setting the points back is not enough: the completed prize must be open again too, and the
    // season must still be running.
    EXPECT_FALSE(FirstPrizeCompleted());
    EXPECT_FALSE(world->service->activeSeason()->savedData()->finished());

    // One claim completes the first prize again; the finish pays it, uncollected as it is.
    world->ClaimGoal(mainContent);
    ASSERT_TRUE(FirstPrizeCompleted());
    // Read after the claim, so the difference of 10 is what the finish pays and nothing else.
    const double gold = world->wallet->GetCurrencyAmount("gold");
    // Opens an overlay on purpose, so there is something for the finish to close. Checking that it
    // is open keeps the last expectation from passing for want of any overlay.
    ASSERT_NE(ui->ShowOverlay("OverlayDisableUIInput"), nullptr);
    ASSERT_TRUE(ui->CheckOverlay("OverlayDisableUIInput"));
    ASSERT_TRUE(panel->_buttonFinishActive->Press());
    EXPECT_DOUBLE_EQ(world->wallet->GetCurrencyAmount("gold"), gold + 10);
    // Whatever is open closes, the debug overlay included.
    for (int i = 0; i < 5; ++i) Engine::Runtime::Instance().Step(16);
    // Checked after a few frames, since closing need not be complete when the press returns.
    EXPECT_FALSE(ui->AnyActiveOverlays());
}

// ---- camera tuning panel ---------------------------------------------------------------

// The kernel of a running game as far as the tuning reaches: the two tuning
// assets and the gameplay service whose choreographer's camera target is a body.
class CameraTuningPanel : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        installer = Engine::GameObject::Create("Installer");
        auto* kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        auto config = kernel->Bind<Brasswick::Core::ConfigService>();
        // The values chosen here and below (0.25, 0.5, 2 and 1.5) are exact in binary, so the
        // panel's texts can be compared letter by letter.
        gameplayConfig->InputCameraDamping = 0.25f;
        gameplayConfigBase->CameraMinSpeedForStopped = 0.5f;
        // The config service is given the fixture's own objects, so a value written by the panel
        // can be read back through the fixture.
        config->GameplayConfig = gameplayConfig;
        config->GameplayConfigBase = gameplayConfigBase;
        auto* gameplay = kernel->BindFromNewObject<Brasswick::Core::GameplayService>();
        // The choreographer is attached to this service further down, so a failed binding has to
        // stop the setup here.
        ASSERT_NE(gameplay, nullptr);
        auto* choreographer = Engine::GameObject::Create("Choreographer", installer->transform())
                                  ->AddComponent<Cindervale::CindervaleChoreographer>();
        Engine::GameObject* target = Engine::GameObject::Create("CameraTarget", installer->transform());
        body = target->AddComponent<Engine::Rigidbody2D>();
        body->SetMass(2);
        body->SetLinearDamping(1.5f);
        // The choreographer points at a particle component, while mass and drag belong to the body
        // on the same object; the panel has to get from one to the other.
        choreographer->CameraTargetObject = target->AddComponent<Brasswick::Core::Physics::PhysicsParticle>();
        gameplay->Choreographer = choreographer;
    }
    void TearDown() override {
        panels.Clear();
        // Still null when SetUp did not get as far as creating it.
        if (installer != nullptr) Engine::Object::DestroyImmediate(installer);
        Engine::Runtime::Instance().Shutdown();
    }

    Engine::GameObject* installer = nullptr;
    std::shared_ptr<Brasswick::Core::GameplayConfig> gameplayConfig =
        std::make_shared<Brasswick::Core::GameplayConfig>();
    std::shared_ptr<Brasswick::Core::GameplayConfigBase> gameplayConfigBase =
        std::make_shared<Brasswick::Core::GameplayConfigBase>();
    Engine::Rigidbody2D* body = nullptr;
    Panels panels;
};

TEST_F(CameraTuningPanel, TheFieldsShowTheValuesAndEachNumberIsWrittenBackWhileTheRestStay) {
    CanvasDebugGameConfigTool* panel = panels.Tuning();
    // The fields are filled before Initialize has been called, so the panel reads the current
    // values on its own.
    EXPECT_EQ(panel->InputCameraDamping->text(), "0.25");
    EXPECT_EQ(panel->CameraTargetMass->text(), "2");
    EXPECT_EQ(panel->CameraTargetDrag->text(), "1.5");
    EXPECT_EQ(panel->InputCameraMinSpeedGameplayBtn->text(), "0.5");
    // Initialize neither shows nor hides it.
    panel->gameObject()->SetActive(false);
    // Passing no container is accepted: the panel gets its targets from the kernel and the config
    // assets.
    panel->Initialize(nullptr, true);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->gameObject()->SetActive(true);

    // The texts are set by hand and take effect with the button, not while they are typed.
    panel->InputCameraDamping->SetText("0.002");
    panel->CameraTargetMass->SetText("");
    panel->CameraTargetDrag->SetText("0.75");
    panel->InputCameraMinSpeedGameplayBtn->SetText("fast");
    ASSERT_TRUE(panel->Button->Press());
    EXPECT_FLOAT_EQ(gameplayConfig->InputCameraDamping, 0.002f);
    EXPECT_FLOAT_EQ(body->mass(), 2.0f);
    EXPECT_FLOAT_EQ(body->linearDamping(), 0.75f);
    // "fast" is not a number, so the minimum speed keeps its 0.5. The other fields are handled
    // separately, so one that cannot be read does not stop the rest.
    EXPECT_FLOAT_EQ(gameplayConfigBase->CameraMinSpeedForStopped, 0.5f);
    EXPECT_EQ(Brasswick::Core::GameplayConfig::Instance().get(), gameplayConfig.get()) << "the game's own asset";
}

// ---- the shipped game ------------------------------------------------------------------

// Whether each hand-over of an ascension's rewards asked to skip their presentation.
struct RewardReadyRecorder {
    // A list and not a single flag, so that comparing it with one true checks both the value and
    // that there was exactly one hand-over.
    std::vector<bool> skipped;
    void OnReady(bool skip) { skipped.push_back(skip); }
};

class ShippedDebugPanels : public TestSupport::ShippedDay {
protected:
    ShippedDebugPanels() : ShippedDay("content-time-panels") {}
};

TEST_F(ShippedDebugPanels, TheStageCardRefusesAnEarlySkipThenCompletesTheDayQuietlyAndThenSkips) {
    // The skip returns from the test at once, so nothing of the overlay is touched in a build that
    // lacks it.
    if (!Brasswick::Core::DevelopmentBuild::BuiltIn) GTEST_SKIP() << "a release build has no developer overlay";
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    std::shared_ptr<Ticwork::IStage> stage = Content() ? Content()->currentStage() : nullptr;
    ASSERT_NE(stage, nullptr);
    // The day must still be unfinished, because the first half of the test is about a skip that
    // comes too early.
    ASSERT_FALSE(stage->CanAscend());
    auto ascension = Brasswick::Core::DiContainer::Resolve<Cindervale::AscensionService>(false);
    auto nis = Brasswick::Core::DiContainer::Resolve<Cindervale::NISService>(false);
    ASSERT_TRUE(ascension && nis);

    DebugOverlay* overlay = DebugOverlay::Show(*ui);
    ASSERT_NE(overlay, nullptr);
    auto* panel = Card(*overlay, "StagePanel")->GetComponent<CindervaleDebugAscendStageTool>();
    ASSERT_NE(panel, nullptr);
    // Before the stage can ascend the skip only says so.
    {
        // The capture covers the one tap, so the message cannot come from anything earlier.
        TestSupport::LogLines lines;
        ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "StagePanel"), "SkipAscension"));
        EXPECT_EQ(lines.Count(CindervaleDebugAscendStageTool::kCannotSkipMessage), 1u);
    }
    // A few frames pass first, so an overlay or an ascension that reacts late would be caught by
    // the checks that follow.
    Frames(5);
    EXPECT_TRUE(ui->CheckOverlay("OverlayDebug"));
    EXPECT_EQ(ascension->AscensionState, Cindervale::AscensionService::eAscensionState::None);
    EXPECT_FALSE(ascension->SkipGachaRewardPresentation());

    // The HUD narrowed as a tutorial step narrows it; the completion opens it all.
    ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::GameCurrency);
    // Goes through the visible card, as a developer would, and not through the panel's method.
    ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "StagePanel"), "Complete"));
    // Both flags collect over all 150 frames. A cut-scene or a reward overlay that opened and
    // closed in between would be missed by a single look at the end.
    bool cutscene = false;
    bool rewards = false;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        cutscene = cutscene || nis->IsActive();
        rewards = rewards || ui->CheckOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards);
    }
    EXPECT_FALSE(cutscene) << "the goals' cut-scenes were discarded";
    EXPECT_FALSE(rewards) << "no claim showed its rewards";
    EXPECT_TRUE(stage->CanAscend());
    // Taken after the frames have run. CanAscend alone does not show that the slots are empty, so
    // they are checked as well.
    const std::vector<std::shared_ptr<Ticwork::IGoal>> goals = stage->activeGoals();
    EXPECT_TRUE(std::all_of(goals.begin(), goals.end(), [](const auto& goal) { return goal == nullptr; }));
    EXPECT_EQ(ui->ActivelyEnabledObjects, Brasswick::UI::UIObjectType::All);
    EXPECT_FALSE(ui->CheckOverlay("OverlayDebug")) << "the overlay closes";

    // Now the skip goes ahead and closes the overlay.
    overlay = DebugOverlay::Show(*ui);
    // The earlier overlay has closed, so its pointer is no longer used; from here on the variable
    // holds the newly shown one.
    ASSERT_NE(overlay, nullptr);
    RewardReadyRecorder ready;
    // Kept in a variable so that the same delegate is used to add and to remove the listener. It
    // holds the address of the local recorder, so it has to be removed before the test ends.
    const auto handler = Engine::MakeDelegate(&ready, &RewardReadyRecorder::OnReady);
    const char* message = Cindervale::AscensionService::AscensionRewardReadyMessage;
    Brasswick::Core::Messenger::AddListener<bool>(message, handler);
    ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "StagePanel"), "SkipAscension"));
    // Removed right after the tap, so the hand-over has to happen during the tap to be recorded.
    Brasswick::Core::Messenger::RemoveListener<bool>(message, handler);
    EXPECT_EQ(ready.skipped, std::vector<bool>{true}) << "the day's rewards are handed over, their show skipped";
    // Closing may take some frames; the wait ends as soon as the overlay is gone and gives up
    // after 60.
    EXPECT_TRUE(FramesUntil([&] { return !ui->CheckOverlay("OverlayDebug"); }, 60));
}

TEST_F(ShippedDebugPanels, TheEventCardListsThePairedEventsAndResetsTheSavedRecordsOfTheSelectedOne) {
    if (!Brasswick::Core::DevelopmentBuild::BuiltIn) GTEST_SKIP() << "a release build has no developer overlay";
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    auto liveEvents = Brasswick::Core::DiContainer::Resolve<Cindervale::CindervaleLiveEventService>(false);
    ASSERT_NE(liveEvents, nullptr);
    // The event is not there as soon as the first day has been played, so frames run until it
    // appears, up to 600.
    ASSERT_TRUE(FramesUntil([&] { return !liveEvents->Events().empty(); }, 600)) << "the sample event is paired";
    auto backend =
        Brasswick::Core::DiContainer::Resolve<Brasswick::Core::Backend::CindervaleBackendClientService>(false);
    ASSERT_NE(backend, nullptr);
    // Two records that differ in their prefix: one carries the event's content and settings ids,
    // the other the main content's. A reset that deletes too much takes the second one with it.
    const std::string eventRecord = "ev01_content_ev01_settings_probe";
    const std::string mainRecord = "mg01_content_probe";
    backend->UpdateUserData(eventRecord, "{}", false);
    backend->UpdateUserData(mainRecord, "{}", false);
    // Asks the backend afresh on each call, so it can be used as the condition of a wait.
    auto stored = [&](const std::string& key) {
        const std::vector<std::string> keys = backend->UserDataKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };

    DebugOverlay* overlay = DebugOverlay::Show(*ui);
    ASSERT_NE(overlay, nullptr);
    // Here the controls are looked up in the shipped overlay by card and control name, so the test
    // also depends on the names used there.
    auto* list = Control<Engine::Dropdown>(*overlay, "EventPanel", "Event");
    auto* reset = Control<Engine::Button>(*overlay, "EventPanel", "Reset");
    ASSERT_TRUE(list && reset);
    std::vector<std::string> paired;
    // The expected entries are taken from the service, in its order, so the test does not have to
    // know which events are shipped. The first one is expected to be selected.
    for (const auto& settings : liveEvents->Events()) paired.push_back(settings->staticDataId());
    EXPECT_EQ(Texts(list), paired);
    EXPECT_EQ(Selected(list), paired.front());
    EXPECT_EQ(Caption(reset), "Reset");

    // Selected by text, so the test does not rely on this event being the first. The caption is
    // checked again afterwards, because a change of selection must not alter it.
    list->SetValue(IndexOf(list, "ev01_settings"));
    EXPECT_EQ(Caption(reset), "Reset");
    ASSERT_TRUE(reset->Press());
    // The records go some time after the press, so the test waits up to 120 frames for the event's
    // own record to vanish.
    EXPECT_TRUE(FramesUntil([&] { return !stored(eventRecord); }, 120)) << "the event's records are deleted";
    // Looked at only after the event's record is gone, when the deletion has demonstrably run.
    EXPECT_TRUE(stored(mainRecord)) << "the main world's are kept";
    // Unlike completing or skipping the stage, a reset leaves the overlay open.
    EXPECT_TRUE(ui->CheckOverlay("OverlayDebug"));
}

} // namespace
