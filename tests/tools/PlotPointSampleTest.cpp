// The plot-point sample (scene "PlotPointSample") headless on the reference content, on the
// stepped runtime: queued sequences play one at a time in queue order, a result dialog withdraws
// playback and its closing plays the next queued sequence, only the databases of the stage being
// loaded reach the plot-point store, and the plot-point panel lists and plays the stage's
// sequences. Most cases swap the scene's databases for small ones made here (two-frame
// sequences without actions or triggers, queued by hand); the last plays the sample's own data.
#include "tests/tools/ReferenceSampleSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cutscenes/plotpoint/PlotPointContext.h"
#include "cutscenes/plotpoint/PlotPointData.h"
#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/assets/DataAsset.h"
#include "engine/ui/Dropdown.h"
#include "tests/support/engine/LogLines.h"
#include "tools/debug/CanvasDebugPlotPointTool.h"
#include "reference/CanvasGenericDialog.h"
#include "reference/PlotPointMain.h"
#include "tools/debug/PlotPointSample.h"

namespace {

using namespace ReferenceSampleSupport;
using namespace Ticwork::PlotPoint;
using Ticwork::Tools::Common::CanvasGenericDialog;
using Ticwork::Tools::Common::PlotPointContext;
using Ticwork::Tools::Common::PlotPointMain;
using Ticwork::Tools::Common::Debug::CanvasDebugPlotPointTool;
using DatabaseRef = Engine::AssetRef<PlotPointDatabase>;

// The plot-point context saving into the test's folder, its warnings and exceptions recorded.
class SampleContext : public Engine::ComponentImpl<SampleContext, PlotPointContext> {
public:
    fs::path folder;
    std::shared_ptr<ProgressionTestSupport::RecordingLogger> log;

    void LoadServices() override {
        PlotPointContext::LoadServices();
        TicworkLog::RegisterLogger(log);
    }

protected:
    fs::path saveFolder() const override { return folder; }
};

// A database bound to `stageId`: one collection without activators and, per id, a sequence of
// two frames without actions.
DatabaseRef Database(const std::string& stageId, const std::vector<std::string>& sequenceIds) {
    auto database = std::make_shared<PlotPointDatabase>();
    auto collection = std::make_shared<PlotPointSequenceCollectionData>(stageId + "_collection");
    collection->SetStage(stageId);
    auto collectionAsset = std::make_shared<PlotPointSequenceCollectionDataAsset>();
    collectionAsset->SetData(collection);
    database->_sequenceCollection = {collection->id(), collectionAsset};
    for (const std::string& id : sequenceIds) {
        auto sequence = std::make_shared<PlotPointSequenceData>(id);
        for (std::size_t f = 0; f < 2; ++f) {
            auto frame = PlotPointFrameData::Create();
            frame->SetId(id + "_frame_" + std::to_string(f));
            auto frameAsset = std::make_shared<PlotPointFrameDataAsset>();
            frameAsset->SetData(frame);
            database->_frames.push_back({frame->id(), frameAsset});
            sequence->AddFrame(frame->id(), f);
        }
        auto sequenceAsset = std::make_shared<PlotPointSequenceDataAsset>();
        sequenceAsset->SetData(sequence);
        database->_sequences.push_back({id, sequenceAsset});
    }
    return DatabaseRef("Tests/" + stageId, database);
}

// The scene with its context swapped for one saving into the test's folder; the scene's starter
// starts the sample on the first frame. The sequences put on the controller are recorded.
class PlotPointSampleScene : public ReferenceSampleWorld {
protected:
    void MakeFramework() override {
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        if (auto* headless = dynamic_cast<Engine::HeadlessRenderer*>(&Engine::RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        const char* scene = Ticwork::Tools::Common::PlotPointSample::SceneName;
        if (!Engine::SceneManager::IsRegistered(scene))
            Engine::SceneLoader::Register(scene, std::string("Scenes/") + scene);
        Engine::SceneManager::LoadScene(scene);
        host = Engine::GameObject::Find("Ticwork");
        ASSERT_NE(host, nullptr) << "the scene did not load: " << (engineErrors.empty() ? "" : engineErrors.front());
        Context* sceneContext = host->GetComponent<Context>();
        ASSERT_NE(sceneContext, nullptr);
        ASSERT_EQ(typeid(*sceneContext), typeid(PlotPointContext));
        Engine::Object::DestroyImmediate(sceneContext);
        auto* context = host->AddComponent<SampleContext>();
        context->folder = folder;
        context->log = log;
        sample = host->GetComponent<PlotPointMain>();
        ASSERT_NE(sample, nullptr);
        ASSERT_NE(sample->plotPointController(), nullptr);
        main = sample;
        startsItself = true;
        _controller = Engine::Ref<PlotPointController>(sample->plotPointController());
        _controller->AddOnSequenceSet(Engine::MakeDelegate(this, &PlotPointSampleScene::OnSequenceSet));
    }
    void TearDown() override {
        if (PlotPointController* player = _controller.Get())
            player->RemoveOnSequenceSet(Engine::MakeDelegate(this, &PlotPointSampleScene::OnSequenceSet));
        ReferenceSampleWorld::TearDown();
        Engine::DataAsset::ClearCache();
        Engine::Runtime::Instance().SetPlatform(nullptr);
    }

    void StartWith(std::vector<DatabaseRef> databases) {
        sample->SetPlotPointDatabases(std::move(databases));
        Start();
    }
    // Every sequence put on the controller (it then starts), from the scene's load on.
    void OnSequenceSet(const std::shared_ptr<IPlotPointSequenceData>& sequence) { started.push_back(sequence->id()); }

    PlotPointController& controller() { return *sample->plotPointController(); }
    IPlotPointManager& manager() { return *sample->plotPointManager(); }
    IPlotPointDataProvider& store() { return *sample->plotPointDataProvider(); }
    CanvasGenericDialog& dialog() { return *main->canvasUI()->dialog(); }
    CanvasDebugPlotPointTool& panel() {
        auto* found = Engine::GameObject::Find("ReferenceCanvas")->GetComponentInChildren<CanvasDebugPlotPointTool>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Instance().Step(16);
    }
    bool ControllerShown() { return controller().gameObject()->activeSelf(); }
    std::string Playing() { return controller().sequence() ? controller().sequence()->id() : "<none>"; }
    std::vector<std::string> StoredSequences() {
        std::vector<std::string> ids;
        for (const auto& sequence : store().GetAllData<IPlotPointSequenceData>())
            ids.push_back(sequence->id());
        return ids;
    }
    std::vector<std::string> PanelEntries() {
        std::vector<std::string> texts;
        for (const auto& option : panel()._dropdown->options())
            texts.push_back(option.text);
        return texts;
    }

    void Queue(const std::string& id) { manager().QueueSequence(store().GetData<IPlotPointSequenceData>(id)); }
    void ShowDialog(const std::string& title) {
        dialog().Show(CanvasGenericDialog::DialogId::GoalClaimed, title, "body", "Okay", {});
    }
    // The player taps on until the shown sequence reports its end.
    void PlayThrough() {
        const std::string id = Playing();
        for (int taps = 0; taps < 20 && ControllerShown() && Playing() == id; ++taps) {
            Frames(2);
            ASSERT_TRUE(controller()._continueButton->Press()) << id;
        }
        ASSERT_TRUE(!ControllerShown() || Playing() != id) << id << " did not end";
    }
    // The ascension, closed with its "Next Stage" button, then frames until the next stage began.
    void AscendToTheNextStage() {
        const std::string before = stage()->staticDataId();
        content()->BeginAscension();
        ASSERT_EQ(dialog().currentDialogId(), CanvasGenericDialog::DialogId::Ascension);
        dialog().Hide();
        Engine::Runtime::Instance().RunUntil([&] { return stage() && stage()->staticDataId() != before; }, 2000);
        ASSERT_TRUE(stage() && stage()->staticDataId() != before) << "the stage did not advance";
    }

    PlotPointMain* sample = nullptr;
    std::vector<std::string> started;

private:
    Engine::Ref<PlotPointController> _controller;
};

TEST_F(PlotPointSampleScene, SequencesQueuedWhileOnePlaysFollowItOneAtATimeInQueueOrder) {
    StartWith({Database("reference_stage_1", {"first", "second", "third"})});
    EXPECT_FALSE(ControllerShown()) << "hidden until a sequence starts";

    Queue("first");
    EXPECT_EQ(started, std::vector<std::string>{"first"});
    EXPECT_TRUE(ControllerShown());
    EXPECT_TRUE(controller().isPlaying());
    Queue("second");
    Queue("third");
    EXPECT_EQ(started, std::vector<std::string>{"first"}) << "the playing sequence is not interrupted";
    EXPECT_EQ(Playing(), "first");

    PlayThrough();
    EXPECT_EQ(Playing(), "second");
    EXPECT_EQ(controller().currentFrameIndex(), 0) << "each sequence starts at its first frame";
    EXPECT_TRUE(ControllerShown());
    EXPECT_TRUE(controller().isPlaying());
    PlayThrough();
    EXPECT_EQ(Playing(), "third");
    PlayThrough();
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(ControllerShown());
    EXPECT_FALSE(controller().isPlaying());
    EXPECT_FALSE(manager().hasQueuedSequences());
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

TEST_F(PlotPointSampleScene, ADialogPausesAndHidesTheSequenceAndTheLastOneClosingPlaysTheNextQueuedOne) {
    StartWith({Database("reference_stage_1", {"first", "second"})});
    Queue("first");
    Queue("second");
    Frames(3);

    ShowDialog("One");
    EXPECT_FALSE(controller().isPlaying());
    EXPECT_FALSE(ControllerShown());
    EXPECT_FALSE(controller().canPlay());
    ShowDialog("Two");
    dialog().Hide();
    EXPECT_EQ(dialog().currentDialogId(), CanvasGenericDialog::DialogId::GoalClaimed) << "the second dialog shows";
    Frames(10);
    EXPECT_FALSE(ControllerShown()) << "nothing plays while a dialog is open";
    EXPECT_EQ(started, std::vector<std::string>{"first"});

    dialog().Hide();
    EXPECT_TRUE(controller().canPlay());
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Playing(), "second");
    EXPECT_TRUE(ControllerShown());
    EXPECT_TRUE(controller().isPlaying());

    // The interrupted sequence left the queue when it started: it is not played again.
    PlayThrough();
    EXPECT_FALSE(ControllerShown());
    EXPECT_FALSE(manager().hasQueuedSequences());
    ShowDialog("Three");
    dialog().Hide();
    Frames(10);
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(ControllerShown());
}

// A stage without a database of its own: the store stays empty, the panel offers "N/A" only.
struct StoreCase {
    const char* name;
    std::vector<std::string> databaseStages;
    std::vector<std::string> secondStageSequences;
};

void PrintTo(const StoreCase& storeCase, std::ostream* out) { *out << storeCase.name; }

class StagesWithoutTheirDatabase : public PlotPointSampleScene, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StagesWithoutTheirDatabase, LeaveTheStoreEmptyAndThePanelWithoutAPlayableEntry) {
    std::vector<DatabaseRef> databases;
    for (const std::string& stageId : GetParam().databaseStages)
        databases.push_back(Database(stageId, {"later_" + stageId}));
    StartWith(databases);

    EXPECT_TRUE(StoredSequences().empty());
    EXPECT_TRUE(store().GetAllData<IPlotPointSequenceCollectionData>().empty());
    EXPECT_EQ(PanelEntries(), std::vector<std::string>{"N/A"});
    EXPECT_EQ(panel()._dropdown->value(), 0);
    EXPECT_FALSE(panel()._button->interactable());
    EXPECT_FALSE(panel()._button->Press());
    EXPECT_TRUE(started.empty());

    // The next stage loads its own databases only; one bound to no stage never loads.
    AscendToTheNextStage();
    EXPECT_EQ(StoredSequences(), GetParam().secondStageSequences);
    const bool playable = !GetParam().secondStageSequences.empty();
    EXPECT_EQ(PanelEntries(), playable ? GetParam().secondStageSequences : std::vector<std::string>{"N/A"});
    EXPECT_EQ(panel()._button->interactable(), playable);
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

INSTANTIATE_TEST_SUITE_P(PlotPointSample, StagesWithoutTheirDatabase,
                         ::testing::Values(StoreCase{"NoDatabase", {}, {}},
                                           StoreCase{"OnlyTheNextStages", {"reference_stage_2"}, {"later_reference_stage_2"}},
                                           StoreCase{"OnlyAnUnknownStages", {"no_such_stage"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotPointSampleScene, ThePanelListsTheStagesSequencesAndPlaysTheChosenOneAtOnce) {
    TestSupport::LogLines lines(true);
    StartWith({Database("reference_stage_2", {"later"}), Database("reference_stage_1", {"first", "second"})});
    EXPECT_EQ(StoredSequences(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(PanelEntries(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(panel()._button->interactable());

    // Past the queue and over the sequence that plays.
    Queue("first");
    panel()._dropdown->SetValue(1);
    ASSERT_TRUE(panel()._button->Press());
    EXPECT_EQ(Playing(), "second");
    EXPECT_EQ(controller().currentFrameIndex(), 0);
    EXPECT_TRUE(controller().isPlaying());
    EXPECT_TRUE(ControllerShown());
    EXPECT_EQ(lines.Count("Debug: Playing Plot Point Sequence second"), 1u);

    // While a dialog is open nothing is put on screen, and the panel says so.
    PlayThrough();
    ShowDialog("Open");
    panel()._dropdown->SetValue(0);
    ASSERT_TRUE(panel()._button->Press());
    EXPECT_FALSE(ControllerShown());
    EXPECT_FALSE(controller().isPlaying());
    EXPECT_EQ(lines.Count("Debug: Playing Plot Point Sequence first"), 0u);
    EXPECT_EQ(lines.Count("Debug: Plot Point Sequence first not played"), 1u);
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
}

// The sample's own data through ordinary play: the first day's welcome when the stage begins, a
// sequence for the first field and one for the first goal (after its dialog), and the second
// day's welcome after the ascension.
TEST_F(PlotPointSampleScene, TheSamplesOwnDatabasesPlayThroughTheFirstDayIntoTheSecond) {
    ASSERT_EQ(sample->plotPointDatabases().size(), 2u);
    Start();
    EXPECT_EQ(StoredSequences(),
              (std::vector<std::string>{"reference_welcome", "reference_first_field", "reference_first_claim"}));
    EXPECT_EQ(started, std::vector<std::string>{"reference_welcome"}) << "the new stage plays its welcome";

    // The frame shows its scenery and its picture, caption and speech bubble, and pans.
    ASSERT_TRUE(ControllerShown());
    EXPECT_EQ(controller().sceneryPool().size(), 1u);
    int actors = 0;
    for (int i = 0; i < controller()._actorRoot->childCount(); ++i)
        actors += controller()._actorRoot->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(actors, 3);
    const Engine::Vector3 panStart = controller()._panContainer->localPosition();
    Frames(120);
    EXPECT_NE(controller()._panContainer->localPosition().x, panStart.x);
    PlayThrough();
    EXPECT_FALSE(ControllerShown());

    std::shared_ptr<IGeneratorEntity> field = Generator("field_1");
    ASSERT_NE(field, nullptr);
    field->Buy();
    EXPECT_EQ(Playing(), "reference_first_field");
    PlayThrough();

    HarvestUntil(field, "coins", 20);
    std::shared_ptr<IGoal> coins = Goal(0, "reference_goal_coins");
    ASSERT_TRUE(coins && coins->canClaim());
    stage()->ClaimGoal(coins);
    EXPECT_EQ(dialog().currentDialogId(), CanvasGenericDialog::DialogId::GoalClaimed);
    EXPECT_FALSE(ControllerShown()) << "the goal's sequence waits for its dialog";
    dialog().Hide();
    EXPECT_EQ(Playing(), "reference_first_claim");
    PlayThrough();

    AscendToTheNextStage();
    EXPECT_EQ(stage()->staticDataId(), "reference_stage_2");
    EXPECT_EQ(StoredSequences(), std::vector<std::string>{"reference_day_two"});
    EXPECT_EQ(Playing(), "reference_day_two");
    EXPECT_TRUE(ControllerShown());
    PlayThrough();
    EXPECT_EQ(started, (std::vector<std::string>{"reference_welcome", "reference_first_field", "reference_first_claim",
                                                 "reference_day_two"}));
    EXPECT_TRUE(engineErrors.empty()) << engineErrors.front();
    EXPECT_TRUE(log->entries.empty()) << log->entries.front();
}

} // namespace
