// The pack check over the data the game ships, and over a small broken pack (a few records of
// the shipped one, each fault put in on purpose) to show that every fault is named by its file
// and its id.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/PackCheck.h"
#include "tests/support/engine/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Puts each fault on a new line of its own, so the list reads well after a failed expectation's
// message; no faults give an empty string.
std::string Listing(const std::vector<PackCheck::Fault>& faults) {
    std::string text;
    for (const PackCheck::Fault& fault : faults) text += "\n  " + fault.Text();
    return text;
}


// This folder lies in the source tree and is shared by the tests below, so a test that needs to
// change it works on a copy.
fs::path BrokenPack() { return TestSupport::SourceDir() / "tests/game/fixtures/broken-pack"; }

TEST(PackCheck, TheShippedPackWithItsArtHasNoFault) {
    const std::vector<PackCheck::Fault> faults =
        PackCheck::Check(TestSupport::SourceDir() / "data", TestSupport::SourceDir() / "art");
    EXPECT_TRUE(faults.empty()) << Listing(faults);
}

// The shipped data with art that lacks one atlas: every sprite of it the data names is a fault.
TEST(PackCheck, NamesEverySpriteTheArtDoesNotDraw) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path art = fs::temp_directory_path() / ("cindervale-partial-art-" + std::to_string(::getpid()));
    // A folder left under the same name would make the copy fail, since a plain recursive copy
    // refuses to overwrite existing files.
    fs::remove_all(art);
    fs::copy(TestSupport::SourceDir() / "art", art, fs::copy_options::recursive);
    fs::remove_all(art / "Bundled_Icons_UI_Atlas");

    const std::vector<PackCheck::Fault> faults = PackCheck::Check(TestSupport::SourceDir() / "data", art);
    // Deleted before the expectations, so a failing one leaves nothing behind; the faults hold
    // their own strings and no longer need the folder.
    fs::remove_all(art);
    // A set, because several files can name the same sprite and each then gives its own fault.
    std::set<std::string> sprites;
    // With no faults this loop would pass without checking anything; the named sprites looked up
    // after it rule that out.
    for (const PackCheck::Fault& fault : faults) {
        SCOPED_TRACE(fault.Text());
        EXPECT_NE(fault.problem.find("has no art"), std::string::npos);
        EXPECT_NE(fault.problem.find("Bundled_Icons_UI_Atlas"), std::string::npos);
        sprites.insert(fault.id);
    }
    // Named by a currency record, by a prefab and by a skeleton's template.
    for (const char* sprite : {"ui_icon_currency_game", "spellbook_icon_placeholder", "hand_point"})
        EXPECT_TRUE(sprites.contains(sprite)) << sprite << Listing(faults);
}

TEST(PackCheck, NamesTheFileAndTheIdOfEveryFaultOfABrokenPack) {
    struct Expected {
        std::string file;
        std::string id;
        // A word of the problem that tells the fault.
        std::string says;
    };
    // The rows must stand in the order Check returns, because they are compared by position. Ids
    // sort by character code, capitals first: for Dragon_mg01_character06.json that gives
    // Dragon_003, TXT_MG01_CHARACTER_06, mg01_character06. Rows with the same file and id follow
    // the problem's full text, of which only a fragment stands here.
    const std::vector<Expected> expected = {
        {"Archives/attraction_models/NestModel_02.json", "NestModel_02", "unknown component class"},
        {"Archives/config_files/GameplayConfig.json", "MinDayIndexForTrades", "day index 2"},
        {"Archives/mg01_content/Attraction_mg01_generator01.json", "mg01_generator01",
         "mg01_character07, whose AttractionType 1 is not Regular"},
        {"Archives/mg01_content/Attraction_mg01_generator02.json", "mg01_generator02",
         "mg01_character05, which Archives/mg01_content/Attraction_mg01_generator01.json lists first"},
        {"Archives/mg01_content/Attraction_mg01_generator03.json", "attraction_portrait_009",
         "the hd atlas Bundled_Attractions_UI_Atlas does not hold"},
        {"Archives/mg01_content/Attraction_mg01_generator03.json", "mg01_generator03",
         "mg01_character09, which has no record"},
        {"Archives/mg01_content/ContentDatabase.json", "mg01_generator01", "card mg01_card_character07"},
        {"Archives/mg01_content/ContentDatabase.json", "mg01_generator01",
         "the characters [mg01_character05], its nest"},
        {"Archives/mg01_content/ContentDatabase.json", "mg01_generator03", "names 'mg01_character09'"},
        {"Archives/mg01_content/Dragon_mg01_character06.json", "Dragon_003", "the template Dragon_003"},
        {"Archives/mg01_content/Dragon_mg01_character06.json", "TXT_MG01_CHARACTER_06", "no English text"},
        {"Archives/mg01_content/Dragon_mg01_character06.json", "mg01_character06", "no nest lists"},
        {"Archives/mg01_content/Dragon_mg01_character07.json", "mg01_character07", "no card mg01_card_character07"},
        {"Archives/mg01_content/Dragon_mg01_character07.json", "mg01_character07", "no character record"},
        {"Archives/mg01_content/Dragon_mg01_character07.json", "mg01_character07",
         "the number 005 of mg01_character05"},
        {"Archives/nis_activation/mg01_content.json", "D1_NIS_09", "neither its archive nor the resources"}};

    const std::vector<PackCheck::Fault> faults = PackCheck::Check(BrokenPack());
    // Stops here on a different count, since the loop indexes both lists together and would read
    // past the end of a shorter one.
    ASSERT_EQ(faults.size(), expected.size()) << Listing(faults);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(faults[i].Text());
        EXPECT_EQ(faults[i].file, expected[i].file);
        EXPECT_EQ(faults[i].id, expected[i].id);
        EXPECT_NE(faults[i].problem.find(expected[i].says), std::string::npos) << expected[i].says;
    }
}

TEST(PackCheck, AnArchiveThePackToolRefusesIsTheOneFaultWithTheToolsReason) {
    const fs::path copy = fs::temp_directory_path() / ("cindervale-refused-pack-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(BrokenPack(), copy, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // check reads the folder.
    std::ofstream(copy / "Archives/mg01_content/notes.txt") << "not an asset";

    const std::vector<PackCheck::Fault> faults = PackCheck::Check(copy);
    fs::remove_all(copy);
    // The copy still holds the sixteen faults of the broken pack, yet one is expected: a refused
    // archive ends the check before the others are looked for.
    ASSERT_EQ(faults.size(), 1u) << Listing(faults);
    // The fault is filed under the whole archives folder; the refused file is named only in the
    // problem text.
    EXPECT_EQ(faults[0].file, "Archives");
    EXPECT_NE(faults[0].problem.find("mg01_content/notes.txt"), std::string::npos) << faults[0].problem;
}

} // namespace
