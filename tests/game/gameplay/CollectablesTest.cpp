// Collectables picked up by units in a running arcade level (points, combos, clean-up), and
// formations read from images.
#include <string>

#include "engine/render/SpriteRegistry.h"
#include "gameplay/CollectableFormation.h"
#include "tests/game/gameplay/ArcadeTestSupport.h"

namespace GameplayTest {
namespace {

using Gameplay::CollectableFormation;
using Gameplay::CollectableFormationManager;
using Gameplay::CollectableInstanceBase;

// Builds a gem worth 3 points as a template, which the level's manager copies into the level.
// Tests enter the arcade level, call Manager() to hand over the template, spawn gems and then
// place a unit on them so that its contact with the trigger picks them up.
class Collectables : public ArcadeWorld {
protected:
    void SetUp() override {
        ArcadeWorld::SetUp();
        // Detached, so the template itself is not an object in the level that a unit could run
        // into.
        gemTemplate = Engine::GameObject::CreateDetached("Gem");
        auto* gem = gemTemplate->AddComponent<CollectableInstanceBase>();
        gem->Value = 3;
        auto* trigger = gemTemplate->AddComponent<Engine::CircleCollider2D>();
        trigger->SetRadius(0.3f);
        trigger->SetIsTrigger(true);
    }

    // Call it only after EnterArcade, as it dereferences the running level's manager. Each call
    // sets the template again, so a test that clears the template must go on using the reference
    // it already has.
    Gameplay::CollectableManager& Manager() {
        Gameplay::CollectableManager& manager = *Level()->CollectableManager;
        manager.RegularCollectableTemplate = Engine::Ref<CollectableInstanceBase>(gemTemplate->GetComponent<CollectableInstanceBase>());
        return manager;
    }

    // Owns the template while the manager only refers to it, so it has to stay alive for as long
    // as gems are spawned.
    std::unique_ptr<Engine::GameObject> gemTemplate;
};

// The wait is measured from the previous pick-up, not from the first. The gaps are 0.5 s and 2 s,
// so the combo limit lies between them.
TEST_F(Collectables, PickUpsScoreTheValueAndAreCombosWithinTheMaximumTimeOfTheLastOne) {
    EnterArcade();
    auto& manager = Manager();
    std::vector<Engine::Ref<CollectableInstanceBase>> gems;
    // Three units apart with a radius of 0.3, so that placing the unit on one gem does not touch
    // the next.
    for (float y : {10.0f, 13.0f, 16.0f}) gems.emplace_back(manager.SpawnCollectable({0, y}));
    ASSERT_EQ(manager.Collectables().size(), 3u);
    EXPECT_EQ(gems[0]->transform()->parent(), manager.transform());
    EXPECT_FLOAT_EQ(gems[1]->transform()->position().y, 13);
    // The arcade unit records one entry in combos per pick-up, telling whether it was a combo.
    auto& unit = static_cast<ArcadeUnit&>(*victim);
    const int before = Score(unit);

    Place(unit, {0, 10});
    Step(1);
    EXPECT_FALSE(gems[0]) << "a picked-up collectable is destroyed";
    EXPECT_EQ(manager.Collectables().size(), 2u);
    Step(14); // 0.5 s after the first
    Place(unit, {0, 13});
    Step(1);
    Step(60); // 2 s after the second
    Place(unit, {0, 16});
    Step(1);
    EXPECT_EQ(unit.combos, (std::vector<bool>{false, true, false}));
    // Three gems of 3 points make 9: the combo in the middle is reported but adds nothing to the
    // score.
    EXPECT_EQ(Score(unit), before + 9) << "each pick-up scores its value for the unit's commander";
    EXPECT_TRUE(manager.Collectables().empty());
    // The other side must gain nothing from these pick-ups.
    EXPECT_EQ(Score(*attacker), 0);

    // Touching the place again picks up nothing more.
    Place(unit, {0, 0});
    Step(2);
    Place(unit, {0, 16});
    Step(2);
    EXPECT_EQ(unit.combos.size(), 3u);
}

// The manager's list is empty as soon as the reset returns, while the gems themselves are checked
// a frame later, once their destruction has gone through.
TEST_F(Collectables, ALevelResetDestroysEveryCollectableLeft) {
    EnterArcade();
    auto& manager = Manager();
    Engine::Ref<CollectableInstanceBase> first(manager.SpawnCollectable({5, 5}));
    Engine::Ref<CollectableInstanceBase> second(manager.SpawnCollectable({6, 6}));
    Level()->ResetLeveComplete();
    EXPECT_TRUE(manager.Collectables().empty());
    Step(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    manager.RegularCollectableTemplate = nullptr;
    EXPECT_EQ(manager.SpawnCollectable({0, 0}), nullptr) << "no template, nothing spawned";
}

// Pixels of a `width` x `height` image, white but for the (column, row) cells given; rows
// count from the bottom.
std::string Image(int width, int height, const std::vector<std::pair<int, int>>& used) {
    // Four bytes a pixel, all 255: opaque white, which a formation reads as an empty cell.
    std::string rgba(static_cast<size_t>(width * height * 4), static_cast<char>(255));
    for (auto [column, row] : used) {
        // The data starts with the top row, so the row is flipped. In a 4 x 10 image the cell (1,
        // 3) is pixel (10 - 1 - 3) x 4 + 1 = 25, at byte 100. Cells must lie inside the image.
        const size_t at = (static_cast<size_t>(height - 1 - row) * width + column) * 4;
        // Darkens the three colours and leaves alpha at 255, so a used cell differs from an empty
        // one by colour alone.
        rgba[at] = rgba[at + 1] = rgba[at + 2] = 0x20;
    }
    return rgba;
}

// Rows are centred but columns keep their place in the image. Rows 3 to 7 have their middle at 5
// and become -2 to 2; rows 1 to 4 have it at 2.5, taken as 2, and become -1 to 2.
TEST(CollectableFormations, ItemsCountRowsFromTheMiddleOfTheRowsUsed) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::pair<int, int>> used;
        std::vector<int> rows;
        std::vector<int> columns;
        // Distances between the first and last used line, not counts: rows 3 to 7 give 4, and a
        // single row gives 0.
        int numRows, numColumns;
    };
    const Case cases[] = {
        {"rows 3 to 7", 4, 10, {{1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}}, {-2, -1, 0, 1, 2}, {1, 2, 1, 2, 1}, 4, 1},
        {"an even span rounds the middle down", 3, 6, {{0, 1}, {2, 2}, {0, 3}, {2, 4}}, {-1, 0, 1, 2}, {0, 2, 0, 2}, 3, 2},
        {"a row read left to right", 5, 3, {{4, 0}, {0, 0}, {2, 0}}, {0, 0, 0}, {0, 2, 4}, 0, 4},
        {"all white", 3, 3, {}, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        CollectableFormation formation;
        // An item from before, which must be gone after Initialize: reading an image replaces the
        // list and does not add to it.
        formation.Items.push_back({99, 99});
        formation.Initialize(c.width, c.height, Image(c.width, c.height, c.used));
        std::vector<int> rows, columns;
        for (const auto& item : formation.Items) {
            rows.push_back(item.RowIndex);
            columns.push_back(item.ColumnIndex);
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(columns, c.columns) << c.what;
        EXPECT_EQ(formation.NumRows, c.numRows) << c.what;
        EXPECT_EQ(formation.NumColumns, c.numColumns) << c.what;
    }
}

// The list keeps a fixed order, which the indexes below rely on. Items run from the lowest row up,
// so front() and back() give the bottom and top of each shape.
TEST_F(ArcadeWorld, TheShippedFormationImagesDecodeIntoFormationsAndAreLetGo) {
    Engine::GameObject* holder = Engine::GameObject::Create("Formations");
    auto* formations = holder->AddComponent<CollectableFormationManager>();
    EXPECT_EQ(formations->GetRandomFormation(), nullptr) << "none before they are read";
    formations->Initialize();
    ASSERT_EQ(formations->Formations().size(), 2u);
    // Formation_Diamond: a ring of twelve over seven rows and seven columns.
    const CollectableFormation& diamond = *formations->Formations()[0];
    EXPECT_EQ(diamond.Items.size(), 12u);
    // Seven rows span 6, and centring them gives -3 to 3.
    EXPECT_EQ(diamond.NumRows, 6);
    EXPECT_EQ(diamond.NumColumns, 6);
    EXPECT_EQ(diamond.Items.front().RowIndex, -3);
    EXPECT_EQ(diamond.Items.back().RowIndex, 3);
    // Formation_Rise climbs to the right: its lowest item is the leftmost.
    const CollectableFormation& rise = *formations->Formations()[1];
    ASSERT_EQ(rise.Items.size(), 5u);
    EXPECT_EQ(rise.NumRows, 4);
    EXPECT_EQ(rise.Items.front().RowIndex, -2);
    EXPECT_EQ(rise.Items.front().ColumnIndex, 1);
    EXPECT_EQ(rise.Items.back().RowIndex, 2);
    EXPECT_EQ(rise.Items.back().ColumnIndex, 9);
    EXPECT_NE(formations->GetRandomFormation(), nullptr);
    // The formations hold their own items, so the pixels are not needed once these have been read.
    EXPECT_EQ(Engine::SpriteRegistry::Pixels("Formation_Sprites/CollectableFormations/Formation_Rise"), nullptr)
        << "the decoded image is let go";
}

} // namespace
} // namespace GameplayTest
