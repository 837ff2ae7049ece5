// The dragon slots: records, loading and filling a stage's green and royal
// slots from the obtained cards, the player's edits and their saving with the
// upload and the dragons' flights, and the cards a stage makes available.
#include "collection/CollectionWorld.h"

#include "collection/CindervaleCharacterData.h"
#include "collection/ShowcaseUpgradeableCurrency.h"
#include "economy/CurrencyEvents.h"
#include "idle/StageEvents.h"
#include "idle/IStage.h"

namespace CollectionTest {
namespace {

// One row of the table: what is owned and saved before the stage loads, and the slots and upload
// expected afterwards. An empty id means an empty slot.
struct FillCase {
    const char* name;
    // Obtained cards by letter, at their level.
    std::map<std::string, int> owned;
    // Dragons saved in the green slots before the stage loads.
    std::vector<std::string> saved;
    // Expected records of slot_green_1 to slot_green_3, in that order. A row gives three entries,
    // because the list is compared whole.
    std::vector<std::string> green;
    std::string royal;
    // True expects exactly one upload. False expects none and also turns on the check that the
    // green records kept their modification times.
    bool upload;
};

// Lets GoogleTest print the row's name when a case fails, instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FillCase& c) { return out << c.name; }

const std::string A = Dragon("a"), B = Dragon("b"), C = Dragon("c"), R = Dragon("r");
// A dragon id that may stand in a slot's record although no pair can be placed for it.
const std::string Gone = "mg01_character_gone";

class SlotFillTest : public CollectionWorld, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SlotFillTest, LoadingAStageFillsItsEmptySlots) {
    const FillCase& c = GetParam();
    BuildDragons();
    for (const auto& [letter, level] : c.owned) Own(letter, level);
    const std::vector<std::string> ids = {"slot_green_1", "slot_green_2", "slot_green_3"};
    // Taken after the saved dragons are written, so that a later difference can come only from the
    // stage load.
    std::vector<int64_t> modified;
    for (size_t i = 0; i < ids.size(); ++i) {
        auto slot = SlotEntity(ids[i]);
        // A missing or empty entry leaves the record untouched: with saved {A}, slot 1 gets A
        // while slots 2 and 3 are not written.
        if (i < c.saved.size() && !c.saved[i].empty()) slot->slotSavedData()->SetUpgradeableId(c.saved[i]);
        modified.push_back(slot->slotSavedData()->timeModified());
    }
    // Puts time between the preparation and the load. Without it a needless rewrite could carry
    // the same modification time and pass unnoticed.
    Step(1000);

    SetStage();
    EXPECT_EQ(Green(), c.green);
    // Green() reads the records and GreenPlaced() the pairs in the live entries. They differ only
    // for Gone, so the expected records {Gone, A, ""} become the expected placement {"", A, ""}.
    std::vector<std::string> placed = c.green;
    for (auto& id : placed)
        if (id == Gone) id.clear();
    EXPECT_EQ(GreenPlaced(), placed) << "each entry's dragon matches its record";
    // An ASSERT, because the next line indexes the first royal slot.
    ASSERT_EQ(slots->RoyalSlots.size(), 1u);
    EXPECT_EQ(slots->RoyalSlots[0].Slot->upgradeableId(), c.royal);
    EXPECT_EQ(slots->uploads.size(), c.upload ? 1u : 0u);
    if (!c.upload) {
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(SlotEntity(ids[i])->slotSavedData()->timeModified(), modified[i]) << "nothing written";
    }

    // A royal dragon is looked for in the royal list for every type but Ascension.
    EXPECT_EQ(slots->IsDragonInSlot(eType::Regular, R), !c.royal.empty());
    EXPECT_EQ(slots->IsDragonInSlot(eType::Royal, R), !c.royal.empty());
    EXPECT_FALSE(slots->IsDragonInSlot(eType::Ascension, R));
}

// Candidates are ranked by level, highest first, and take the slots still empty: with A saved, b
// at level 5 goes to slot 2 and does not push A out. The owned cards sit in a std::map, so {"c",
// 2}, {"b", 2} is obtained as b, then c, whatever order the row is written in. Cases are named by
// index because GoogleTest names cannot contain the spaces and punctuation of the row names.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotFillTest,
    ::testing::Values(
        FillCase{"two candidates fill the first two slots, higher level first", {{"a", 1}, {"b", 3}}, {}, {B, A, ""}, "", true},
        FillCase{"an obtained level-0 card is placed", {{"a", 0}}, {}, {A, "", ""}, "", true},
        FillCase{"a saved slot keeps its dragon while a higher level waits", {{"a", 1}, {"b", 5}}, {A}, {A, B, ""}, "", true},
        FillCase{"equal levels keep the store's order of characters", {{"c", 2}, {"b", 2}}, {}, {B, C, ""}, "", true},
        FillCase{"no obtained dragon writes and uploads nothing", {}, {}, {"", "", ""}, "", false},
        FillCase{"every candidate already saved: nothing is written", {{"a", 1}}, {A}, {A, "", ""}, "", false},
        FillCase{"a saved dragon without a pair still holds its slot", {{"a", 1}}, {Gone}, {Gone, A, ""}, "", true},
        FillCase{"the royal slot takes the royal dragon", {{"r", 1}}, {}, {"", "", ""}, R, true}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return "case" + std::to_string(info.index); });

class SlotEditTest : public CollectionWorld {};

TEST_F(SlotEditTest, TheUploadCarriesTheSlotRecordsJustWritten) {
    BuildDragons();
    Own("a", 2);
    SetStage();
    ASSERT_EQ(slots->uploads.size(), 1u);
    bool carried = false;
    // Looks for the slot and the dragon as substrings, so the test does not depend on the exact
    // key or layout of an uploaded record.
    for (const auto& [key, text] : slots->uploads[0])
        if (key.find("slot_green_1") != std::string::npos && text.find(A) != std::string::npos) carried = true;
    EXPECT_TRUE(carried) << "the framework's records were flushed into the cache first";
}

TEST_F(SlotEditTest, SavingWritesOnlyChangesAndFliesTheDepartingDragonFirst) {
    BuildDragons();
    Own("a", 1);
    Own("b", 2);
    Spawn("a");
    Spawn("b");
    // Spawned but not yet owned: the fill passes c over, and its live dragon is ready to fly once
    // the edit places it.
    Spawn("c");
    SetStage();
    ASSERT_EQ(Green(), (std::vector<std::string>{B, A, ""}));
    EXPECT_EQ(choreographer->flown, (std::vector<std::string>{"b", "a"}));
    // The fill's own flights and upload are dropped, so the lists below hold only what the saves
    // cause.
    choreographer->flown.clear();
    slots->uploads.clear();

    // With no edit since the fill the entries match their records, so this save has nothing to
    // write, upload or fly.
    slots->SaveChanges();
    EXPECT_TRUE(slots->uploads.empty());
    EXPECT_TRUE(choreographer->flown.empty());

    // The player puts c where b stood.
    Own("c", 1);
    // An edit changes only the entry's pair. The record keeps B until SaveChanges compares the
    // two, which is why IsDragonInSlot and Green() disagree in between.
    slots->GreenSlots[0].DragonAttractionPair = PairOf("c");
    EXPECT_TRUE(slots->IsDragonInSlot(eType::Ascension, C)) << "the edited state counts";
    EXPECT_FALSE(slots->IsDragonInSlot(eType::Ascension, B));
    EXPECT_EQ(Green(), (std::vector<std::string>{B, A, ""})) << "nothing written before the save";
    slots->SaveChanges();
    EXPECT_EQ(Green(), (std::vector<std::string>{C, A, ""}));
    // Slot 1 goes from B to C, so b departs before c arrives. Slot 2 is unchanged and a does not
    // fly.
    EXPECT_EQ(choreographer->flown, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(slots->uploads.size(), 1u);

    // Emptying a slot clears its record and flies its dragon away.
    choreographer->flown.clear();
    slots->GreenSlots[1].DragonAttractionPair.reset();
    slots->SaveChanges();
    EXPECT_EQ(Green(), (std::vector<std::string>{C, "", ""}));
    EXPECT_EQ(choreographer->flown, std::vector<std::string>{"a"});
}

TEST_F(SlotEditTest, CancellingRestoresTheSavedDragonsWithoutWriting) {
    BuildDragons();
    Own("a", 1);
    Own("b", 2);
    SetStage();
    slots->uploads.clear();
    // Two kinds of edit are undone: a replaced dragon in slot 1 and a dragon put into the empty
    // slot 3. Cancelling reads both back from the records, {B, A, ""}.
    slots->GreenSlots[0].DragonAttractionPair = PairOf("c");
    slots->GreenSlots[2].DragonAttractionPair = PairOf("b");
    slots->CancelChanges(eType::Ascension);
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{B, A, ""}));
    EXPECT_EQ(Green(), (std::vector<std::string>{B, A, ""}));
    EXPECT_TRUE(slots->uploads.empty());
}

TEST_F(SlotEditTest, AutoArrangingTakesOnlyHatchedCardsAndClearsTheRest) {
    BuildDragons();
    Own("a", 0);
    Own("b", 2);
    Own("c", 1);
    SetStage();
    // The stage load ranks levels 2, 1 and 0 and does place the level-0 card, which gives the
    // arranging below something to remove.
    ASSERT_EQ(Green(), (std::vector<std::string>{B, C, A}));
    slots->uploads.clear();
    // Writes the records and uploads by itself; no SaveChanges follows.
    slots->AutoPopulateSlots(eType::Ascension);
    EXPECT_EQ(Green(), (std::vector<std::string>{B, C, ""})) << "the level-0 card is not placed";
    EXPECT_EQ(GreenPlaced(), (std::vector<std::string>{B, C, ""}));
    EXPECT_EQ(slots->uploads.size(), 1u);

    // Drops the live entries only, so a later load can still find the saved dragons in the
    // records.
    slots->ClearContent();
    EXPECT_TRUE(slots->GreenSlots.empty());
    EXPECT_TRUE(slots->RoyalSlots.empty());
    EXPECT_EQ(SlotEntity("slot_green_1")->upgradeableId(), B) << "records stay";
}

TEST_F(SlotEditTest, SlotRecordsStoreTheDragonAndASwitchOffDeletesThem) {
    BuildDragons();
    auto slot = SlotEntity("slot_green_1");
    EXPECT_FALSE(slot->isActive());
    slot->slotSavedData()->SetUpgradeableId(A);
    EXPECT_TRUE(slot->isActive());
    EXPECT_EQ(slot->upgradeableId(), A);
    const Engine::Json::Value json = slot->slotSavedData()->WriteJson();
    EXPECT_EQ(json.at("_upgradeableId"), A);
    EXPECT_TRUE(json.contains("_timeCreated"));
    EXPECT_TRUE(json.contains("_timeModified"));
    slot->slotSavedData()->Deactivate();
    EXPECT_EQ(slot->upgradeableId(), "");

    Ticwork::Cindervale::SlotData record("slot_x", 0, "Ascension");
    EXPECT_TRUE(record.isContentSpecific());
    // Given an empty serializer pointer, creating the saved data throws instead of returning a
    // record.
    EXPECT_THROW(record.CreateSavedData("slot_x", std::shared_ptr<Ticwork::ISerializer>()), std::exception);
}

TEST_F(SlotEditTest, AStageStartMakesTheCardsThatNameItAvailableOnce) {
    BuildDragons();
    EXPECT_NE(std::dynamic_pointer_cast<Ticwork::Cindervale::ShowcaseUpgradeableCurrencyManager>(Wallet()), nullptr);
    // The two cards start in opposite states, so the events below show that only the unavailable
    // one is switched.
    ASSERT_FALSE(CardOf("d")->available());
    ASSERT_TRUE(CardOf("r")->available());
    struct Journal {
        std::vector<std::string> toggled;
        void OnToggle(Ticwork::ToggleAvailablePlayerEvent& event) {
            // An unlockable that is not a currency is logged as "?", so an unexpected toggle still
            // shows up in the list instead of being lost.
            auto currency = std::dynamic_pointer_cast<Ticwork::ICurrency>(event.unlockable());
            toggled.push_back(currency ? currency->staticDataId() : "?");
        }
    } journal;
    std::vector<std::string>& toggled = journal.toggled;
    auto events = Resolve<Ticwork::IEventManager>();
    // The delegate holds the address of a local, so it must be unsubscribed before the test
    // returns. No ASSERT stands in between, since its early return would skip that step.
    events->Subscribe<Ticwork::ToggleAvailablePlayerEvent>(Engine::MakeDelegate(&journal, &Journal::OnToggle));

    // The smallest stage the event can carry: it answers with its id and has no modifiable data.
    class StageStandIn : public Ticwork::IStage {
    public:
        explicit StageStandIn(std::string id) : _id(std::move(id)) {}
        std::string staticDataId() const override { return _id; }
        std::string instanceId() const override { return _id; }
        void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
        std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return nullptr; }

    private:
        std::string _id;
    };
    // Announces a stage through the event manager alone, without loading its slots.
    auto start = [&](const std::string& stageId) {
        auto initialized = events->Get<Ticwork::StageInitializedEvent>();
        initialized->SetStage(std::make_shared<StageStandIn>(stageId));
        events->Dispatch(initialized);
    };
    start("mg01_stage_01");
    EXPECT_TRUE(toggled.empty());
    start("mg01_stage_02");
    EXPECT_EQ(toggled, std::vector<std::string>{Card("d")}) << "the available royal card is left alone";
    EXPECT_TRUE(CardOf("d")->available());
    // Starting the same stage again finds d already available, so no second event is sent and the
    // count stays at 1.
    start("mg01_stage_02");
    EXPECT_EQ(toggled.size(), 1u);
    events->Unsubscribe<Ticwork::ToggleAvailablePlayerEvent>(Engine::MakeDelegate(&journal, &Journal::OnToggle));
}

TEST_F(SlotEditTest, TheGamesCharacterKeepsItsStoreRefreshFlag) {
    BuildDragons();
    auto load = Resolve<Ticwork::ILoaderService>()->LoadEntity<Ticwork::ICharacter, Ticwork::ICharacterData>(A);
    // The result is read straight away, so the load must already have completed here.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    auto character = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleCharacter>(load.Result());
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->refreshStore());
    EXPECT_NE(character->characterSavedData(), nullptr);
    // A second character without the flag shows that it is kept per character and is not simply
    // true for the whole class.
    auto other = Resolve<Ticwork::ILoaderService>()->LoadEntity<Ticwork::ICharacter, Ticwork::ICharacterData>(B);
    EXPECT_FALSE(std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleCharacter>(other.Result())->refreshStore());
}

} // namespace
} // namespace CollectionTest
