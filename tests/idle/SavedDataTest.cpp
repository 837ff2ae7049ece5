// Saved records and the saved-data manager: ids, the one-object-per-id cache,
// stamping and dirtying, and the flush on the framework timer, on pause, on
// quit and on content clear; plus the framework container they resolve from.
#include "idle/ClearContentPlayerEvent.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/ILastActiveContent.h"
#include "idle/ISavedDataProvider.h"
#include "idle/JsonSerializer.h"
#include "idle/SavedData.h"
#include "idle/SavedDataManager.h"
#include "idle/SerializationEvents.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"

#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>


namespace fs = std::filesystem;
using namespace Ticwork;

namespace {

// Start time given to both the stepped clock and the timer service. Expected stamps are written as
// T0 plus an offset, so a change made after At(100) must show T0 + 100.
constexpr int64_t T0 = 1767225600000;

// ISavedData is a virtual base so that a record class which also reaches it through another
// virtual path holds one copy. With two copies, the conversion to a shared ISavedData pointer in
// CoinData::CreateSavedData would be ambiguous.
class ICoinSavedData : public virtual ISavedData {
public:
    virtual double amount() const = 0;
    virtual void SetAmount(double amount) = 0;
};
ENGINE_INTERFACE(ICoinSavedData, ISavedData);

// Smallest concrete record the tests can change. Its setters store the value and then call Save,
// which stamps the record and marks it dirty; the text is made later, at the flush, so several
// changes between two flushes end up as one write of the last value.
class CoinSavedData : public BaseSavedData, public ICoinSavedData {
public:
    CoinSavedData() = default;
    CoinSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    double amount() const override { return _amount; }
    void SetAmount(double amount) override {
        _amount = amount;
        Save();
    }
    // Assigns the fields directly instead of calling SetAmount, so both are back at their defaults
    // before the single Save. Reset thus counts as a change: the next flush writes the default
    // values to disk.
    void Reset() override {
        _amount = 0;
        _obtained = false;
        Save();
    }

private:
    double _amount = 0;
    bool _obtained = false;
    // The field names are the JSON keys, and they follow the base class's keys in the order given
    // here. Renaming or reordering them changes the stored text, which the tests compare
    // literally, as in "_amount":5.0,"_obtained":false.
    ENGINE_JSON_FIELDS(CoinSavedData, BaseSavedData, _amount, _obtained)
    TICWORK_SAVED_DATA(CoinSavedData)
};
ENGINE_CLASS(CoinSavedData, BaseSavedData, ICoinSavedData);

class CoinData : public ISavedDataProvider {
public:
    // With true, the manager puts the user's content id in front of the saved id, so "gold" under
    // "mg01" becomes "mg01_gold". With false, "gems" stays "gems" whatever the content is.
    explicit CoinData(bool contentSpecific) : _contentSpecific(contentSpecific) {}
    bool isContentSpecific() const { return _contentSpecific; }
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override {
        // Counted so that a test can tell a cached record from a new one: two requests for the
        // same id must leave this at 1.
        ++created;
        return std::make_shared<CoinSavedData>(savedId, container);
    }
    int created = 0;

private:
    bool _contentSpecific;
};
ENGINE_CLASS(CoinData, ISavedDataProvider);

// Content whose record the test sets by hand. Once passed to OnContentInitialized, that record is
// stamped at each flush until the content is cleared, even if nothing else changed it.
class StubContent : public ILastActiveContent {
public:
    std::shared_ptr<ISavedData> lastActiveSavedData() const override { return record; }
    std::shared_ptr<ISavedData> record;
};
ENGINE_CLASS(StubContent, ILastActiveContent);

// Records every write; the game's serializer overrides Serialize the same way.
class WriteRecordingSerializer : public JsonSerializer {
public:
    using JsonSerializer::JsonSerializer;
    // Notes the id and text before handing over to the real serializer, so a write that fails on
    // disk is still in the list. The entries count calls, not files.
    bool Serialize(const std::string& savedId, const ISavedData& record) override {
        writes.push_back(savedId + " " + ToText(record));
        return JsonSerializer::Serialize(savedId, record);
    }
    std::vector<std::string> writes;
};
ENGINE_CLASS(WriteRecordingSerializer, JsonSerializer);

// Keeps warnings and exceptions only, each tagged with its kind. An empty list therefore means
// that neither was logged; it says nothing of other levels.
class SavedDataLogRecorder : public NullLogger {
public:
    void LogWarning(std::string_view message) override { lines.push_back("Warning:" + std::string(message)); }
    void LogException(const std::exception& exception) override {
        lines.push_back("Exception:" + std::string(exception.what()));
    }
    std::vector<std::string> lines;
};

fs::path MakeTempFolder() { return FrameworkSceneSupport::MakeTempFolder("saved"); }

// The services the manager resolves, bound as the framework context binds them.
struct World {
    // Build order matters. The user record needs the serializer and timer, the clear event needs
    // the user record, and the manager's Load comes after all the bindings because resolving an
    // unbound type throws. The timer is set to T0 before any record exists, so that no record is
    // created with another time.
    explicit World(const fs::path& folder, bool withEventBlueprints = true,
                   JsonSerializer::Writes writes = JsonSerializer::Writes::Immediate) {
        serializer = std::make_shared<WriteRecordingSerializer>(folder, writes);
        pools = std::make_shared<EventPools>(2);
        // Without these three registrations the flush has no events to hand out, yet it must still
        // stamp and write. The clear event below is registered either way.
        if (withEventBlueprints) {
            pools->AddEventToPool<PreSerializationEvent>();
            pools->AddEventToPool<PostSerializationEvent>();
            pools->AddEventToPool<LogLastActiveTimePlayerEvent>();
        }
        eventManager = std::make_shared<EventManager>(pools);
        timer = std::make_shared<TimerService>(events);
        timer->SetTime(T0);
        user = std::make_shared<UserSavedData>("user_saved_data", serializer, timer);
        user->Load();
        // This event is built around the user record, so it gets a factory. The lambda holds its
        // own shared reference to the record and does not depend on this World's members.
        pools->AddEventToPool<ClearContentPlayerEvent>(
            [user = user] { return std::make_shared<ClearContentPlayerEvent>(user); });
        manager = std::make_shared<SavedDataManager>(container);
        container->Bind<IEngineEventListener>(events);
        container->Bind<ISerializer>(serializer);
        container->Bind<IUserSavedData>(user);
        container->Bind<IEventManager>(eventManager);
        container->Bind<ITimerService>(timer);
        container->Bind<ISavedDataManager>(manager);
        manager->Load(nullptr);

        // "pre" gives the number of records dirty when the flush begins, "post" the number still
        // dirty after it. Two changed records of which one fails to write give "pre:2" and
        // "post:1". The handlers capture this, so a World must stay at its address; the fixture
        // keeps it behind a unique_ptr.
        eventManager->Subscribe<PreSerializationEvent>(EventHandler<PreSerializationEvent>::FromLambda(
            [this](PreSerializationEvent& e) { flushes.push_back("pre:" + std::to_string(e.savedDatas().size())); }));
        eventManager->Subscribe<PostSerializationEvent>(EventHandler<PostSerializationEvent>::FromLambda(
            [this](PostSerializationEvent& e) { flushes.push_back("post:" + std::to_string(e.savedDatas().size())); }));
    }
    // Cleanup detaches the manager from the timer and the engine events without flushing. Changes
    // not yet flushed are lost here, so a test that wants them on disk must raise a pause or
    // terminate first.
    ~World() {
        manager->Cleanup();
        timer->Cleanup();
    }

    // Returns null when the manager has been cleaned up, so callers that may run after Cleanup
    // must not dereference the result unchecked.
    std::shared_ptr<ICoinSavedData> Coin(const std::string& id, const std::shared_ptr<CoinData>& data) {
        return manager->GetSavedData<ICoinSavedData>(id, data);
    }

    // The container and the events have initializers here because the constructor body uses both
    // without creating them; member initializers run before that body.
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    std::shared_ptr<EngineEvents> events = std::make_shared<EngineEvents>();
    std::shared_ptr<WriteRecordingSerializer> serializer;
    std::shared_ptr<EventPools> pools;
    std::shared_ptr<EventManager> eventManager;
    std::shared_ptr<TimerService> timer;
    std::shared_ptr<UserSavedData> user;
    std::shared_ptr<SavedDataManager> manager;
    std::vector<std::string> flushes;
};

class SavedDataTest : public ::testing::Test {
protected:
    // The logger is registered before the World is built, so anything logged while the services
    // load is recorded as well.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock(T0);
        Engine::Log::SetStderrEnabled(false);
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<World>(folder);
    }
    // The World goes first, while its folder still exists. The fault hook, the logger and the
    // stderr switch are shared by the whole process, so each is put back for the next test. The
    // error_code overload keeps a failed folder removal from throwing out of the teardown.
    void TearDown() override {
        world.reset();
        Engine::Files::SetFaultHook({});
        TicworkLog::Cleanup();
        Engine::Log::SetStderrEnabled(true);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Reads the file directly, past the cache and the serializer. A file that cannot be read gives
    // "<missing>", which holds no JSON key, so a search for one in it fails as it should.
    std::string Stored(const std::string& savedId) const {
        return Engine::Files::ReadAllText(folder / (savedId + ".json")).value_or("<missing>");
    }
    // The offset counts from T0, not from the last call: At(100) followed by At(200) moves time on
    // by 100. Setting the time also runs a periodic flush that has come due, so this call can
    // write files.
    void At(int64_t offset) { world->timer->SetTime(T0 + offset); }

    // Belongs to the fixture and not to the World, so that a test can destroy one World and start
    // another on the same files.
    fs::path folder = MakeTempFolder();
    std::shared_ptr<SavedDataLogRecorder> log = std::make_shared<SavedDataLogRecorder>();
    std::unique_ptr<World> world;
    std::shared_ptr<CoinData> perContent = std::make_shared<CoinData>(true);
    std::shared_ptr<CoinData> global = std::make_shared<CoinData>(false);
};

using Lines = std::vector<std::string>;

TEST_F(SavedDataTest, ContentSpecificIdsArePrefixedAndEachIdHasOneObject) {
    world->user->SetContentId("mg01");
    auto gold = world->Coin("gold", perContent);
    auto again = world->Coin("gold", perContent);
    auto gems = world->Coin("gems", global);

    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold, again);
    EXPECT_EQ(perContent->created, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<CoinSavedData>(gold)->savedId(), "mg01_gold");
    EXPECT_EQ(std::dynamic_pointer_cast<CoinSavedData>(gems)->savedId(), "gems");
    // The cached record is of another class than asked for.
    EXPECT_EQ((world->manager->GetSavedData<IUserSavedData>("gold", perContent)), nullptr);

    gold->SetAmount(5);
    At(500);
    // The change was made while the timer stood at T0 and the flush ran at T0 + 500. The stamp is
    // T0: flushing does not restamp an ordinary record.
    EXPECT_EQ(Stored("mg01_gold"), "{\"_timeCreated\":" + std::to_string(T0) + ",\"_timeModified\":" +
                                       std::to_string(T0) + ",\"_amount\":5.0,\"_obtained\":false}");
    // SetContentId also marked the user record dirty, so the same flush wrote it.
    EXPECT_EQ(Stored("user_saved_data"), "{\"_timeCreated\":" + std::to_string(T0) + ",\"_timeModified\":" +
                                             std::to_string(T0) + ",\"_isNew\":true,\"_contentId\":\"mg01\"}");
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(SavedDataTest, AContentSpecificRecordBeforeAContentIdIsWarnedAndKeptUnprefixed) {
    auto gold = world->Coin("gold", perContent);
    ASSERT_NE(gold, nullptr);
    // With no content id there is nothing to prefix, so the record is still created, under the
    // bare id, and a warning is logged.
    EXPECT_EQ(std::dynamic_pointer_cast<CoinSavedData>(gold)->savedId(), "gold");
    EXPECT_EQ(log->lines, (Lines{"Warning:UserSavedData.contentId is null or empty. It has to be set first to be "
                                 "able to serialize content specific data properly."}));
}

TEST_F(SavedDataTest, ChangesAreStampedAndWrittenOncePerFlushWithTheLastValues) {
    auto gold = world->Coin("gold", global);
    At(100);
    gold->SetAmount(1);
    At(200);
    gold->SetAmount(2);
    At(300);
    gold->SetAmount(3);
    // One unit short of the period of 500: the three changes have been stamped but nothing has
    // been written.
    At(499);
    EXPECT_TRUE(world->serializer->writes.empty());
    EXPECT_EQ(gold->timeModified(), T0 + 300);

    At(500);
    EXPECT_EQ(world->serializer->writes,
              (Lines{"gold {\"_timeCreated\":" + std::to_string(T0) + ",\"_timeModified\":" + std::to_string(T0 + 300) +
                     ",\"_amount\":3.0,\"_obtained\":false}"}));
    EXPECT_EQ(world->flushes, (Lines{"pre:1", "post:0"}));

    // Later periods flush with nothing dirty; a long jump is one flush.
    At(1000);
    // The jump from 1000 to 2700 passes 1500, 2000 and 2500, yet adds a single pre and post pair:
    // missed periods are not made up for.
    At(2700);
    EXPECT_EQ(world->serializer->writes.size(), 1u);
    EXPECT_EQ(world->flushes, (Lines{"pre:1", "post:0", "pre:0", "post:0", "pre:0", "post:0"}));
}

TEST_F(SavedDataTest, EveryFlushStampsTheCurrentContentUntilItIsCleared) {
    world->user->SetContentId("mg01");
    auto content = std::make_shared<StubContent>();
    // The global provider keeps the id as "mg01"; the per-content one would make it "mg01_mg01".
    content->record = world->Coin("mg01", global);
    world->manager->OnContentInitialized(content);

    // This flush writes two records, the user record changed by SetContentId and the content
    // record it stamps itself. The one at 1000 stamps and writes the content record alone, which
    // makes three.
    At(500);
    At(1000);
    EXPECT_EQ(content->record->timeModified(), T0 + 1000);
    EXPECT_EQ(world->serializer->writes.size(), 3u) << "the user record, then the content record twice";

    // Clearing the content empties the user's content id, then flushes both.
    At(1200);
    world->eventManager->Dispatch(world->eventManager->Get<ClearContentPlayerEvent>());
    EXPECT_EQ(world->serializer->writes.size(), 5u);
    EXPECT_NE(Stored("mg01").find("\"_timeModified\":" + std::to_string(T0 + 1200) + ","), std::string::npos);
    EXPECT_NE(Stored("user_saved_data").find("\"_contentId\":\"\""), std::string::npos);

    At(1500);
    At(2000);
    EXPECT_EQ(content->record->timeModified(), T0 + 1200);
    EXPECT_EQ(world->serializer->writes.size(), 5u);
    EXPECT_EQ(world->manager->content(), nullptr);
}

TEST_F(SavedDataTest, AFlushWithNothingDirtyAndNoContentWritesNothing) {
    // Called directly, without the timer. Both events go out even though no record is dirty, and
    // the user record, loaded but never changed, gets no file.
    world->manager->SerializeSavedData();
    EXPECT_EQ(world->flushes, (Lines{"pre:0", "post:0"}));
    EXPECT_TRUE(world->serializer->writes.empty());
    EXPECT_TRUE(Engine::Files::List(folder).empty());
}

TEST_F(SavedDataTest, PausingFlushesResumingDoesNotQuittingDoes) {
    auto gold = world->Coin("gold", global);
    gold->SetAmount(1);
    // False means resumed, which leaves the change dirty; the pause that follows writes it.
    world->events->RaisePauseChanged(false);
    EXPECT_TRUE(world->serializer->writes.empty());
    world->events->RaisePauseChanged(true);
    EXPECT_EQ(world->serializer->writes.size(), 1u);

    gold->SetAmount(2);
    world->events->RaiseApplicationTerminate();
    EXPECT_EQ(world->serializer->writes.size(), 2u);
    // The manager flushes on the terminate list, not the pre-terminate one.
    EXPECT_EQ(world->events->TerminateHandlerCount(), 1u);
}

TEST_F(SavedDataTest, APausedPeriodicFlushWritesNothingUntilResumedWhileAPauseStillFlushes) {
    auto gold = world->Coin("gold", global);
    // Holds back the timer's flush only. The periods at 500 and 1000 pass without a write, while
    // the change stays dirty for the pause to pick up.
    world->manager->SetPeriodicFlushPaused(true);
    gold->SetAmount(1);
    At(500);
    At(1000);
    EXPECT_TRUE(world->serializer->writes.empty());
    world->events->RaisePauseChanged(true);
    EXPECT_EQ(world->serializer->writes.size(), 1u);

    gold->SetAmount(2);
    world->manager->SetPeriodicFlushPaused(false);
    At(1500);
    EXPECT_EQ(world->serializer->writes.size(), 2u);
}

TEST_F(SavedDataTest, ThePeriodicFlushDoesNotWaitForTheDiskButPauseClearAndQuitDo) {
    // The old World must be gone before the new one is built. Assigning alone would construct the
    // second while the first still lived on the same folder.
    world.reset();
    world = std::make_unique<World>(folder, true, JsonSerializer::Writes::Background);
    world->user->SetContentId("mg01");
    auto content = std::make_shared<StubContent>();
    content->record = world->Coin("mg01", global);
    world->manager->OnContentInitialized(content);
    auto gold = world->Coin("gold", global);

    // The writer is held at its first step until the frame has gone on.
    std::promise<void> frameDone;
    // A shared_future can be copied into the hook and waited on many times. Once the promise is
    // set, each wait returns at once, so the hook can stay installed for the later writes.
    std::shared_future<void> released = frameDone.get_future().share();
    Engine::Files::SetFaultHook([released](Engine::Files::WriteStep step, const fs::path&) {
        if (step == Engine::Files::WriteStep::Open)
            released.wait();
        return Engine::Files::FaultAction::Proceed;
    });
    gold->SetAmount(1);
    // The writer is blocked until frameDone is set further down. If this flush waited for the
    // disk, the test would hang here.
    At(500);
    EXPECT_EQ(Stored("gold"), "<missing>");
    // The two counted are the user record and gold, both changed before the flush. The content
    // record, stamped by the flush itself, is not in the count. None is left dirty, though no file
    // exists yet.
    EXPECT_EQ(world->flushes, (Lines{"pre:2", "post:0"})) << "the records were handed to the writer";
    frameDone.set_value();

    const auto holds = [&](const std::string& savedId, const std::string& key) {
        return Stored(savedId).find(key) != std::string::npos;
    };
    gold->SetAmount(2);
    // The file is read right after this call with no wait in between, so the pause has to return
    // only when the background write is done. The clear and the terminate below are checked the
    // same way.
    world->events->RaisePauseChanged(true);
    EXPECT_TRUE(holds("gold", "\"_amount\":2.0")) << Stored("gold");

    At(600);
    gold->SetAmount(3);
    world->eventManager->Dispatch(world->eventManager->Get<ClearContentPlayerEvent>());
    EXPECT_TRUE(holds("gold", "\"_amount\":3.0")) << Stored("gold");
    EXPECT_TRUE(holds("mg01", "\"_timeModified\":" + std::to_string(T0 + 600) + ",")) << Stored("mg01");

    gold->SetAmount(4);
    world->events->RaiseApplicationTerminate();
    EXPECT_TRUE(holds("gold", "\"_amount\":4.0")) << Stored("gold");
    EXPECT_TRUE(world->serializer->dirtyData().empty());
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(SavedDataTest, ARecordWithoutStoredTextKeepsItsDefaultsAndIsNotWrittenUntilChanged) {
    At(250);
    auto fresh = world->Coin("fresh", global);
    // Zero marks a record that was never changed; the creation time is taken from the timer when
    // the record is made.
    EXPECT_EQ(fresh->timeModified(), 0);
    EXPECT_EQ(fresh->timeCreated(), T0 + 250);
    EXPECT_EQ(fresh->amount(), 0);
    At(500);
    EXPECT_EQ(Stored("fresh"), "<missing>");
}

TEST_F(SavedDataTest, RecordsComeBackFromTheirTextsAfterARestart) {
    world->user->SetContentId("mg01");
    auto gold = world->Coin("gold", perContent);
    At(100);
    gold->SetAmount(12.5);
    // Flushes at T0 + 100, ahead of the next period. Without it the amount would be lost, since
    // destroying the World does not write.
    world->events->RaiseApplicationTerminate();
    world.reset();

    Engine::Runtime::Instance().SteppedClock()->Advance(60000);
    world = std::make_unique<World>(folder);
    // The new World loads the user record in its constructor, so the content id is back before
    // gold is requested and the id again becomes "mg01_gold", the file written earlier.
    EXPECT_EQ(world->user->contentId(), "mg01");
    auto restored = world->Coin("gold", perContent);
    EXPECT_EQ(restored->amount(), 12.5);
    EXPECT_EQ(restored->timeCreated(), T0);
    EXPECT_EQ(restored->timeModified(), T0 + 100);
}

TEST_F(SavedDataTest, ResetAndDeleteGoThroughTheRecord) {
    auto gold = world->Coin("gold", global);
    gold->SetAmount(7);
    At(500);
    ASSERT_NE(Stored("gold"), "<missing>");

    // Removes the file but leaves the object alone: the amount is still 7 in memory. A later
    // change, here the Reset at 600, makes the record dirty and the flush at 1000 creates the file
    // again.
    gold->Delete();
    EXPECT_EQ(Stored("gold"), "<missing>");
    EXPECT_EQ(gold->amount(), 7);

    At(600);
    gold->Reset();
    EXPECT_EQ(gold->amount(), 0);
    EXPECT_EQ(gold->timeModified(), T0 + 600);
    At(1000);
    EXPECT_NE(Stored("gold").find("\"_amount\":0.0"), std::string::npos);
}

TEST_F(SavedDataTest, CleanupStopsEveryFlushWithoutFlushing) {
    auto gold = world->Coin("gold", global);
    gold->SetAmount(1);
    // The World's destructor calls Cleanup again at teardown, so it has to stand being called
    // twice.
    world->manager->Cleanup();
    At(500);
    world->events->RaisePauseChanged(true);
    world->events->RaiseApplicationTerminate();
    EXPECT_TRUE(world->serializer->writes.empty());
    EXPECT_EQ(world->events->PauseHandlerCount(), 0u);
    EXPECT_EQ(world->events->TerminateHandlerCount(), 0u);
    EXPECT_FALSE(world->timer->IsSubscribed(world->manager.get()));

    // The manager no longer serves records: the request gives null and logs one exception instead
    // of throwing at the caller.
    EXPECT_EQ(world->Coin("gold", global), nullptr);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].rfind("Exception:", 0), 0u);
}

TEST_F(SavedDataTest, ARecordThatCannotBeWrittenStaysDirtyAndIsListedAfterTheFlush) {
    auto gold = world->Coin("gold", global);
    auto gems = world->Coin("gems", global);
    gold->SetAmount(1);
    gems->SetAmount(2);
    // Fails gold.json at the rename step alone, so gems in the same flush must still reach the
    // disk.
    Engine::Files::SetFaultHook([](Engine::Files::WriteStep step, const fs::path& target) {
        bool gold = target.filename() == "gold.json";
        return gold && step == Engine::Files::WriteStep::Rename ? Engine::Files::FaultAction::Fail
                                                                : Engine::Files::FaultAction::Proceed;
    });
    At(500);
    EXPECT_EQ(world->flushes, (Lines{"pre:2", "post:1"}));
    EXPECT_EQ(Stored("gold"), "<missing>");
    EXPECT_NE(Stored("gems"), "<missing>");

    Engine::Files::SetFaultHook({});
    // Nothing changed gold since the failure. It is written now only because it stayed dirty,
    // which makes the next periodic flush the retry.
    At(1000);
    EXPECT_NE(Stored("gold").find("\"_amount\":1.0"), std::string::npos);
    EXPECT_EQ(world->serializer->dirtyData().size(), 0u);
}

TEST_F(SavedDataTest, WithoutTheFlushEventsRegisteredTheContentIsStillStamped) {
    world.reset();
    world = std::make_unique<World>(folder, false);
    auto content = std::make_shared<StubContent>();
    content->record = world->Coin("mg01", global);
    world->manager->OnContentInitialized(content);
    At(500);
    EXPECT_EQ(content->record->timeModified(), T0 + 500);
    EXPECT_NE(Stored("mg01"), "<missing>");
    EXPECT_TRUE(world->flushes.empty());
}

TEST_F(SavedDataTest, UserRecordSettersSaveAndResetMakesANewUser) {
    At(50);
    world->user->SetIsNew(false);
    EXPECT_EQ(world->user->timeModified(), T0 + 50);
    // The list holds one entry for the user record.
    EXPECT_EQ(world->serializer->dirtyData().size(), 1u);
    world->user->SetContentId("mg02");
    world->user->Reset();
    EXPECT_TRUE(world->user->isNew());
    EXPECT_EQ(world->user->contentId(), "");
    At(500);
    // All three changes happened at 50, so that is the stamp. Reset restores the new-user flag and
    // the empty content id but keeps the creation time.
    EXPECT_EQ(Stored("user_saved_data"), "{\"_timeCreated\":" + std::to_string(T0) + ",\"_timeModified\":" +
                                             std::to_string(T0 + 50) + ",\"_isNew\":true,\"_contentId\":\"\"}");
}

TEST_F(SavedDataTest, ARecordNotHeldBySharedPointerIsReportedNotCrashed) {
    // Lives on the stack, so no shared_ptr owns it. Save cannot put it on the dirty list; it logs
    // a single line naming the id and lets the caller go on.
    CoinSavedData loose("loose", *world->container);
    loose.SetAmount(3);
    EXPECT_TRUE(world->serializer->dirtyData().empty());
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_NE(log->lines[0].find("loose"), std::string::npos);
}

struct Service {
    virtual ~Service() = default;
};
ENGINE_CLASS(Service);

TEST(DependencyContainerTest, BindsResolvesReplacesAndUnbindsByNamedType) {
    DependencyContainer container;
    auto first = std::make_shared<Service>();
    auto second = std::make_shared<Service>();

    EXPECT_THROW(container.Resolve<Service>(), KeyNotFoundException);
    // A null binding still counts as bound: Resolve returns null here instead of throwing as it
    // did one line earlier.
    container.Bind<Service>(nullptr);
    EXPECT_TRUE(container.IsBound<Service>());
    EXPECT_EQ(container.Resolve<Service>(), nullptr);

    container.Bind<Service>(first);
    container.Bind<Service>(second);
    EXPECT_EQ(container.Resolve<Service>(), second);

    container.UnBind<Service>();
    // Unbinding a type that is no longer bound does nothing.
    container.UnBind<Service>();
    EXPECT_FALSE(container.IsBound<Service>());
    // Written out instead of EXPECT_THROW because the message is checked too: it must name the
    // type that was asked for.
    try {
        container.Resolve<Service>();
        FAIL() << "expected KeyNotFoundException";
    } catch (const KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("Service"), std::string::npos);
    }
}

} // namespace
