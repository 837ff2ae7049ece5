// Characters: the record's defaults and copies, the entity a record builds
// with its saved record, the saved record that never reads anything back,
// and the characters a producer is handed.
#include "economy/Character.h"
#include "economy/CharacterData.h"

#include "economy/ProducerTestSupport.h"

#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace CharacterTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Start value for the stepped clock. The time expectations below are written relative to it, so
// they move along if it changes.
constexpr int64_t T0 = 1767225600000;

TEST(CharacterDataTest, ARecordIsActiveAndContentSpecificUnlessAuthoredOtherwise) {
    CharacterData blank;
    EXPECT_EQ(blank.id(), "");
    EXPECT_TRUE(blank.isActive());
    EXPECT_TRUE(blank.isContentSpecific());
    EXPECT_TRUE(blank.associatedUpgradeableCurrencyIds().empty());

    // The three arguments are the id, the upgradeable currency ids and the content-specific flag.
    // The active flag is not among them, so it keeps its default of true.
    CharacterData elder("elder", {"ember"}, false);
    EXPECT_TRUE(elder.isActive());
    EXPECT_FALSE(elder.isContentSpecific());

    // A copy is a new character: a fresh id, the same currencies and content flag.
    CharacterData copy(elder);
    // A new Guid cannot be predicted, so the test checks that the id differs from the source's and
    // that its text is valid.
    EXPECT_NE(copy.id(), "elder");
    EXPECT_TRUE(Engine::Guid::IsValidText(copy.id()));
    EXPECT_EQ(copy.associatedUpgradeableCurrencyIds(), Lines{"ember"});
    EXPECT_FALSE(copy.isContentSpecific());
    EXPECT_TRUE(copy.isActive());
}

class CharacterWorldTest : public ::testing::Test {
protected:
    // The clock and the logger are in place before the world is built, so loading already runs on
    // them. Clearing the log last lets a test demand an empty log without seeing lines from the
    // setup. A failed ASSERT here keeps the test body from running, while TearDown still runs.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerWorld>(folder);
        ASSERT_EQ(world->LoadProducers(), Lines{});
        world->SetContent("main");
        log->lines.clear();
    }
    // The world is released first, while the logger, its folder and the runtime still exist. The
    // error_code overload keeps a failed delete from throwing.
    void TearDown() override {
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    std::shared_ptr<ICharacter> LoadCharacter(const std::string& id) {
        return world->Load<ICharacter, ICharacterData>(id);
    }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerWorld> world;
};

TEST_F(CharacterWorldTest, ARecordBuildsACharacterWithItsRecordAndSavedRecord) {
    auto hatchling = LoadCharacter("hatchling");
    ASSERT_NE(hatchling, nullptr);
    EXPECT_EQ(hatchling->instanceId(), "hatchling");
    EXPECT_EQ(hatchling->staticDataId(), "hatchling");
    auto record = world->staticData->GetData<ICharacterData>("hatchling");
    // Comparing shared pointers compares addresses, so the entity must hold the registry's own
    // record, not an equal copy.
    EXPECT_EQ(hatchling->characterData(), record);
    EXPECT_EQ(hatchling->characterData()->associatedUpgradeableCurrencyIds(), Lines{"ember"});
    ASSERT_NE(hatchling->characterSavedData(), nullptr);
    EXPECT_EQ(hatchling->characterSavedData(),
              world->savedData->GetSavedData<ICharacterSavedData>("hatchling", record));
    // A content-specific record is saved under the content id, an underscore and its own id:
    // "main" and "hatchling" give "main_hatchling". The elder is not content-specific, so its
    // saved id below is plain "elder".
    EXPECT_EQ(std::dynamic_pointer_cast<CharacterSavedData>(hatchling->characterSavedData())->savedId(),
              "main_hatchling");
    // The authored flags read as written: the elder is neither active nor content-specific.
    auto elder = std::dynamic_pointer_cast<CharacterData>(world->staticData->GetData<ICharacterData>("elder"));
    ASSERT_NE(elder, nullptr);
    EXPECT_FALSE(elder->isActive());
    EXPECT_FALSE(elder->isContentSpecific());
    auto elderCharacter = LoadCharacter("elder");
    ASSERT_NE(elderCharacter, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CharacterSavedData>(elderCharacter->characterSavedData())->savedId(), "elder");

    // Cached once loaded, until cleaned up.
    EXPECT_EQ(LoadCharacter("hatchling"), hatchling);
    hatchling->Cleanup(world->entityCache);
    EXPECT_EQ(world->Entity<ICharacter>("hatchling"), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(CharacterWorldTest, ACharactersSavedRecordNeverRestoresStoredTimes) {
    // The file is written before the character is loaded, at the path the serializer gives for
    // that saved id. The temporary stream closes at the end of the statement, so the text is
    // complete on disk by then.
    std::ofstream(world->serializer->FileOf("main_hatchling").value()) << R"({"_timeCreated":5,"_timeModified":6})";
    // Moving the clock off T0 makes the sources distinguishable: a creation time of T0 + 250 comes
    // from the moment of loading, while 5 would come from the file and T0 from the setup.
    world->timer->SetTime(T0 + 250);
    auto hatchling = LoadCharacter("hatchling");
    ASSERT_NE(hatchling, nullptr);
    auto saved = hatchling->characterSavedData();
    EXPECT_EQ(saved->timeCreated(), T0 + 250);
    EXPECT_EQ(saved->timeModified(), 0);

    // Reset clears both times and saves, which stamps the modification again.
    const size_t before = world->serializer->dirtyData().size();
    saved->Reset();
    EXPECT_EQ(saved->timeCreated(), 0);
    EXPECT_EQ(saved->timeModified(), T0 + 250);
    // A rise of exactly one shows that the record was not waiting to be written before Reset and
    // that Reset queued it once.
    EXPECT_EQ(world->serializer->dirtyData().size(), before + 1);
    EXPECT_EQ(JsonSerializer::ToText(*saved),
              "{\"_timeCreated\":0,\"_timeModified\":" + std::to_string(T0 + 250) + "}");
}

TEST_F(CharacterWorldTest, ProducersAreHandedTheCharactersTheirDataRecordLists) {
    struct ProducerCase {
        const char* id;
        Lines characters;
    };
    // bare_nest_1 covers a record without characters, which must give an empty list. The ids are
    // compared as a list, so their order counts too.
    for (const ProducerCase& c : {ProducerCase{"nest_1", {"hatchling", "elder"}}, ProducerCase{"bare_nest_1", {}}}) {
        auto generator = world->Load<IGeneratorEntity, IGeneratorEntityData>(c.id);
        ASSERT_NE(generator, nullptr) << c.id;
        Lines ids;
        for (const auto& character : generator->characters())
            ids.push_back(character->instanceId());
        EXPECT_EQ(ids, c.characters) << c.id;
    }
    // nest_1 has already loaded the elder in the loop above, so tree_1 has to be handed that
    // cached object and not build a second one.
    auto tree = world->Load<ICollectorEntity, ICollectorEntityData>("tree_1");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->characters().size(), 1u);
    // One character object per record, whichever producer loaded it first.
    EXPECT_EQ(tree->characters()[0], world->Entity<ICharacter>("elder"));
}

} // namespace CharacterTest
