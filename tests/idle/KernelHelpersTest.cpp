/*
 * Checks number comparison, remapping, plane and line geometry, a ring buffer, enum flag queries
 * and scene-object helpers against literal expected values. Many groups are tables: a case struct
 * holds a row's name and its inputs or a callable, a parameterised fixture runs one body per row,
 * and the row's name becomes part of the test's name. The scene-object tests build small object
 * trees on a stepped runtime and read layer numbers from process-wide engine settings. A guard
 * object swaps those settings in and puts the former ones back, so it has to live as long as the
 * test that reads layers.
 */
#include "kernel/CircularBuffer.h"
#include "kernel/EnumExtension.h"
#include "kernel/EnumFlagsAttribute.h"
#include "kernel/MathExtensions.h"
#include "kernel/SceneObjectUtility.h"

#include "engine/assets/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include "tests/kernel/KernelServicesTestSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "economy/CurrencyManager.h"
#include "idle/DependencyContainer.h"
#include "progression/rewards/RewardManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KernelServicesTest {

// The values are chosen for their bits: AB is the union of A and B, High is the top bit of 32, and
// 5 (A with C) has no name, which the refusal test relies on.
enum class eTestFlags : uint32_t { None = 0, A = 1, B = 2, C = 4, AB = 3, High = 0x80000000u };
// C++ has no run-time list of an enum's members, so they are spelled out here; a member added to
// the enum has to be added to this list as well.
ENUM_MEMBERS(eTestFlags, eTestFlags::None, eTestFlags::A, eTestFlags::B, eTestFlags::C, eTestFlags::AB,
             eTestFlags::High);

// Seen as an unsigned 32-bit number, -1 is 0xFFFFFFFF, so Negative contains the bits of both other
// members.
enum class eSigned : int32_t { Negative = -1, Zero = 0, One = 1 };
ENUM_MEMBERS(eSigned, eSigned::Negative, eSigned::Zero, eSigned::One);

namespace {

using namespace Brasswick::Core;
using Engine::Vector3;

// A scoped enum has no built-in `|`. The result need not be a named member: A | B is 3, the same
// value as AB, while A | C is 5. The fixed underlying type keeps such a value well defined.
constexpr eTestFlags operator|(eTestFlags a, eTestFlags b) {
    return static_cast<eTestFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

// ---- comparisons and remapping ---------------------------------------------

struct BoolCase {
    // Becomes part of a GoogleTest name, so it must be unique within its table and hold letters,
    // digits or underscores.
    const char* name;
    // Storing the call instead of its result lets each row pick its own argument types (float,
    // double or vector) and runs the helper inside the test body, where a failure belongs to that
    // row.
    std::function<bool()> call;
    bool expected;
};

class MathPredicateTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(MathPredicateTest, Answers) {
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// The rows bracket a tolerance of about 0.0001: 1.00005 equals 1.0 but 1.0002 does not, and
// 0.99995 still counts as at least 1.0 while 0.9998 does not. The last row puts a vector component
// at 0.0001f itself and expects false, so a value at the limit is not zero.
INSTANTIATE_TEST_SUITE_P(
    Table, MathPredicateTest,
    ::testing::Values(
        BoolCase{"CompareEqualWithin", [] { return MathExtensions::CompareEqual(1.0, 1.00005); }, true},
        BoolCase{"CompareEqualOutside", [] { return MathExtensions::CompareEqual(1.0, 1.0002); }, false},
        BoolCase{"CompareEqualFloat", [] { return MathExtensions::CompareEqual(2.0f, 2.00005f); }, true},
        BoolCase{"GreaterThanEqualJustBelow", [] { return MathExtensions::GreaterThanEqual(0.99995, 1.0); }, true},
        BoolCase{"GreaterThanEqualBelow", [] { return MathExtensions::GreaterThanEqual(0.9998, 1.0); }, false},
        BoolCase{"GreaterThanEqualAbove", [] { return MathExtensions::GreaterThanEqual(5.0f, 1.0f); }, true},
        BoolCase{"LessThanEqualJustAbove", [] { return MathExtensions::LessThanEqual(1.00005f, 1.0f); }, true},
        BoolCase{"LessThanEqualAbove", [] { return MathExtensions::LessThanEqual(1.5f, 1.0f); }, false},
        BoolCase{"IsZeroFloat", [] { return MathExtensions::IsZero(0.00009f); }, true},
        BoolCase{"IsZeroDouble", [] { return MathExtensions::IsZero(-0.0002); }, false},
        BoolCase{"IsZeroVector", [] { return MathExtensions::IsZero(Vector3(0.00005f, -0.00005f, 0)); }, true},
        BoolCase{"IsZeroVectorAtTolerance", [] { return MathExtensions::IsZero(Vector3(0, 0.0001f, 0)); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
    const char* name;
    std::function<float()> call;
    float expected;
};

class MathValueTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(MathValueTest, Answers) {
    // EXPECT_FLOAT_EQ allows four units in the last place, so a result such as 0.25 may carry
    // rounding from the division but no visible error.
    EXPECT_FLOAT_EQ(GetParam().call(), GetParam().expected);
}

// Weight is (value - from) / (to - from) held to 0..1: 5 in 0..10 gives 0.5, and 7.5 in the
// reversed range 10..0 gives -2.5 / -10 = 0.25. An empty range gives 0 instead of dividing by
// zero. RangeChange applies that weight to the second range: 100 + 0.5 * 100 = 150. The plane
// distance is a plain dot product, 2 * (4 - 1) = 6, so it is scaled by the normal's length.
INSTANTIATE_TEST_SUITE_P(
    Table, MathValueTest,
    ::testing::Values(
        FloatCase{"WeightEmptyRange", [] { return MathExtensions::Weight(5, 2, 2); }, 0.0f},
        FloatCase{"WeightHalf", [] { return MathExtensions::Weight(5, 0, 10); }, 0.5f},
        FloatCase{"WeightClampedHigh", [] { return MathExtensions::Weight(20, 0, 10); }, 1.0f},
        FloatCase{"WeightClampedLow", [] { return MathExtensions::Weight(-20, 0, 10); }, 0.0f},
        FloatCase{"WeightReversed", [] { return MathExtensions::Weight(7.5f, 10, 0); }, 0.25f},
        FloatCase{"RangeChange", [] { return MathExtensions::RangeChange(5, 0, 10, 100, 200); }, 150.0f},
        FloatCase{"ClampAbove", [] { return static_cast<float>(MathExtensions::Clamp(5.0, 0.0, 3.0)); }, 3.0f},
        FloatCase{"ClampBelow", [] { return static_cast<float>(MathExtensions::Clamp(-1.0, 0.0, 3.0)); }, 0.0f},
        FloatCase{"ClampInside", [] { return static_cast<float>(MathExtensions::Clamp(2.0, 0.0, 3.0)); }, 2.0f},
        FloatCase{"SignedDistanceUnnormalised",
                  [] { return MathExtensions::SignedDistancePlanePoint(Vector3(0, 2, 0), Vector3(0, 1, 0), Vector3(5, 4, 0)); },
                  6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MathExtensionsTest, ClampWorksOnAnyComparableType) {
    // Strings compare alphabetically: "m" lies above "k" and "a" below "b". Arithmetic inside
    // Clamp, such as a subtraction, would stop this from compiling.
    EXPECT_EQ(MathExtensions::Clamp(std::string("m"), std::string("b"), std::string("k")), "k");
    EXPECT_EQ(MathExtensions::Clamp(std::string("a"), std::string("b"), std::string("k")), "b");
}

// ---- geometry ---------------------------------------------------------------

struct VectorCase {
    const char* name;
    std::function<Vector3()> call;
    Vector3 expected;
};

class MathGeometryTest : public ::testing::TestWithParam<VectorCase> {};

TEST_P(MathGeometryTest, Answers) {
    const Vector3 v = GetParam().call();
    // Each component gets its own absolute tolerance, because normalising and scaling back leave
    // small rounding errors, also around an expected 0.
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(v.z, GetParam().expected.z, 1e-5f);
}

// (3, 4, 0) has length 5, so length 10 doubles it; a vector too short to have a usable direction
// becomes zero. With the normal (0, 2, 0) the distance is 2 * 3 = 6, taken off y = 3 along the
// unit normal, which gives -3: a caller needs a unit normal to land on the plane. The line
// direction (2, 0, 0) needs no unit length, and a zero direction returns the line's own point. On
// the segment 0..10, x = -4 is held to 0 and x = 14 to 10.
INSTANTIATE_TEST_SUITE_P(
    Table, MathGeometryTest,
    ::testing::Values(
        VectorCase{"SetVectorLength", [] { return MathExtensions::SetVectorLength(Vector3(3, 4, 0), 10); }, Vector3(6, 8, 0)},
        VectorCase{"SetVectorLengthOfTiny", [] { return MathExtensions::SetVectorLength(Vector3(0.000001f, 0, 0), 10); },
                   Vector3(0, 0, 0)},
        VectorCase{"ProjectOnPlane",
                   [] { return MathExtensions::ProjectPointOnPlane(Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(2, 5, 3)); },
                   Vector3(2, 1, 3)},
        // The distance uses the normal as given, the direction the normalised one.
        VectorCase{"ProjectOnPlaneLongNormal",
                   [] { return MathExtensions::ProjectPointOnPlane(Vector3(0, 2, 0), Vector3(0, 0, 0), Vector3(0, 3, 0)); },
                   Vector3(0, -3, 0)},
        VectorCase{"ProjectOnLine",
                   [] { return MathExtensions::ProjectPointOnLine(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(3, 4, 0)); },
                   Vector3(3, 0, 0)},
        VectorCase{"ProjectOnZeroLine",
                   [] { return MathExtensions::ProjectPointOnLine(Vector3(1, 1, 1), Vector3(0, 0, 0), Vector3(3, 4, 0)); },
                   Vector3(1, 1, 1)},
        VectorCase{"SegmentInside",
                   [] { return MathExtensions::ProjectPointOnLineSegment(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(4, 3, 0)); },
                   Vector3(4, 0, 0)},
        VectorCase{"SegmentBefore",
                   [] { return MathExtensions::ProjectPointOnLineSegment(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(-4, 3, 0)); },
                   Vector3(0, 0, 0)},
        VectorCase{"SegmentBeyond",
                   [] { return MathExtensions::ProjectPointOnLineSegment(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(14, 3, 0)); },
                   Vector3(10, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

struct SideCase {
    const char* name;
    Vector3 point;
    // 0 means along the segment, 1 on the side of the first end, 2 past the second end.
    int side;
};

class SegmentSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(SegmentSideTest, Answers) {
    EXPECT_EQ(MathExtensions::PointOnWhichSideOfLineSegment(Vector3(0, 0, 0), Vector3(10, 0, 0), GetParam().point),
              GetParam().side);
}

// The two ends are treated differently. The first end, and a point straight above it, have a dot
// product of 0 with the direction and count as side 1, while the second end still counts as
// inside.
INSTANTIATE_TEST_SUITE_P(Table, SegmentSideTest,
                         ::testing::Values(SideCase{"Behind", Vector3(-1, 0, 0), 1}, SideCase{"FirstEnd", Vector3(0, 0, 0), 1},
                                           SideCase{"Perpendicular", Vector3(0, 5, 0), 1},
                                           SideCase{"Inside", Vector3(5, 0, 0), 0}, SideCase{"SecondEnd", Vector3(10, 0, 0), 0},
                                           SideCase{"Beyond", Vector3(10.5f, 0, 0), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathExtensionsTest, LineLineIntersection) {
    // Starts from values no case produces, so a call that left the output untouched would show up
    // in the checks that follow.
    Vector3 hit(9, 9, 9);
    EXPECT_TRUE(MathExtensions::LineLineIntersection(hit, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, -2, 0),
                                                     Vector3(0, 1, 0)));
    EXPECT_NEAR(hit.x, 3.0f, 1e-5f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-5f);

    // Filled again because the failed call must itself write zero. The directions (1, 0, 0) and
    // (2, 0, 0) are parallel although their lengths differ.
    hit = Vector3(9, 9, 9);
    EXPECT_FALSE(MathExtensions::LineLineIntersection(hit, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                                                      Vector3(2, 0, 0)));
    EXPECT_EQ(hit, Vector3::zero());

    // Skew lines do not meet either.
    hit = Vector3(9, 9, 9);
    // The second line runs along y one unit above the first in z, so the directions cross but the
    // lines share no plane.
    EXPECT_FALSE(MathExtensions::LineLineIntersection(hit, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1),
                                                      Vector3(0, 1, 0)));
    EXPECT_EQ(hit, Vector3::zero());
}

// ---- ring buffer --------------------------------------------------------------

struct BufferCase {
    const char* name;
    std::vector<std::string> added;
    // Expected content by storage position, not by age: after a wrap, slot 0 holds the newest
    // item.
    std::vector<std::string> slots;
    std::vector<std::string> contained;
    std::vector<std::string> absent;
};

class CircularBufferTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(CircularBufferTest, HoldsTheNewestItems) {
    CircularBuffer<std::string> buffer(3);
    for (const auto& item : GetParam().added)
        buffer.Add(item);
    // Length is the capacity, not the number of items added; the Empty row expects 3 as well.
    EXPECT_EQ(buffer.Length(), 3);
    for (int slot = 0; slot < static_cast<int>(GetParam().slots.size()); ++slot)
        EXPECT_EQ(buffer[slot], GetParam().slots[static_cast<size_t>(slot)]) << "slot " << slot;
    for (const auto& item : GetParam().contained)
        EXPECT_TRUE(buffer.Contains(item)) << item;
    for (const auto& item : GetParam().absent)
        EXPECT_FALSE(buffer.Contains(item)) << item;
}

// In "Wrapped" the fourth Add returns to slot 0 and replaces "a", which leaves d, b, c. "Exactly
// full" stops one Add earlier, so nothing has been replaced yet.
INSTANTIATE_TEST_SUITE_P(
    Table, CircularBufferTest,
    ::testing::Values(BufferCase{"Wrapped", {"a", "b", "c", "d"}, {"d", "b", "c"}, {"b", "c", "d"}, {"a"}},
                      BufferCase{"Exactly full", {"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}, {"d"}},
                      // The unwritten third slot holds the empty text, which is not "in" the buffer.
                      BufferCase{"TwoItems", {"a", "b"}, {"a", "b", ""}, {"a", "b"}, {""}},
                      BufferCase{"Empty", {}, {"", "", ""}, {}, {"", "a"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest refuses spaces in parameter names, and "Exactly full" has one.
        std::erase(name, ' ');
        return name;
    });

TEST(CircularBufferCapacityTest, BelowOneIsRefused) {
    EXPECT_THROW(CircularBuffer<int>(0), ArgumentOutOfRangeException);
    // With one slot each Add replaces the item before it, the smallest case of wrapping.
    CircularBuffer<int> single(1);
    single.Add(4);
    single.Add(5);
    EXPECT_TRUE(single.Contains(5));
    EXPECT_FALSE(single.Contains(4));
}

// ---- enumeration flags --------------------------------------------------------

TEST(EnumExtensionTest, HasFlagTable) {
    struct Case {
        eTestFlags source;
        eTestFlags value;
        bool expected;
    };
    // A flag counts as present when all of its bits are in the source. A | C is 5 and AB is 3;
    // they share bit 1 alone, so the answer is false. None has no bits and is therefore found in
    // A.
    const Case cases[] = {
        {eTestFlags::A | eTestFlags::B, eTestFlags::A, true},
        {eTestFlags::A, eTestFlags::None, true},
        {eTestFlags::A, eTestFlags::B, false},
        {eTestFlags::A | eTestFlags::C, eTestFlags::AB, false},
        {eTestFlags::AB, eTestFlags::AB, true},
        {eTestFlags::High | eTestFlags::A, eTestFlags::High, true},
    };
    // A scoped enum has no stream output of its own, so the failure text prints the numbers.
    for (const Case& c : cases)
        EXPECT_EQ(EnumExtension::HasFlag(c.source, c.value), c.expected)
            << static_cast<uint32_t>(c.source) << " has " << static_cast<uint32_t>(c.value);
}

TEST(EnumExtensionTest, AValueThatIsNoNamedMemberIsRefused) {
    try {
        EnumExtension::HasFlag(eTestFlags::A, eTestFlags::A | eTestFlags::C);
        // FAIL records the failure and returns from the test, so a missing exception cannot pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const ArgumentException& e) {
        // Both type names are the same because both arguments are eTestFlags; what triggers the
        // refusal is the unnamed value 5.
        EXPECT_STREQ(e.what(),
                     "Enum type mismatch. The source enum is of type 'eTestFlags' compared to type 'eTestFlags'.");
    }
}

TEST(EnumExtensionTest, AbsentValues) {
    // The two sides differ: an absent source simply has no flags, while an absent value to look
    // for is an error.
    EXPECT_FALSE(EnumExtension::HasFlag(std::optional<eTestFlags>(), std::optional<eTestFlags>(eTestFlags::A)));
    EXPECT_THROW(EnumExtension::HasFlag(std::optional<eTestFlags>(eTestFlags::A), std::optional<eTestFlags>()),
                 ArgumentNullException);
}

TEST(EnumExtensionTest, GetAllFlagsListsSetMembersInAscendingOrder) {
    // The source is 0x80000003. Each member whose bits all lie in it is listed, so None (0) and
    // both parts of AB appear beside AB, and C (4) is left out. High comes last because it is
    // ordered as an unsigned number.
    EXPECT_EQ(EnumExtension::GetAllFlags(eTestFlags::High | eTestFlags::AB),
              (std::vector<eTestFlags>{eTestFlags::None, eTestFlags::A, eTestFlags::B, eTestFlags::AB, eTestFlags::High}));
    EXPECT_EQ(EnumExtension::GetAllFlags(eTestFlags::None), std::vector<eTestFlags>{eTestFlags::None});
    // A negative member is a huge unsigned number: it sorts last and needs every bit.
    EXPECT_EQ(EnumExtension::GetAllFlags(eSigned::One), (std::vector<eSigned>{eSigned::Zero, eSigned::One}));
    EXPECT_EQ(EnumExtension::GetAllFlags(eSigned::Negative),
              (std::vector<eSigned>{eSigned::Zero, eSigned::One, eSigned::Negative}));
}

TEST(EditorAttributeTest, ConstructorsKeepTheRemainingDefaults) {
    EXPECT_EQ(EnumFlagsAttribute().numBtnsPerRow, -1);
    // The two arguments set the button count and the tooltip; the label flag is not passed and
    // must keep its default of true.
    const EnumFlagsAttribute two(4, false);
    EXPECT_EQ(two.numBtnsPerRow, 4);
    EXPECT_FALSE(two.showTooltip);
    EXPECT_TRUE(two.showLabel);
    EXPECT_EQ(ArrayElementTitleAttribute("RewardID").Varname, "RewardID");
}

// ---- scene objects --------------------------------------------------------------

// The game's layers come from its shipped engine settings; put back what was in force after.
class ShippedEngineSettings {
public:
    // The snapshot is taken in the initialiser list, before the body replaces the settings. Read
    // finishes before SetCurrent is called, so if it throws, the former settings are still in
    // force, although the destructor does not run for a half-built object.
    ShippedEngineSettings() : _before(Engine::EngineSettings::Current()) {
        Engine::EngineSettings::SetCurrent(
            Engine::EngineSettings::Read(Engine::EngineSettings::PathUnder(TestSupport::SourceDir() / "data")));
    }
    ~ShippedEngineSettings() { Engine::EngineSettings::SetCurrent(_before); }

private:
    // Held by value, since a reference to the current settings could not bring the old ones back
    // once they are replaced.
    Engine::EngineSettings _before;
};

class SceneObjectUtilityTest : public ::testing::Test {
protected:
    // Without a parent the object is created at the top level.
    Engine::GameObject* Make(const char* name, Engine::GameObject* parent = nullptr) {
        return Engine::GameObject::Create(name, parent != nullptr ? parent->transform() : nullptr);
    }

    // Members are destroyed in reverse order, so the settings are put back while the runtime still
    // exists.
    SteppedRuntime runtime;
    ShippedEngineSettings settings;
};

TEST_F(SceneObjectUtilityTest, FindDeepChildSearchesDepthFirst) {
    Engine::GameObject* root = Make("Root");
    Engine::GameObject* first = Make("First", root);
    Engine::GameObject* grandchild = Make("Target", first);
    // A second "Target" directly under the root: a breadth-first search would return this one, so
    // the expected grandchild proves the order.
    Make("Target", root);

    EXPECT_EQ(SceneObjectUtility::FindDeepChild(root->transform(), "Target"), grandchild->transform());
    EXPECT_EQ(SceneObjectUtility::FindDeepChild(root->transform(), "target"), nullptr);
    // The search covers descendants; the transform it starts from does not match itself.
    EXPECT_EQ(SceneObjectUtility::FindDeepChild(root->transform(), "Root"), nullptr);
    EXPECT_EQ(SceneObjectUtility::FindDeepChild(nullptr, "Root"), nullptr);
}

TEST_F(SceneObjectUtilityTest, SetTransformLayerReachesEveryDescendant) {
    Engine::GameObject* root = Make("Root");
    Engine::GameObject* child = Make("Child", root);
    Engine::GameObject* grandchild = Make("Grandchild", child);

    // The layer number behind "NIS" comes from the settings the fixture loads; the loop below
    // expects 10 on all three levels.
    SceneObjectUtility::SetTransformLayer(root->transform(), SceneObjectUtility::LayerNameToLayerId("NIS"));

    for (Engine::GameObject* object : {root, child, grandchild})
        EXPECT_EQ(object->layer(), 10) << object->name();
}

TEST_F(SceneObjectUtilityTest, DestroyChildrenIsImmediateAndSetActiveSafeTakesMissingObjects) {
    Engine::GameObject* root = Make("Root");
    // A Ref turns false once its object is destroyed, which lets the test ask about it afterwards;
    // a raw pointer would dangle.
    Engine::Ref<Engine::GameObject> a(Make("A", root));
    Engine::Ref<Engine::GameObject> b(Make("B", root));

    // No frame is stepped before the checks, so a destruction put off to the end of the frame
    // would fail them.
    SceneObjectUtility::DestroyChildren(root->transform());
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(root->transform()->childCount(), 0);

    // A bare nullptr carries no pointer type, and the helper is also called with a transform, so
    // the cast says which is meant.
    SceneObjectUtility::SetActiveSafe(static_cast<Engine::GameObject*>(nullptr), false);
    SceneObjectUtility::SetActiveSafe(root->transform(), false);
    EXPECT_FALSE(root->activeSelf());
    SceneObjectUtility::FlipTransformOnX(root->transform());
    EXPECT_EQ(root->transform()->localScale(), Vector3(-1, 1, 1));
}

TEST_F(SceneObjectUtilityTest, DestroyObjectForComponentWaitsForTheFrameEnd) {
    Engine::GameObject* root = Make("Root");
    Engine::Ref<Engine::GameObject> ref(root);
    SceneObjectUtility::DestroyObjectForComponent(root->transform());
    EXPECT_TRUE(ref);
    // The object outlives the call and goes with the first frame stepped after it.
    runtime.Step(16);
    EXPECT_FALSE(ref);
}

TEST(SceneLayerTest, LayerNamesAndMasks) {
    // This test does not use the fixture, so it needs its own guard for the shipped layers.
    ShippedEngineSettings settings;
    EXPECT_EQ(SceneObjectUtility::LayerNameToLayerId(SceneObjectUtility::kUILayerMask), 5);
    EXPECT_EQ(SceneObjectUtility::LayerNameToLayerId(SceneObjectUtility::kGameplayLayerMask), 8);
    EXPECT_EQ(SceneObjectUtility::LayerNameToLayerId("Nope"), -1);
    // Sorting layer numbers are positions in this list, hence 1 and 2 below.
    Engine::EngineSettings::SetSortingLayers({"Default", SceneObjectUtility::kGameplaySortingLayer,
                                              SceneObjectUtility::kGameplayUISortingLayer});
    EXPECT_EQ(SceneObjectUtility::SortingLayerNameToLayerId(SceneObjectUtility::kGameplaySortingLayer), 1);
    EXPECT_EQ(SceneObjectUtility::SortingLayerNameToLayerId(SceneObjectUtility::kGameplayUISortingLayer), 2);
    // An unknown sorting layer answers 0, which is also the position of "Default", while an
    // unknown layer name above answers -1; a caller can tell only the latter from a real layer.
    EXPECT_EQ(SceneObjectUtility::SortingLayerNameToLayerId("Nope"), 0);

    struct MaskCase {
        int mask;
        int layer;
    };
    // The answer is the index of the highest set bit: (1 << 3) | (1 << 5) gives 5. An empty mask
    // gives -1, and so does 0x80000001, which is negative as an int even though bit 0 is set. The
    // cast is required because braces do not allow that unsigned constant to narrow to int.
    for (MaskCase c : {MaskCase{0, -1}, MaskCase{1, 0}, MaskCase{(1 << 3) | (1 << 5), 5}, MaskCase{1 << 30, 30},
                       MaskCase{static_cast<int>(0x80000001u), -1}})
        EXPECT_EQ(SceneObjectUtility::LayerMaskToLayer(c.mask), c.layer) << c.mask;
}

} // namespace
} // namespace KernelServicesTest
