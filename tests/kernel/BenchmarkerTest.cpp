/*
 * Runs nested and repeated sections against a clock that moves only when a test advances it, then
 * reads the measured times back as printed tree text or as the exported map of names to
 * milliseconds. The Benchmarker's state is static, so each test begins with a reset and gives the
 * real clock back at the end. Wrong calls are checked through the recorded log, because they
 * report there instead of throwing, and the last tests cover switching the recording off and on.
 */
#include "kernel/Benchmarker.h"
#include "kernel/DevelopmentBuild.h"

#include "engine/core/Time.h"

#include "KernelServicesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace KernelServicesTest {
namespace {

using namespace Brasswick::Core;
using Engine::LogLevel;

class BenchmarkerTest : public ::testing::Test {
protected:
    // The development build flag comes before SetEnabled, which has no effect without it. The
    // clock is replaced first so that no section reads real time.
    void SetUp() override {
        clock = std::make_shared<Engine::ManualClockSource>();
        Engine::Clock::SetSource(clock);
        Benchmarker::Reset();
        DevelopmentBuild::Set(true);
        Benchmarker::SetEnabled(true);
    }
    void TearDown() override {
        Benchmarker::Reset();
        DevelopmentBuild::Reset();
        Engine::Clock::SetSource(std::make_shared<Engine::SystemClockSource>());
    }
    static std::string Tree() {
        std::string text;
        Benchmarker::Print(text);
        return text;
    }

    LogRecorder log;
    std::shared_ptr<Engine::ManualClockSource> clock;
};

TEST_F(BenchmarkerTest, RepeatedSectionsAccumulate) {
    Benchmarker::Begin("Load");
    clock->Advance(30);
    Benchmarker::End("Load");
    clock->Advance(500);
    Benchmarker::Begin("Load");
    clock->Advance(20);
    Benchmarker::End("Load");

    // The 500 ms between the two runs belong to no open section, so 30 + 20 remain, on a single
    // row.
    EXPECT_EQ(Tree(), "-Load: 50ms\n");
    EXPECT_EQ(Benchmarker::ExportBenchies().at("Load"), 50);
}

TEST_F(BenchmarkerTest, TheInstallerTreeIndentsOneTabPerLevel) {
    Benchmarker::Begin(BenchKeys::Installer);
    Benchmarker::BeginTree(BenchKeys::Installer_Bind, BenchKeys::Installer);
    Benchmarker::BeginTreeChild("Bind_UIService", BenchKeys::Installer_Bind);
    clock->Advance(7);
    Benchmarker::EndTreeChild("Bind_UIService", BenchKeys::Installer_Bind);
    clock->Advance(3);
    Benchmarker::EndTree(BenchKeys::Installer_Bind);
    Benchmarker::BeginTree(BenchKeys::Installer_Run, BenchKeys::Installer);
    clock->Advance(5);
    Benchmarker::EndTree(BenchKeys::Installer_Run);
    Benchmarker::End(BenchKeys::Installer);

    // A section's time includes its children: 7 + 3 gives 10 for the bind tree, and 5 more for the
    // run gives 15 for the installer.
    EXPECT_EQ(Tree(),
              "-Installer: 15ms\n"
              "\t-Installer_Bind: 10ms\n"
              "\t\t-Bind_UIService: 7ms\n"
              "\t-Installer_Run: 5ms\n");
}

TEST_F(BenchmarkerTest, EndTreeChildEndsTheMostRecentChildWhateverItNames) {
    Benchmarker::BeginTree("T");
    Benchmarker::BeginTreeChild("A", "T");
    Benchmarker::BeginTreeChild("B", "T");
    clock->Advance(4);
    // A tree's open sections behave as a stack. This call names A but closes B, the newest, at 4
    // ms; the next names B and closes A at 4 + 6 = 10.
    Benchmarker::EndTreeChild("A", "T");
    clock->Advance(6);
    Benchmarker::EndTreeChild("B", "T");
    Benchmarker::EndTree("T");

    const auto exported = Benchmarker::ExportBenchies();
    EXPECT_EQ(exported.at("B"), 4);
    EXPECT_EQ(exported.at("A"), 10);
    // B was begun under A, the tree's open section at that time.
    EXPECT_EQ(Tree(), "-T: 10ms\n\t-A: 10ms\n\t\t-B: 4ms\n");
}

TEST_F(BenchmarkerTest, PrintsLevelsZeroToTenOnly) {
    // An empty parent makes L0 a root; each later key hangs below the one before. Twelve levels
    // are begun and eleven rows printed, L0 to L10.
    std::string parent;
    for (int level = 0; level < 12; ++level) {
        const std::string key = "L" + std::to_string(level);
        Benchmarker::Begin(key, parent);
        parent = key;
    }
    std::string text = Tree();
    EXPECT_NE(text.find(std::string(10, '\t') + "-L10: 0ms\n"), std::string::npos);
    EXPECT_EQ(text.find("L11"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
}

TEST_F(BenchmarkerTest, SiblingsPrintInCreationOrder) {
    Benchmarker::Begin("Zeta");
    Benchmarker::Begin("Alpha");
    Benchmarker::Begin("Child", "Zeta");
    Benchmarker::Begin("Beta");
    // Alphabetical order would put Alpha first. Child, begun third, still prints under its parent.
    EXPECT_EQ(Tree(), "-Zeta: 0ms\n\t-Child: 0ms\n-Alpha: 0ms\n-Beta: 0ms\n");
}

TEST_F(BenchmarkerTest, ExportSumsSectionsOfTheSameName) {
    Benchmarker::Begin("Root1");
    Benchmarker::Begin("Root2");
    Benchmarker::Begin("Step", "Root1");
    Benchmarker::Begin("Step", "Root2");
    clock->Advance(8);
    // End finds the first "Step": the one under Root1.
    Benchmarker::End("Step");
    // The first Step is already closed, so this ends the one under Root2, also at 8 ms; the export
    // adds both to 16.
    Benchmarker::End("Step");
    EXPECT_EQ(Benchmarker::ExportBenchies().at("Step"), 16);
}

struct MisuseCase {
    const char* name;
    void (*call)();
    LogLevel level;
    const char* message;
};

class BenchmarkerMisuseTest : public BenchmarkerTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(BenchmarkerMisuseTest, IsLoggedNeverThrown) {
    Benchmarker::BeginTree("Empty");
    // The tree's own section is its first open one, so this closes it and leaves the tree known
    // but empty, as the two Empty cases need. The log is cleared afterwards so that only the
    // tested call can match.
    Benchmarker::EndTreeChild("Empty", "Empty");
    log.Clear();
    EXPECT_NO_THROW(GetParam().call());
    EXPECT_TRUE(log.Has(GetParam().level, GetParam().message)) << GetParam().message;
}

// An empty tree name given to a child call is a warning, while an unknown or already empty tree is
// an error.
INSTANTIATE_TEST_SUITE_P(
    Calls, BenchmarkerMisuseTest,
    ::testing::Values(
        MisuseCase{"EndUnknown", [] { Benchmarker::End("Never"); }, LogLevel::Error, "Begin benchmark key not found: Never"},
        MisuseCase{"NullTree", [] { Benchmarker::BeginTree(""); }, LogLevel::Error, "Trying to create a tree with null key"},
        MisuseCase{"ChildOfNoTree", [] { Benchmarker::BeginTreeChild("c", ""); }, LogLevel::Warning,
                   "Trying to begin a child c to invalid tree "},
        MisuseCase{"EndChildOfNoTree", [] { Benchmarker::EndTreeChild("c", ""); }, LogLevel::Warning,
                   "Trying to end a child c to invalid tree "},
        MisuseCase{"ChildOfUnknownTree", [] { Benchmarker::BeginTreeChild("c", "X"); }, LogLevel::Error,
                   "Benchmark tree X does NOT exist, when trying to add child banckmark c"},
        MisuseCase{"EndChildOfUnknownTree", [] { Benchmarker::EndTreeChild("c", "X"); }, LogLevel::Error,
                   "Benchmark tree X does NOT exist, when trying to remove banckmark c"},
        MisuseCase{"EndChildOfEmptyTree", [] { Benchmarker::EndTreeChild("c", "Empty"); }, LogLevel::Error,
                   "Benchmark tree Empty is empty when trying to end child c"},
        MisuseCase{"ChildOfEmptyTree", [] { Benchmarker::BeginTreeChild("c", "Empty"); }, LogLevel::Error,
                   "Benchmark tree Empty is empty when trying to add child c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BenchmarkerTest, EndingOnAnotherThreadIsLoggedAndStillCounted) {
    Benchmarker::Begin("Worker");
    clock->Advance(9);
    std::thread other([] { Benchmarker::End("Worker"); });
    other.join();
    // The mismatch is only reported: the section still closes with its 9 ms.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Wrong thread for benchmark end. Expected "));
    EXPECT_EQ(Benchmarker::ExportBenchies().at("Worker"), 9);
}

TEST_F(BenchmarkerTest, PrintAndClearLogsTheTreeThenSwitchesOff) {
    Benchmarker::Begin("Installer");
    clock->Advance(12);
    Benchmarker::End("Installer");

    Benchmarker::PrintAndClear();

    EXPECT_TRUE(log.Has(LogLevel::Log, "-Installer: 12ms"));
    EXPECT_FALSE(Benchmarker::IsEnabled());
    Benchmarker::Begin("Later");
    // While recording is on, ending an unknown key logs an error; switched off, the call leaves no
    // trace.
    Benchmarker::End("Later");
    EXPECT_TRUE(Benchmarker::ExportBenchies().empty());
    EXPECT_EQ(Tree(), "");
    EXPECT_FALSE(log.Has(LogLevel::Error, "Later"));
}

TEST_F(BenchmarkerTest, DisabledRecordsNothing) {
    Benchmarker::SetEnabled(false);
    Benchmarker::Begin("A");
    clock->Advance(5);
    Benchmarker::End("Never begun");
    EXPECT_TRUE(Benchmarker::ExportBenchies().empty());
    EXPECT_EQ(log.Total(LogLevel::Error), 0);
}

TEST_F(BenchmarkerTest, OnlyADevelopmentBuildCanSwitchItOn) {
    Benchmarker::SetEnabled(false);
    DevelopmentBuild::Set(false);
    // Ignored outside a development build, so the flag must be set before switching on.
    Benchmarker::SetEnabled(true);
    EXPECT_FALSE(Benchmarker::IsEnabled());
    Benchmarker::Begin("A");
    EXPECT_TRUE(Benchmarker::ExportBenchies().empty());

    DevelopmentBuild::Set(true);
    Benchmarker::SetEnabled(true);
    EXPECT_TRUE(Benchmarker::IsEnabled());
}

} // namespace
} // namespace KernelServicesTest
