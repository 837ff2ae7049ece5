// Plot-point sequences played the way the tools' front-end plays them: a driver on a bound
// plot-point context loads databases into the store, plays queued sequences on a controller
// and steps them with the continue button, on the stepped clock. Then the actors, their pool
// and layers, and the store's lookups.
#include "cutscenes/ActivationConditions.h"
#include "cutscenes/plotpoint/PlotPointActors.h"
#include "cutscenes/plotpoint/PlotPointData.h"
#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "idle/ContentEvents.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "cutscenes/plotpoint/PlotPointContext.h"
#include "idle/Serializer.h"
#include "idle/StageEvents.h"
#include "idle/StageData.h"
#include "idle/TicworkLog.h"
#include "kernel/Messenger.h"
#include "support/engine/LogLines.h"
#include "cutscenes/CutsceneWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace Ticwork::PlotPoint;
using MessageId = Brasswick::Core::MessageConstants::eMessageConstant;

namespace {

namespace fs = std::filesystem;

// Sends the saved records to a folder the fixture picks and deletes; the folder has to be set
// before Bind.
class FolderPlotPointContext : public Engine::ComponentImpl<FolderPlotPointContext, Ticwork::Tools::Common::PlotPointContext> {
public:
    fs::path folder;

protected:
    fs::path saveFolder() const override { return folder; }
};

// A stage the manager can be told about.
class TestContent : public CutsceneTest::FakeContent {
public:
    using FakeContent::FakeContent;
    // The base content returns no stage, and the manager needs one to know which collections to
    // activate. Null until LoadStage assigns it.
    std::shared_ptr<Ticwork::IStage> currentStage() const override { return stage; }
    std::shared_ptr<Ticwork::IStage> stage;
};

// The front-end's side of the protocol.
class Driver {
public:
    // Keeps references only, so the controller, events and manager must outlive the driver. The
    // delegates point at this object, which is why the fixture holds it by pointer and it must not
    // be copied or moved.
    Driver(PlotPointController& controller, Ticwork::IEventManager& events, IPlotPointManager& manager)
        : controller(controller), events(events), manager(manager) {
        events.Subscribe<PlotPointPlaybackAvailabilityChangedEvent>(Engine::MakeDelegate(this, &Driver::OnAvailability));
        events.Subscribe<PlotPointSequenceQueuedEvent>(Engine::MakeDelegate(this, &Driver::OnQueued));
        events.Subscribe<PlotPointSequenceStartedEvent>(Engine::MakeDelegate(this, &Driver::OnStarted));
        events.Subscribe<PlotPointSequenceEndedEvent>(Engine::MakeDelegate(this, &Driver::OnEnded));
        events.Subscribe<PlotPointSequenceProgressEvent>(Engine::MakeDelegate(this, &Driver::OnProgress));
    }
    // Builds the same five delegates again from the same object and methods so that they match the
    // subscribed ones. Without this the event manager would call into a destroyed driver.
    ~Driver() {
        events.Unsubscribe<PlotPointPlaybackAvailabilityChangedEvent>(Engine::MakeDelegate(this, &Driver::OnAvailability));
        events.Unsubscribe<PlotPointSequenceQueuedEvent>(Engine::MakeDelegate(this, &Driver::OnQueued));
        events.Unsubscribe<PlotPointSequenceStartedEvent>(Engine::MakeDelegate(this, &Driver::OnStarted));
        events.Unsubscribe<PlotPointSequenceEndedEvent>(Engine::MakeDelegate(this, &Driver::OnEnded));
        events.Unsubscribe<PlotPointSequenceProgressEvent>(Engine::MakeDelegate(this, &Driver::OnProgress));
    }
    // Shared by the three handlers that may start something: availability, queued and ended. When
    // playback is withdrawn or a sequence is running it returns early and the queued sequence
    // stays in the manager for a later call.
    void PlayNext() {
        std::shared_ptr<IPlotPointSequenceData> next = manager.GetNextSequence();
        if (!next || !controller.canPlay() || controller.isPlaying()) return;
        // The sequence is put on its first frame before Play, which works on whatever sequence the
        // controller holds.
        controller.SetSequence(next, 0);
        controller.Play();
    }
    void OnAvailability(PlotPointPlaybackAvailabilityChangedEvent& event) {
        if (event.canPlay) {
            PlayNext();
        } else {
            // Pausing comes before hiding, so the controller is no longer playing when its object
            // goes inactive.
            controller.Pause();
            controller.gameObject()->SetActive(false);
        }
    }
    // If another sequence is playing this does nothing, and OnEnded picks up the queued one later.
    void OnQueued(PlotPointSequenceQueuedEvent&) { PlayNext(); }
    // The viewer is shown here and not in PlayNext, so it appears only once a start has really
    // been reported. An event without a sequence is noted as an empty id.
    void OnStarted(PlotPointSequenceStartedEvent& event) {
        started.push_back(event.sequenceData ? event.sequenceData->id() : std::string());
        controller.gameObject()->SetActive(true);
    }
    void OnEnded(PlotPointSequenceEndedEvent& event) {
        ended.push_back(event.sequenceData ? event.sequenceData->id() : std::string());
        // Pause has to come before PlayNext, which refuses to start anything while the controller
        // is playing. Repeated end events are all recorded, so a test can count them.
        controller.Pause();
        controller.gameObject()->SetActive(false);
        PlayNext();
    }
    void OnProgress(PlotPointSequenceProgressEvent&) { ++progress; }

    PlotPointController& controller;
    Ticwork::IEventManager& events;
    IPlotPointManager& manager;
    std::vector<std::string> started;
    std::vector<std::string> ended;
    int progress = 0;
};

class PlotPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        // The process id keeps test processes that run side by side apart. Tests in one process
        // share the name, so the folder is emptied first; otherwise completed sequences saved by
        // an earlier test would keep new ones from starting.
        folder = fs::temp_directory_path() / ("cindervale-plotpoints-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        host = Engine::GameObject::Create("Ticwork");
        listener = host->AddComponent<Ticwork::EngineEventListener>();
        context = host->AddComponent<FolderPlotPointContext>();
        // Must be set before Bind, and the services below can be resolved only after it.
        context->folder = folder;
        context->Bind();
        container = context->dependencyContainer();
        events = container->Resolve<Ticwork::IEventManager>();
        store = container->Resolve<IPlotPointDataProvider>();
        // Held as the concrete class because the tests look at its queue and call its ascend
        // handler directly.
        manager = std::dynamic_pointer_cast<PlotPointManager>(container->Resolve<IPlotPointManager>());
        BuildController();
        // The controller gets its store and events before the driver subscribes, so it is ready
        // for the first sequence the driver hands it.
        controller->Initialize(listener->events(), store, events);
        driver = std::make_unique<Driver>(*controller, *events, *manager);
    }
    void TearDown() override {
        // Taken down against the order of building: the driver unsubscribes while the events and
        // controller still exist, and the controller is cleaned up while its services are still
        // bound.
        driver.reset();
        controller->Cleanup();
        context->UnBind();
        Engine::SpriteRegistry::Clear();
        Brasswick::Core::Messenger::Cleanup();
        Ticwork::TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The tools' canvas: a controller with its roots, button and the three actor templates.
    void BuildController() {
        auto* canvasObject = Engine::RectTransform::Create("PlotPoints")->gameObject();
        canvasObject->AddComponent<Engine::Canvas>()->SetSortingOrder(100);
        templates = Engine::RectTransform::Create("Templates");
        // An inactive parent keeps the templates out of sight; copies are made under the actor
        // root instead.
        templates->gameObject()->SetActive(false);
        // Gives each template its own canvas and layer resolver, so actors made from it can be
        // sorted one by one.
        auto actorTemplate = [&](const std::string& name) {
            auto* object = Engine::RectTransform::Create(name, templates)->gameObject();
            object->AddComponent<Engine::Canvas>();
            auto* resolver = object->AddComponent<PlotPointLayerResolver>();
            return std::make_pair(object, resolver);
        };
        auto [imageObject, imageLayers] = actorTemplate("Image");
        auto* image = imageObject->AddComponent<PlotPointImageActor>();
        image->_image = Engine::Ref<Engine::Image>(imageObject->AddComponent<Engine::Image>());
        image->_layerResolver = Engine::Ref<PlotPointLayerResolver>(imageLayers);
        auto [textObject, textLayers] = actorTemplate("Text");
        auto* text = textObject->AddComponent<PlotPointTextActor>();
        text->_text = Engine::Ref<Engine::Label>(textObject->AddComponent<Engine::Label>());
        text->_layoutRect = Engine::Ref<Engine::RectTransform>(dynamic_cast<Engine::RectTransform*>(textObject->transform()));
        text->_layerResolver = Engine::Ref<PlotPointLayerResolver>(textLayers);
        auto [bubbleObject, bubbleLayers] = actorTemplate("Bubble");
        auto* bubble = bubbleObject->AddComponent<PlotPointSpeechBubbleActor>();
        auto* body = Engine::RectTransform::Create("Body", bubbleObject->transform());
        // Placed off centre so that a flip shows: mirrored, the body goes from x 20 to -20. At 0
        // both sides would look the same.
        body->SetLocalPosition({20, 0, 0});
        bubble->_body = Engine::Ref<Engine::Image>(body->gameObject()->AddComponent<Engine::Image>());
        // The tail is a sibling of the body, so mirroring its scale leaves the body and its text
        // unmirrored.
        bubble->_tail = Engine::Ref<Engine::Image>(Engine::RectTransform::Create("Tail", bubbleObject->transform())
                                                       ->gameObject()->AddComponent<Engine::Image>());
        bubble->_text = Engine::Ref<Engine::Label>(body->gameObject()->AddComponent<Engine::Label>());
        bubble->_layerResolver = Engine::Ref<PlotPointLayerResolver>(bubbleLayers);

        // Scenery and actors hang under the pan container and move with it; the continue button
        // hangs under the canvas and stays in place.
        auto* pan = Engine::RectTransform::Create("Pan", canvasObject->transform());
        auto* scenery = Engine::RectTransform::Create("Scenery", pan);
        auto* actors = Engine::RectTransform::Create("Actors", pan);
        auto* button = Engine::RectTransform::Create("Continue", canvasObject->transform())->gameObject()->AddComponent<Engine::Button>();
        // Sits on the canvas object itself, so switching the controller's object off hides the
        // whole viewer, button included.
        controller = canvasObject->AddComponent<PlotPointController>();
        controller->_imageActor = Engine::Ref<PlotPointImageActor>(image);
        controller->_textActor = Engine::Ref<PlotPointTextActor>(text);
        controller->_speechBubbleActor = Engine::Ref<PlotPointSpeechBubbleActor>(bubble);
        controller->_panContainer = Engine::Ref<Engine::RectTransform>(pan);
        controller->_sceneryRoot = Engine::Ref<Engine::Transform>(scenery);
        controller->_actorRoot = Engine::Ref<Engine::Transform>(actors);
        controller->_continueButton = Engine::Ref<Engine::Button>(button);
        // The continue button is wired when the controller is made; this one was set afterwards.
        button->onClick.AddListener(Engine::MakeDelegate(controller, &PlotPointController::HandleContinueButtonClick));
        // Kept so that Tap can press the real button instead of calling the handler.
        continueButton = button;
    }

    // ---- Authoring
    struct FrameSpec {
        // Listed in playing order. The members are filled by position, actions then pan then
        // actors, so FrameSpec{{}, {}, {...}} describes a frame with actors alone.
        std::vector<std::shared_ptr<BasePlotPointActionData>> actions;
        // Where the container stands when the frame is shown, before any of its pan actions run.
        Engine::Vector2 pan;
        std::vector<std::shared_ptr<PlotPointBaseActorData>> actors;
    };
    // The id becomes the record's key in the database, so actions in one database need different
    // ids. The same goes for the two helpers below.
    static std::shared_ptr<WaitPlotPointActionData> Wait(const std::string& id, float seconds) {
        auto wait = std::make_shared<WaitPlotPointActionData>(id);
        wait->_seconds = seconds;
        return wait;
    }
    static std::shared_ptr<PanPlotPointActionData> Pan(const std::string& id, float seconds, Engine::Vector2 end) {
        auto pan = std::make_shared<PanPlotPointActionData>(id);
        pan->_seconds = seconds;
        // The end is a position for the container, not a distance: with (10, 0) then (10, 20), the
        // second pan moves only in y.
        pan->_endPosition = end;
        return pan;
    }
    static std::shared_ptr<NextFramePlotPointActionData> Next(const std::string& id) {
        return std::make_shared<NextFramePlotPointActionData>(id);
    }
    // A database of one collection for `stageId` with one sequence per entry; each sequence's
    // activator waits for the message.
    std::shared_ptr<PlotPointDatabase> Database(const std::string& collectionId, const std::string& stageId,
                                                const std::vector<std::pair<std::string, std::vector<FrameSpec>>>& sequences,
                                                MessageId message = MessageId::HideAllDragons) {
        // Records point at each other by id, not by pointer: an activator names a condition and a
        // sequence, a sequence names its frames, a frame names its actions. Each record therefore
        // also has to be put into the database's own lists, or the lookup by id would fail after
        // loading.
        auto database = std::make_shared<PlotPointDatabase>();
        auto collectionAsset = std::make_shared<PlotPointSequenceCollectionDataAsset>();
        auto collection = std::make_shared<PlotPointSequenceCollectionData>(collectionId);
        collection->SetStage(stageId);
        // One condition serves every sequence of the collection, so a single broadcast meets all
        // its activators. Sequences that must start separately need databases with different
        // messages.
        auto condition = std::make_shared<Ticwork::PlotPoint::MessageBroadcastActivationConditionDataAsset>();
        condition->_data._id = collectionId + "_condition";
        condition->_data.MessageConstant = message;
        database->_activationConditions.push_back({condition->_data._id, condition});
        for (const auto& [sequenceId, frames] : sequences) {
            auto sequenceAsset = std::make_shared<PlotPointSequenceDataAsset>();
            auto sequence = std::make_shared<PlotPointSequenceData>(sequenceId);
            for (std::size_t f = 0; f < frames.size(); ++f) {
                auto frameAsset = std::make_shared<PlotPointFrameDataAsset>();
                auto frame = PlotPointFrameData::Create();
                // Made from the sequence id and the position, so the frames of "pans" are
                // "pans_frame0" and "pans_frame1". Sequence ids must differ across databases
                // loaded together, or their frames would collide.
                frame->SetId(sequenceId + "_frame" + std::to_string(f));
                frame->SetPanPosition(frames[f].pan);
                for (const auto& action : frames[f].actions) {
                    // The number of ids already present is the next free index: 0 for the first
                    // action, 1 for the second.
                    frame->AddAction(action->id(), frame->actionIds().size());
                    // Each kind of action needs its own asset class, so the kind is found by
                    // casting. A new kind needs a branch here; otherwise the frame would name an
                    // action that has no record.
                    if (auto wait = std::dynamic_pointer_cast<WaitPlotPointActionData>(action)) {
                        auto asset = std::make_shared<WaitPlotPointActionDataAsset>();
                        asset->_data = wait;
                        database->_actions.push_back({wait->id(), asset});
                    } else if (auto pan = std::dynamic_pointer_cast<PanPlotPointActionData>(action)) {
                        auto asset = std::make_shared<PanPlotPointActionDataAsset>();
                        asset->_data = pan;
                        database->_actions.push_back({pan->id(), asset});
                    } else if (auto next = std::dynamic_pointer_cast<NextFramePlotPointActionData>(action)) {
                        auto asset = std::make_shared<NextFramePlotPointActionDataAsset>();
                        asset->_data = next;
                        database->_actions.push_back({next->id(), asset});
                    }
                }
                // Actors are stored in the frame itself and need no entry in the database lists.
                for (const auto& actor : frames[f].actors) frame->AddActor(actor);
                frameAsset->SetData(frame);
                database->_frames.push_back({frame->id(), frameAsset});
                sequence->AddFrame(frame->id(), f);
            }
            sequenceAsset->SetData(sequence);
            database->_sequences.push_back({sequenceId, sequenceAsset});
            // Runs once per sequence with the same condition id. Two entries with the same
            // sequence id would leave one activator, since adding replaces by sequence.
            collection->AddActivator(condition->_data._id, sequenceId);
        }
        collectionAsset->SetData(collection);
        database->_sequenceCollection = {collectionId, collectionAsset};
        return database;
    }
    // The stage is loaded: the front-end fills the store, then the stage is selected.
    void LoadStage(const std::vector<std::shared_ptr<PlotPointDatabase>>& databases, const std::string& stageId) {
        // The store has to be full before the stage is selected, because selecting activates the
        // collections and looks their records up at once.
        store->Clear();
        for (const auto& database : databases)
            if (database->associatedStageId() == stageId) database->Load(*store);
        // Set before the event goes out: the handlers reach the stage through the content they are
        // given. The same content object is used for each load.
        content->stage = std::make_shared<CutsceneTest::FakeStage>(stageId);
        auto selected = events->Get<Ticwork::StageSelectedEvent>();
        // A failed fatal assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(selected);
        selected->SetContent(content);
        events->Dispatch(selected);
    }
    static void Step(int frames = 1) {
        // Each step is 100 ms, so Step(10) is one second, half of a two-second pan.
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(100);
    }
    Engine::Vector2 PanAt() const {
        const Engine::Vector3 at = controller->_panContainer->localPosition();
        return {at.x, at.y};
    }
    // Goes through the button and fails the test if the press is not taken, as opposed to calling
    // the handler directly.
    void Tap() { ASSERT_TRUE(continueButton->Press()); }
    // Returns the active children in the order they hang under the root. Pooled actors that are
    // hidden stay children but are left out.
    std::vector<PlotPointBaseActor*> ShownActors() const {
        std::vector<PlotPointBaseActor*> shown;
        Engine::Transform* root = controller->_actorRoot.Get();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->gameObject()->activeSelf())
                shown.push_back(root->GetChild(i)->gameObject()->GetComponent<PlotPointBaseActor>());
        return shown;
    }

    TestSupport::LogLines log;
    fs::path folder;
    Engine::GameObject* host = nullptr;
    Ticwork::EngineEventListener* listener = nullptr;
    FolderPlotPointContext* context = nullptr;
    std::shared_ptr<Ticwork::IDependencyContainer> container;
    std::shared_ptr<Ticwork::IEventManager> events;
    std::shared_ptr<IPlotPointDataProvider> store;
    // Points to the same manager the container resolves, so the tests see the queue the driver
    // draws from.
    std::shared_ptr<PlotPointManager> manager;
    Engine::RectTransform* templates = nullptr;
    PlotPointController* controller = nullptr;
    Engine::Button* continueButton = nullptr;
    std::unique_ptr<Driver> driver;
    std::shared_ptr<TestContent> content = std::make_shared<TestContent>("main");
};

TEST_F(PlotPointTest, AMetConditionQueuesAndPlaysTheSequenceAndTheLastTapEndsItEveryTime) {
    auto database = Database("day1_story", "day1",
                             {{"intro", {FrameSpec{{Wait("w1", 1)}}, FrameSpec{}}}});
    // Selecting the stage sets the condition waiting but starts nothing; the broadcast below is
    // what queues the sequence, and the driver plays it in the same call.
    LoadStage({database}, "day1");
    EXPECT_TRUE(driver->started.empty());
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    EXPECT_EQ(driver->started, std::vector<std::string>{"intro"});
    EXPECT_FALSE(manager->hasQueuedSequences()) << "a started sequence leaves the queue";
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_EQ(controller->currentFrameIndex(), 0);

    // A tap during the wait completes it; the frame stays.
    Step();
    // Only 100 ms of the one-second wait have passed, so the wait is still running when the tap
    // arrives.
    Tap();
    EXPECT_EQ(controller->actions()[0][0]->state(), PlotPointActionState::Complete);
    EXPECT_EQ(controller->currentFrameIndex(), 0);
    // With no action left to finish, the same tap now moves to the second frame.
    Tap();
    EXPECT_EQ(controller->currentFrameIndex(), 1);

    // Every tap on the last frame reports the end again, until the driver hides the viewer.
    Tap();
    EXPECT_EQ(driver->ended, std::vector<std::string>{"intro"});
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    // Calls the handler itself, because the button now sits under a hidden object.
    controller->HandleContinueButtonClick();
    EXPECT_EQ(driver->ended, (std::vector<std::string>{"intro", "intro"}));
    EXPECT_EQ(controller->currentFrameIndex(), 1) << "the last frame stays shown";

    // The collection's saved record lists the sequence each time it ended.
    auto collection = store->GetData<IPlotPointSequenceCollectionData>("day1_story");
    // The saved record is made when there is something to save, so it is checked before it is
    // read.
    ASSERT_TRUE(collection->savedData());
    EXPECT_EQ(collection->savedData()->completedSequenceIds(), (std::vector<std::string>{"intro", "intro"}));

    // Played once: after the records are written, a later load of the stage does not start it again.
    container->Resolve<Ticwork::ISerializer>()->SerializeDirty();
    // The condition has already been met once; sending the message again must not queue the
    // sequence a second time.
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    LoadStage({database}, "day1");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // Still one start, after one broadcast before the reload and one after it.
    EXPECT_EQ(driver->started.size(), 1u);
}

TEST_F(PlotPointTest, ATapDuringAPanPutsTheContainerAtItsEndAndPausingUndoesTheFramesPans) {
    auto database = Database("story", "day1",
                             {{"pans", {FrameSpec{{Pan("p1", 2, {10, 0}), Pan("p2", 2, {10, 20})}, {0, 0}}, FrameSpec{}}}});
    LoadStage({database}, "day1");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    Step(10); // half of the first pan
    // Ten steps make one of the pan's two seconds, so x is halfway from 0 to 10.
    EXPECT_NEAR(PanAt().x, 5, 1e-3) << PanAt().x << "," << PanAt().y;
    EXPECT_EQ(controller->actions()[0][0]->name(), "Pan to (10,0) in 2 Seconds");

    // Pausing undoes the frame's started pans: the container is back where the first began.
    controller->Pause();
    // Pausing here is not a freeze: the container returns to 0 and the action to Pending, so
    // playing again covers the full distance once more.
    EXPECT_NEAR(PanAt().x, 0, 1e-3);
    EXPECT_EQ(controller->actions()[0][0]->state(), PlotPointActionState::Pending);
    // Playing again starts the frame's actions from the first.
    controller->Play();
    Step(10);
    EXPECT_NEAR(PanAt().x, 5, 1e-3);

    // A tap puts every running and waiting pan of the frame at its end.
    Tap();
    // The running pan ends at (10, 0) and the waiting one at (10, 20), so the container lands on
    // (10, 20).
    EXPECT_NEAR(PanAt().x, 10, 1e-3);
    EXPECT_NEAR(PanAt().y, 20, 1e-3);
    // An idle action queue is what lets the next tap change the frame. The tap that finished the
    // pans did not do so itself.
    EXPECT_FALSE(controller->actionQueueActive());
    EXPECT_EQ(controller->currentFrameIndex(), 0);
    Tap();
    EXPECT_EQ(controller->currentFrameIndex(), 1);
}

TEST_F(PlotPointTest, ANextFrameActionMovesOnByItselfAndItsOwnCompletionCallsNothingMore) {
    // The third, empty frame leaves room for a mistake to show: a completion that advanced twice
    // would land on index 2 instead of 1.
    auto database = Database("story", "day1",
                             {{"auto", {FrameSpec{{Wait("w", 0.2f), Next("n")}}, FrameSpec{{Wait("w2", 5)}}, FrameSpec{}}}});
    LoadStage({database}, "day1");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    // 300 ms are enough for the 0.2 second wait and the automatic move, and far too short for the
    // five-second wait that follows.
    Step(3);
    EXPECT_EQ(controller->currentFrameIndex(), 1);
    EXPECT_EQ(controller->currentActionIndex(), 0);
    EXPECT_EQ(controller->actions()[1][0]->state(), PlotPointActionState::Processing);
    // Moving on while the action is still completing must not lead to a second attempt to change
    // the frame.
    EXPECT_EQ(log.Count("Attempted to set Plot Point frame index out of bounds"), 0u);
}

TEST_F(PlotPointTest, StartingAtFrameTwoSkipsTheEarlierFramesActionsWithOneProgressEvent) {
    auto database = Database("story", "day1",
                             {{"late", {FrameSpec{{Pan("a", 3, {4, 0})}}, FrameSpec{{Pan("b", 3, {4, 9})}}, FrameSpec{}}}});
    LoadStage({database}, "day1");
    // No message is broadcast here; the sequence is taken from the store and set by hand, so the
    // driver's queue plays no part.
    auto sequence = store->GetData<IPlotPointSequenceData>("late");
    controller->SetSequence(sequence, 2);
    // Two frames are passed over, yet listeners hear of it once, after the jump.
    EXPECT_EQ(driver->progress, 1);
    EXPECT_EQ(controller->currentFrameIndex(), 2);
    EXPECT_EQ(controller->actions()[0][0]->state(), PlotPointActionState::Complete);
    EXPECT_EQ(controller->actions()[1][0]->state(), PlotPointActionState::Complete);
    // The skipped pans would leave x at 4. Frame two's position is applied after them, so x is 0.
    EXPECT_NEAR(PanAt().x, 0, 1e-3) << "frame two's own pan position is shown";

    // The same index again: no progress event.
    controller->SetFrameIndex(2);
    EXPECT_EQ(driver->progress, 1);
    // Three frames allow the indexes 0 to 2. The refused call must leave the current frame as it
    // was.
    EXPECT_THROW(controller->SetFrameIndex(3), Ticwork::ArgumentOutOfRangeException);
    EXPECT_EQ(controller->currentFrameIndex(), 2);
}

TEST_F(PlotPointTest, AQueuedSequenceWaitsForThePlayingOneAndForPlayback) {
    // The two collections wait for different messages, so each sequence can be queued at a chosen
    // moment.
    auto first = Database("one", "day1", {{"first", {FrameSpec{}}}}, MessageId::HideAllDragons);
    auto second = Database("two", "day1", {{"second", {FrameSpec{}}}}, MessageId::ForceSetStage);
    LoadStage({first, second}, "day1");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    Brasswick::Core::Messenger::Broadcast(MessageId::ForceSetStage);
    EXPECT_EQ(driver->started, std::vector<std::string>{"first"});
    // The driver was told about the second sequence but returned early because the first is
    // playing, so it is still in the queue.
    EXPECT_TRUE(manager->hasQueuedSequences());

    // This event is a request; the driver reacts to the availability change that follows from it,
    // pausing and hiding the viewer.
    auto withdraw = events->Get<PlotPointSetPlaybackAvailabilityEvent>();
    withdraw->canPlay = false;
    events->Dispatch(withdraw);
    EXPECT_FALSE(controller->gameObject()->activeSelf()) << "a dialog opened over the viewer";
    // Ending works even while playback is withdrawn. The driver then looks for the next sequence,
    // but canPlay is false and the second one stays queued.
    controller->HandleContinueButtonClick();
    EXPECT_EQ(driver->ended, std::vector<std::string>{"first"});
    EXPECT_EQ(driver->started, std::vector<std::string>{"first"}) << "playback is withdrawn";
    // Asking directly is refused as well, so the guard does not depend on the driver.
    controller->Play();
    EXPECT_EQ(log.Count(PlotPointController::PlaybackWarning), 0u) << "the warning goes to the framework log";
    EXPECT_FALSE(controller->isPlaying());

    auto allow = events->Get<PlotPointSetPlaybackAvailabilityEvent>();
    allow->canPlay = true;
    // Playback coming back is enough to start the waiting sequence; no new message is needed.
    events->Dispatch(allow);
    EXPECT_EQ(driver->started, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PlotPointTest, AnActivatorWithMissingRecordsStopsTheLaterOnesOfItsCollection) {
    auto database = Database("story", "day1", {{"a", {FrameSpec{}}}, {"b", {FrameSpec{}}}, {"c", {FrameSpec{}}}});
    auto& collection = *database->_sequenceCollection->record();
    // Changed after the database was built, so the other records are complete and only the second
    // activator points at nothing.
    collection._activators[1]->_plotPointSequenceId = "missing";
    store->Clear();
    database->Load(*store);
    content->stage = std::make_shared<CutsceneTest::FakeStage>("day1");
    auto selected = events->Get<Ticwork::StageSelectedEvent>();
    selected->SetContent(content);
    // The stage is selected by hand here so that the check covers the dispatch alone. The
    // exception from the handler comes out of Dispatch to the caller.
    EXPECT_THROW(events->Dispatch(selected), PlotPointDataNotFoundException);
    // Activators are started in list order. The failure at index 1 leaves index 0 with its
    // condition and ends the loop before index 2.
    EXPECT_TRUE(collection._activators[0]->_condition) << "the one before started";
    EXPECT_FALSE(collection._activators[1]->_condition);
    EXPECT_FALSE(collection._activators[2]->_condition) << "the ones after did not";
}

TEST_F(PlotPointTest, ActivatingACollectionAgainLetsItsFirstConditionsGo) {
    auto database = Database("story", "day1", {{"once", {FrameSpec{}}}});
    LoadStage({database}, "day1");
    // Announcing the data again activates the collection a second time with the same ids. If the
    // first conditions kept listening, the one broadcast below would queue the sequence twice.
    database->Load(*store); // a second load for the selected stage
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    EXPECT_EQ(driver->started, std::vector<std::string>{"once"});
    // The sequence has a single frame without actions, so one tap ends it.
    Tap();
    Step();
    EXPECT_FALSE(manager->hasQueuedSequences()) << "queued once, not once per activation";
}

TEST_F(PlotPointTest, AscendingForgetsTheStagesCompletedSequences) {
    auto database = Database("story", "day1", {{"s", {FrameSpec{}}}});
    LoadStage({database}, "day1");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);
    Tap();
    auto collection = store->GetData<IPlotPointSequenceCollectionData>("story");
    ASSERT_TRUE(collection->savedData());
    EXPECT_EQ(collection->savedData()->completedSequenceIds(), std::vector<std::string>{"s"});
    // Writes the completed sequence first, so that ascending has a stored record to forget and not
    // just one in memory.
    container->Resolve<Ticwork::ISerializer>()->SerializeDirty();
    auto ascended = events->Get<Ticwork::AscensionCompletePlayerEvent>();
    ASSERT_TRUE(ascended);
    // Calls the manager's handler directly with a pooled event, so no other listener for ascending
    // takes part.
    manager->OnAscend(*ascended);
    // The record is gone altogether, not merely emptied.
    EXPECT_FALSE(collection->savedData());
    LoadStage({database}, "day1");
    // Selecting the stage again makes a new saved record, and its list starts empty.
    EXPECT_TRUE(store->GetData<IPlotPointSequenceCollectionData>("story")->savedData()->completedSequenceIds().empty());
}

TEST_F(PlotPointTest, FramesShowTheirActorsFromThePoolAndSortThemByLayer) {
    // Two atlases stand for two textures: a1 and a2 share the first and b1 has the second. Reuse
    // of a pooled image actor depends on that.
    Engine::SpriteRegistry::BindAtlas(Engine::SpriteRegistry::ParseAtlas(
        "Test/A.json", R"({"size": [64, 64], "sprites": [{"name": "a1", "x": 0, "y": 0, "w": 32, "h": 32},
                                                        {"name": "a2", "x": 32, "y": 0, "w": 16, "h": 16}]})"));
    Engine::SpriteRegistry::BindAtlas(Engine::SpriteRegistry::ParseAtlas(
        "Test/B.json", R"({"size": [64, 64], "sprites": [{"name": "b1", "x": 0, "y": 0, "w": 20, "h": 20}]})"));
    // The defaults give a background actor without offset, so only the first image below asks for
    // another layer.
    auto image = [](const std::string& sprite, PlotPointLayer layer = PlotPointLayer::Background, int offset = 0) {
        auto data = std::make_shared<PlotPointImageActorData>();
        data->_sprite = sprite;
        data->SetLayerValues(layer, offset);
        return data;
    };
    auto text = std::make_shared<PlotPointTextActorData>();
    // 31 + 1 + 8 make 40 characters, longer than the 32 that a name keeps. Cutting at 32 leaves
    // the space last, which brings out the trimming.
    text->_text = std::string(31, 'a') + " " + std::string(8, 'b');
    ASSERT_EQ(text->_text.size(), 40u);
    auto database = Database("story", "day1",
                             {{"art", {FrameSpec{{}, {}, {image("a1", PlotPointLayer::Foreground, 3), text, image("a1")}},
                                       FrameSpec{{}, {}, {image("a2")}},
                                       FrameSpec{{}, {}, {image("b1")}},
                                       FrameSpec{{}, {}, {image("")}}}}});
    LoadStage({database}, "day1");
    Brasswick::Core::Messenger::Broadcast(MessageId::HideAllDragons);

    std::vector<PlotPointBaseActor*> shown = ShownActors();
    ASSERT_EQ(shown.size(), 3u) << "two records of a kind get two actors";
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0]->GetComponent<Engine::Canvas>()->sortingOrder(), 123);
    EXPECT_EQ(shown[0]->GetLayerText(), "Foreground + 3");
    // The text was added between the images but comes last, because a frame lists its images
    // before its texts.
    const std::string textName = shown[2]->gameObject()->name();
    EXPECT_EQ(textName, "PlotPointTextActor (" + std::string(31, 'a') + "...)")
        << "32 characters kept, the space after them trimmed";
    auto* first = dynamic_cast<PlotPointImageActor*>(shown[0]);
    ASSERT_NE(first, nullptr);

    // Same texture: a pooled actor is reused and keeps its picture and size.
    Tap();
    shown = ShownActors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], first);
    // The frame's record names a2, but the reused actor still shows a1.
    EXPECT_EQ(first->_image->sprite(), "a1");
    // Another texture: a new actor.
    Tap();
    shown = ShownActors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], first);
    // The pooled actors hold the other texture, so none of them fits and a fourth one is made.
    EXPECT_EQ(dynamic_cast<PlotPointImageActor*>(shown[0])->_image->sprite(), "b1");
    // No sprite: any pooled image actor will do.
    Tap();
    shown = ShownActors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->gameObject()->name(), "PlotPointImageActor (Unset)");
    // Hidden actors stay under the root and are counted: two images and a text from the first
    // frame, plus the image for b1. The second and fourth frames add none.
    EXPECT_EQ(controller->_actorRoot->childCount(), 4) << "three actors for the first frame, one more for the other texture";
}

TEST_F(PlotPointTest, ASpeechBubbleFlipsItsTailAndBodyAndATextKeepsItsFontWhenTheRecordNamesNone) {
    auto bubble = std::make_shared<PlotPointSpeechBubbleActorData>();
    bubble->_flip = true;
    // The record makes its own actor under the given root and applies itself, so the flip is
    // visible without a call to Set.
    auto* actor = dynamic_cast<PlotPointSpeechBubbleActor*>(bubble->CreateActor(controller->_actorRoot.Get()));
    ASSERT_NE(actor, nullptr);
    EXPECT_LT(actor->_tail->transform()->localScale().x, 0);
    EXPECT_NEAR(actor->_body->transform()->localPosition().x, -20, 1e-4);
    bubble->_flip = false;
    // The same actor is set again without the flip. It must return to its authored x of 20, so a
    // flip cannot depend on where the body stands at that moment.
    actor->Set(bubble);
    EXPECT_GT(actor->_tail->transform()->localScale().x, 0);
    EXPECT_NEAR(actor->_body->transform()->localPosition().x, 20, 1e-4);

    auto text = std::make_shared<PlotPointTextActorData>();
    auto* textActor = dynamic_cast<PlotPointTextActor*>(text->CreateActor(controller->_actorRoot.Get()));
    ASSERT_NE(textActor, nullptr);
    // The font is set on the label beforehand; a record that names no font must leave it alone and
    // not clear it.
    textActor->_text->SetFont("Fonts/Shown");
    textActor->Set(text);
    EXPECT_EQ(textActor->_text->font(), "Fonts/Shown");
}

// One row of the table below: the layer and signed offset put into the record, and the text the
// actor must then give.
struct LayerCase {
    PlotPointLayer layer;
    int32_t offset;
    const char* text;
};

TEST_F(PlotPointTest, LayerTextsNameTheLayerAndTheOffset) {
    // One record and one actor serve all rows, so each Set has to replace the text of the row
    // before.
    auto data = std::make_shared<PlotPointImageActorData>();
    auto* actor = dynamic_cast<PlotPointBaseActor*>(data->CreateActor(controller->_actorRoot.Get()));
    ASSERT_NE(actor, nullptr);
    // The sign is written between the layer and the number, so -1 reads "- 1", and an offset of 0
    // is left out.
    for (const LayerCase& c : {LayerCase{PlotPointLayer::Foreground, 2, "Foreground + 2"},
                               LayerCase{PlotPointLayer::Background, -1, "Background - 1"},
                               LayerCase{PlotPointLayer::Midground, 0, "Midground"}}) {
        data->SetLayerValues(c.layer, c.offset);
        actor->Set(data);
        EXPECT_EQ(actor->GetLayerText(), c.text);
    }
}

// ---- The store

TEST(PlotPointStore, KeysRecordsByTheTypeTheyWereAddedUnderAndNamesWhatIsMissing) {
    // Made without an event manager, which is enough because this test never announces added data.
    PlotPointDataProvider store(nullptr);
    auto first = std::make_shared<PlotPointSequenceData>("s");
    auto second = std::make_shared<PlotPointSequenceData>("s");
    store.AddData<IPlotPointSequenceData>(first);
    store.AddData<IPlotPointSequenceData>(second);
    // The type is part of the key, so the same record can also be stored under its base interface
    // without touching the entry above.
    store.AddData<IPlotPointData>(first);
    EXPECT_EQ(store.GetData<IPlotPointSequenceData>("s"), second) << "the same id under one type keeps the second";
    EXPECT_EQ(store.GetData<IPlotPointData>("s"), first) << "under another type both are kept";
    EXPECT_EQ(store.GetAllData<IPlotPointSequenceData>().size(), 1u);
    EXPECT_TRUE(store.GetAllData<IPlotPointFrameData>().empty());
    // An empty list of ids gives an empty result even though no frame is stored; asking for an id
    // of that type throws, as the next block shows.
    EXPECT_TRUE(store.GetData<IPlotPointFrameData>(std::vector<std::string>{}).empty());
    // There is one result per id asked for, so a repeated id gives the record twice.
    EXPECT_EQ(store.GetData<IPlotPointSequenceData>(std::vector<std::string>{"s", "s"}).size(), 2u);

    try {
        // With no record of the type at all, the message names the type; the next block covers a
        // type that has records but lacks the id, and its message names both.
        store.GetData<IPlotPointFrameData>(std::vector<std::string>{"f"});
        // Reached only if nothing was thrown. It records a failure without throwing, so the
        // handler below cannot swallow it.
        ADD_FAILURE() << "no frames are stored";
    } catch (const PlotPointDataNotFoundException& e) {
        EXPECT_STREQ(e.what(), "No Plot Point Data of type IPlotPointFrameData could be found");
    }
    try {
        store.GetData<IPlotPointSequenceData>("t");
        ADD_FAILURE() << "no such sequence";
    } catch (const PlotPointDataNotFoundException& e) {
        EXPECT_STREQ(e.what(), "IPlotPointSequenceData with ID t could not be found");
    }
    // Removing from a type that has no records reports false instead of throwing, unlike looking
    // one up.
    EXPECT_FALSE(store.RemoveData<IPlotPointFrameData>("s"));
    EXPECT_TRUE(store.RemoveAllData<IPlotPointSequenceData>());
    EXPECT_TRUE(store.GetAllData<IPlotPointSequenceData>().empty());
    // The result tells whether anything was removed, so the second call is false.
    EXPECT_FALSE(store.RemoveAllData<IPlotPointSequenceData>());
}

TEST(PlotPointRecords, FramesListImagesThenTextsThenBubblesAndCollectionsReplaceAnActivatorInPlace) {
    PlotPointFrameData frame;
    auto bubble = std::make_shared<PlotPointSpeechBubbleActorData>();
    auto text = std::make_shared<PlotPointTextActorData>();
    auto image = std::make_shared<PlotPointImageActorData>();
    // Added in the reverse of the expected order, so the result can only come from grouping by
    // kind.
    frame.AddActor(bubble);
    frame.AddActor(text);
    frame.AddActor(image);
    // A null actor is ignored, which is why the count below is 3 and not 4.
    frame.AddActor(nullptr);
    const auto actors = frame.actors();
    ASSERT_EQ(actors.size(), 3u);
    EXPECT_EQ(actors[0], image);
    EXPECT_EQ(actors[1], text);
    EXPECT_EQ(actors[2], bubble);
    // 32 hexadecimal digits and 4 hyphens make 36. The frame has an id although none was set.
    EXPECT_EQ(frame.id().size(), 36u) << "a fresh GUID";

    PlotPointSequenceCollectionData collection("c");
    collection.AddActivator("cond1", "seq");
    collection.AddActivator("cond2", "other");
    // Activators are matched by sequence id. This one replaces the condition of the first entry at
    // index 0, so "other" keeps its place and the count stays 2.
    collection.AddActivator("cond3", "seq");
    ASSERT_EQ(collection._activators.size(), 2u);
    EXPECT_EQ(collection._activators[0]->plotPointActivationConditionId(), "cond3");
    // Looks for a sequence id, not a condition id.
    EXPECT_TRUE(collection.Contains("other"));
    EXPECT_FALSE(collection.Contains("nothing"));
}

} // namespace
