/*
 * Checks how BuildInfo turns an optional JSON manifest into the values it reports, and which
 * values stand in when the manifest gives none. The fixture points the engine at a private
 * resource folder; a test writes the manifest there, then constructs a BuildInfo, initializes it
 * and compares its properties and the joined client text. The last test uses no files and hands
 * JSON text straight to LoadManifest.
 */
#include "kernel/BuildInfo.h"

#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Version.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using Brasswick::Core::BuildInfo;

namespace {

class BuildInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test processes that run side by side, and the counter separates
        // the tests within one process.
        _root = fs::temp_directory_path() /
                ("cindervale-buildinfo-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(_root / "Resources");
        Engine::Resources::SetRoot(_root);
        Engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Engine::Log::SetStderrEnabled(true);
        // The root is shared by the whole process, so it is put back before its folder goes.
        Engine::Resources::SetRoot({});
        // With an error code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    void WriteManifest(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the cache is dropped. Without the clearing, a second manifest in the same test
        // could be hidden by the first.
        std::ofstream(_root / "Resources" / "BuildManifest.json", std::ios::binary) << text;
        Engine::Resources::ClearCache();
    }
    static void Initialize(BuildInfo& info) {
        Engine::Task<void> task = info.Initialize();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    fs::path _root;
};

// Expects the commit already shortened, since it is joined as given.
std::string Joined(const std::string& build, const std::string& branch, const std::string& commit) {
    return std::string(Engine::Version()) + "  |  " + build + "  |  " + branch + "  |  " + commit;
}

TEST_F(BuildInfoTest, WithoutAManifestEveryPropertyHasItsDefault) {
    BuildInfo info;
    Initialize(info);

    EXPECT_FALSE(info.HasManifest());
    EXPECT_EQ(info.Version(), Engine::Version());
    EXPECT_EQ(info.BuildNumber(), "32");
    EXPECT_EQ(info.ScmBranch(), "Production");
    EXPECT_EQ(info.ScmCommitId(), "5703e1b");
    EXPECT_EQ(info.SmallScmCommitId(), "5703e1b");
    EXPECT_EQ(info.BundleId(), "");
    EXPECT_EQ(info.ClientVersionText(), Joined("32", "Production", "5703e1b"));
}

TEST_F(BuildInfoTest, TheManifestResourceGivesTheBuildsValues) {
    // The build number is a JSON number here but is reported as text. The 14-character commit
    // stays whole in ScmCommitId and is cut to "9f1c2ab" in the client text.
    WriteManifest(R"({"buildNumber": 1187, "scmBranch": "release/2.4", "scmCommitId": "9f1c2ab77d0e41",
                      "bundleId": "com.vantora.cindervale", "unrelated": [1, 2]})");
    BuildInfo info;
    Initialize(info);

    ASSERT_TRUE(info.HasManifest());
    EXPECT_EQ(info.BuildNumber(), "1187");
    EXPECT_EQ(info.ScmBranch(), "release/2.4");
    EXPECT_EQ(info.ScmCommitId(), "9f1c2ab77d0e41");
    EXPECT_EQ(info.BundleId(), "com.vantora.cindervale");
    EXPECT_EQ(info.ClientVersionText(), Joined("1187", "release/2.4", "9f1c2ab"));
}

TEST_F(BuildInfoTest, AManifestLackingAKeyFallsBackForThatKeyOnly) {
    // A quoted build number works too, and a null value counts as a missing key.
    WriteManifest(R"({"buildNumber": "77", "scmCommitId": null})");
    BuildInfo info;
    Initialize(info);

    EXPECT_EQ(info.BuildNumber(), "77");
    EXPECT_EQ(info.ScmBranch(), "Production");
    EXPECT_EQ(info.ScmCommitId(), "5703e1b");
    EXPECT_EQ(info.BundleId(), "");
    EXPECT_EQ(info.ClientVersionText(), Joined("77", "Production", "5703e1b"));
}

TEST_F(BuildInfoTest, AnUnreadableManifestLeavesTheDefaults) {
    // The first text is cut off in the middle; the second is valid JSON but an array instead of an
    // object.
    for (const char* text : {"{\"buildNumber\": ", "[\"buildNumber\"]", ""}) {
        WriteManifest(text);
        BuildInfo info;
        Initialize(info);
        EXPECT_FALSE(info.HasManifest()) << text;
        EXPECT_EQ(info.ClientVersionText(), Joined("32", "Production", "5703e1b")) << text;
    }
}

TEST(BuildInfoCommit, SmallCommitIdKeepsUpToEightCharactersAndCutsLongerOnesToSeven) {
    // The cut is shorter than the limit: eight characters stay whole, while nine lose two and end
    // at seven.
    struct Case {
        const char* commit;
        const char* small;
    } cases[] = {
        {"abcdef1", "abcdef1"},
        {"abcdef12", "abcdef12"},
        {"abcdef123", "abcdef1"},
        {"0123456789abcdef0123456789abcdef01234567", "0123456"},
        {"", ""},
    };
    for (const Case& c : cases) {
        BuildInfo info;
        info.LoadManifest(std::string("{\"scmCommitId\": \"") + c.commit + "\"}");
        EXPECT_EQ(info.SmallScmCommitId(), c.small) << c.commit;
    }
}

} // namespace
