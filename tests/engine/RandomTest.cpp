/*
 * Checks the seeded number generator, its range rules and the text form of GUIDs. The seeded tests
 * each build their own Random, so exact values and statistical bounds come out the same on every
 * run. The clock and shared-instance tests work on state of the whole process instead: the clock
 * fixture puts its source back, and the shared test sets the seed before it draws.
 */
#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Engine::Random;

// Pinned once from this implementation (xoshiro128** behind splitmix64):
// they must never change, or saved seeds replay differently.
TEST(Random, FixedSeedGivesPinnedDraws) {
    Random raw(42);
    for (uint32_t expected : {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u})
        EXPECT_EQ(raw.NextUInt32(), expected);

    // The seed is the same as above, and each value matches the raw draw scaled by (2^31 - 1) /
    // 2^32 and cut to an integer: 1776835114 becomes 888417556.59 and so 888417556.
    Random next(42);
    for (int32_t expected : {888417556, 2082602343, 8555567, 1158647634, 1396044115})
        EXPECT_EQ(next.Next(), expected);

    Random bounded(-7);
    for (int32_t expected : {39, 35, 11, 38, 39})
        EXPECT_EQ(bounded.Next(100), expected);

    // One generator runs through all three loops, so their order counts, and a change in how many
    // raw draws a call uses would shift every value after it.
    Random mixed(2024);
    for (double expected : {0.12948980888343142, 0.78472397942830407, 0.73801750985927461})
        EXPECT_DOUBLE_EQ(mixed.NextDouble(), expected);
    for (float expected : {1.840433f, -1.18968034f, 2.00956702f})
        EXPECT_FLOAT_EQ(mixed.Range(-1.5f, 2.5f), expected);
    for (int32_t expected : {8, 6, 0})
        EXPECT_EQ(mixed.Next(-10, 10), expected);
}

TEST(Random, DegenerateRangesAnswerTheirLowEnd) {
    struct Case {
        int32_t min, max, expected;
    };
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    constexpr int32_t bottom = std::numeric_limits<int32_t>::min();
    // The upper end is exclusive, so 0..1 holds just 0. An equal or reversed pair such as 5..3
    // gives its first argument. For top and bottom, max - min does not fit in an int32.
    const Case cases[] = {{0, 1, 0}, {5, 5, 5}, {5, 3, 5}, {-4, -3, -4}, {top, bottom, top}, {top - 1, top, top - 1}};
    Random random(1);
    for (const Case& c : cases) {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(random.Next(c.min, c.max), c.expected) << c.min << ".." << c.max;
            EXPECT_EQ(random.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
        }
    }
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-3), 0);
    EXPECT_EQ(random.Range(1.25f, 1.25f), 1.25f);
}

TEST(Random, DrawsStayInsideTheirRanges) {
    Random random(7);
    bool negative = false, positive = false;
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        // This range spans 2^32 - 1 values, more than a signed 32-bit width can hold; seeing both
        // signs shows that it did not collapse.
        int32_t wide = random.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
        negative |= wide < 0;
        positive |= wide > 0;

        int32_t any = random.Next();
        ASSERT_GE(any, 0);
        ASSERT_LT(any, std::numeric_limits<int32_t>::max());

        double unit = random.NextDouble();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);

        // Float ranges accept swapped ends, while a reversed integer range gives its first
        // argument.
        float reversed = random.Range(2.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 2.0f);

        int32_t die = random.Next(6);
        ASSERT_GE(die, 0);
        ASSERT_LT(die, 6);
        ++counts[die];
    }
    EXPECT_TRUE(negative && positive);
    // 10000 expected per face; a skewed mapping shows up far outside this.
    for (int count : counts) {
        // The standard deviation per face is about 91, the square root of 60000 * 1/6 * 5/6, so a
        // margin of 500 is more than five times that.
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}

TEST(Random, NonFiniteFloatEndsAnswerMin) {
    Random random(3);
    EXPECT_EQ(random.Range(1.0f, std::numeric_limits<float>::infinity()), 1.0f);
    // NaN is not equal to itself, so this needs isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(random.Range(NAN, 3.0f)));
}

class RandomClockTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Clock::SetSource(_clock); }
    void TearDown() override { Engine::Clock::SetSource(nullptr); }
    std::shared_ptr<Engine::ManualClockSource> _clock = std::make_shared<Engine::ManualClockSource>();
};

TEST_F(RandomClockTest, ClockSeedFollowsTheManualClock) {
    // Without an explicit seed the generator takes one from the clock, and the manual clock stands
    // still between these two.
    Random first, second;
    EXPECT_EQ(first.Seed(), second.Seed());
    EXPECT_EQ(first.Next(), second.Next());
    _clock->Advance(1);
    Random later;
    EXPECT_NE(later.Seed(), first.Seed());
}

TEST(Random, SharedInstanceCanBeReseeded) {
    Random::SetSharedSeed(42);
    EXPECT_EQ(Random::Shared().Next(), 888417556);
    EXPECT_EQ(Random::Shared().Next(), 2082602343);
    // Setting the same seed again restarts the sequence at its first draw.
    Random::SetSharedSeed(42);
    EXPECT_EQ(Random::Shared().Next(), 888417556);
    EXPECT_EQ(Random::Shared().Seed(), 42);
}

TEST(Guid, NewTextIsLowerCaseVersion4) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string text = Engine::Guid::NewText();
        ASSERT_TRUE(Engine::Guid::IsValidText(text)) << text;
        // Index 14 opens the third group and holds the version digit. Index 19 opens the fourth,
        // where the variant bits 10 leave just 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        for (char c : text)
            EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, IsValidTextChecksShape) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The misplaced dash, the "g" and the braces all keep the length at 36, so a check of the
    // length alone would let them through.
    const Case cases[] = {
        {"3f2504e0-4f89-41d3-9a0c-0305e82c3301", true},
        {"3F2504E0-4F89-41D3-9A0C-0305E82C3301", true},
        {Engine::Guid::EmptyText(), true},
        {"", false},
        {"3f2504e0-4f89-41d3-9a0c-0305e82c330", false},
        {"3f2504e0-4f89-41d3-9a0c-0305e82c33011", false},
        {"3f2504e04f89-41d3-9a0c-0305e82c33011", false},
        {"3f2504e0-4f89-41d3-9a0c-0305e82c330g", false},
        {"{3f2504e0-4f89-41d3-9a0c-0305e82c33}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Guid::IsValidText(c.text), c.valid) << c.text;
}
