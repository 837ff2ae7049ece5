/*
 * Checks RandomService against the engine's shared generator: the bounds of its ranges, the order
 * and number of its draws, and where its seed comes from. The service draws from that shared
 * generator, so a test can seed it, build a separate Engine::Random with the same seed and expect
 * equal values. The same comparison shows that a call drew nothing, because the next shared value
 * is then still the first of the sequence. Tests that compare sequences therefore seed right
 * before the calls they examine.
 */
#include "kernel/RandomService.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;

class RandomServiceTest : public ::testing::Test {
protected:
    // A fixed seed makes the sampled checks below repeat the same values on each run.
    void SetUp() override { random.SetSeed(1234); }
    // The clock source is process-wide and one test replaces it, so the system clock is put back
    // for whatever runs next.
    void TearDown() override { Engine::Clock::SetSource(std::make_shared<Engine::SystemClockSource>()); }

    // The next raw draw of the shared generator, to see whether a call drew.
    static uint32_t NextShared() { return Engine::Random::Shared().NextUInt32(); }

    RandomService random;
};

TEST_F(RandomServiceTest, IntegerRangesExcludeTheMaximum) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(random.Range(0, 1), 0);
        EXPECT_EQ(random.Range(5, 5), 5);
        // The possible results are -3 to 3; 4 is excluded.
        const int value = random.Range(-3, 4);
        EXPECT_GE(value, -3);
        EXPECT_LT(value, 4);
    }
    // Every caller passes 0 and a count; a reversed range answers its minimum.
    EXPECT_EQ(random.Range(9, 2), 9);
}

TEST_F(RandomServiceTest, FloatRangesIncludeBothEnds) {
    for (int i = 0; i < 200; ++i) {
        const float value = random.Range(-1.5f, 2.5f);
        EXPECT_GE(value, -1.5f);
        EXPECT_LE(value, 2.5f);
        const float unit = random.NormalizedRandom();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LE(unit, 1.0f);
    }
    // Equal bounds leave one possible value.
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomServiceTest, VectorsAndColoursDrawEachComponentWithinItsBounds) {
    // The three component ranges do not overlap, so a mixed-up component would fall outside its
    // bounds.
    const Engine::Vector3 v = random.Range(Engine::Vector3(0, 10, -5), Engine::Vector3(1, 20, -4));
    EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 10 && v.y <= 20 && v.z >= -5 && v.z <= -4);

    const Engine::Color c = random.Range(Engine::Color(0.2f, 0.4f, 0.6f, 0.0f), Engine::Color(0.3f, 0.5f, 0.7f, 0.0f));
    EXPECT_TRUE(c.r >= 0.2f && c.r <= 0.3f && c.g >= 0.4f && c.g <= 0.5f && c.b >= 0.6f && c.b <= 0.7f);
    // Both bounds have alpha 0, yet the result is opaque: alpha is not drawn from the range.
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(RandomServiceTest, ComponentsAreDrawnInOrderOnTheSharedGenerator) {
    random.SetSeed(77);
    const Engine::Vector3 v = random.Range(Engine::Vector3(0, 0, 0), Engine::Vector3(1, 2, 3));

    // The same algorithm as any generator seeded alike, drawing x, y, z in turn.
    Engine::Random reference(77);
    EXPECT_EQ(v.x, reference.Range(0.0f, 1.0f));
    EXPECT_EQ(v.y, reference.Range(0.0f, 2.0f));
    EXPECT_EQ(v.z, reference.Range(0.0f, 3.0f));
}

TEST_F(RandomServiceTest, TheSameSeedAndDrawsGiveTheSameResults) {
    // Mixes the kinds of draw on purpose: a call that drew more or fewer values than before would
    // shift the ones after it.
    auto draws = [this] {
        std::vector<float> out;
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        out.push_back(random.NormalizedRandom());
        const Engine::Quaternion q = random.Rotation();
        out.insert(out.end(), {q.x, q.y, q.z, q.w});
        out.push_back(static_cast<float>(random.RandomValue(std::vector<int>{4, 5, 6, 7})));
        return out;
    };
    random.SetSeed(99);
    const std::vector<float> first = draws();
    random.SetSeed(99);
    EXPECT_EQ(draws(), first);
    EXPECT_EQ(random.Seed(), 99);
}

TEST_F(RandomServiceTest, RotationsAreUnitQuaternions) {
    for (int i = 0; i < 50; ++i) {
        const Engine::Quaternion q = random.Rotation();
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
}

TEST_F(RandomServiceTest, EmptyCollectionsAnswerDefaultsWithoutDrawing) {
    random.SetSeed(5);
    EXPECT_EQ(random.RandomValue(std::vector<int>{}), 0);
    EXPECT_EQ(random.RandomValue(std::vector<std::string>{}), "");
    EXPECT_EQ(random.RandomValue(std::vector<std::shared_ptr<int>>{}), nullptr);
    const auto pair = random.RandomValue(std::map<std::string, int>{});
    EXPECT_EQ(pair.first, "");
    EXPECT_EQ(pair.second, 0);
    // A named map, not a temporary, because the sequence reads the map it was given when an
    // enumeration begins.
    const std::map<int, int> empty;
    auto sequence = random.RandomValues(empty);
    // An empty map ends at once, where a filled one never reaches its end.
    EXPECT_TRUE(sequence.begin() == sequence.end());

    Engine::Random reference(5);
    // The first value after seeding with 5 is still unused, so none of the calls above drew.
    EXPECT_EQ(NextShared(), reference.NextUInt32());
}

TEST_F(RandomServiceTest, ListAndDictionaryValuesComeFromTheCollection) {
    const std::vector<std::string> list{"a", "b", "c"};
    const std::map<std::string, int> dictionary{{"x", 1}, {"y", 2}, {"z", 3}};
    for (int i = 0; i < 30; ++i) {
        const std::string value = random.RandomValue(list);
        EXPECT_TRUE(value == "a" || value == "b" || value == "c");
        const auto [key, number] = random.RandomValue(dictionary);
        // Key and value have to come from the same entry; at() would throw for a key that is not
        // in the map.
        EXPECT_EQ(dictionary.at(key), number);
    }
}

TEST_F(RandomServiceTest, RandomValuesIsEndlessAndCopiesAtItsFirstStep) {
    std::map<std::string, int> dictionary{{"x", 1}, {"y", 2}};
    auto sequence = random.RandomValues(dictionary);
    // The copy is made by begin(), not by RandomValues, so the change to the map has to come after
    // this line to test it.
    auto it = sequence.begin();
    // Changes after the copy are not seen by this enumeration.
    dictionary["z"] = 3;
    for (int i = 0; i < 100; ++i, ++it) {
        EXPECT_TRUE(*it == 1 || *it == 2);
        EXPECT_FALSE(it == sequence.end());
    }
    // A new enumeration makes its own copy.
    bool sawThree = false;
    auto again = sequence.begin();
    // With an even pick among three values, 200 misses in a row are practically impossible, and
    // the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 200 && !sawThree; ++i, ++again)
        sawThree = *again == 3;
    EXPECT_TRUE(sawThree);
}

TEST_F(RandomServiceTest, InitializeSeedsFromTheLocalTicksAndKeepsSeed) {
    auto clock = std::make_shared<Engine::ManualClockSource>(1767225600123);
    Engine::Clock::SetSource(clock);
    // Initialize reseeds the generator from the clock but does not touch the stored seed, so
    // Seed() still answers 3 while the draws follow the ticks.
    random.SetSeed(3);

    EXPECT_TRUE(random.Initialize().IsCompletedSuccessfully());

    EXPECT_EQ(random.Seed(), 3);
    Engine::Random reference(RandomService::SeedFromLocalTicks(1767225600123));
    EXPECT_EQ(NextShared(), reference.NextUInt32());
}

TEST(RandomServiceTicksTest, SeedIsTheLowWordOfTheTicks) {
    // 1970-01-01 00:00 UTC is 621355968000000000 ticks; the low 32 bits of it,
    // shifted by whatever the local offset is at that instant.
    const int32_t epoch = RandomService::SeedFromLocalTicks(0);
    const int32_t oneMsLater = RandomService::SeedFromLocalTicks(1);
    // A tick is 100 ns, so 1 ms is 10000 ticks. The local offset cancels out in the difference,
    // and unsigned subtraction gives 10000 even if the low word wraps between the two instants.
    EXPECT_EQ(static_cast<uint32_t>(oneMsLater) - static_cast<uint32_t>(epoch), 10000u);
}

} // namespace
} // namespace KernelServicesTest
