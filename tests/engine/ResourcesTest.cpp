/*
 * Runs the static Resources interface against files in a temporary root. Callers pass names
 * without an extension; these are normalised, checked against leaving the "Resources" folder, and
 * then matched to a file, with parsed JSON kept in a cache. The root and the cache belong to the
 * process, so the fixture sets a new root before each test and resets it afterwards. Refusals give
 * an empty result plus a log line, and the tests look at both.
 */
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _root = fs::temp_directory_path() /
                ("cindervale-res-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(_root / "Resources");
        Resources::SetRoot(_root);
        // Warnings are collected as well as errors, since tests search these lines for the reason
        // a resource was not delivered.
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Warning) _log.push_back(text);
        });
        Engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
        Resources::SetRoot({});
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // Missing parent folders are created, so tests can name nested files directly. Binary mode
    // keeps the bytes as given, and the temporary stream closes at the end of its statement, so
    // the file is complete before the next read.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = _root / "Resources" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    bool Logged(std::string_view part) const {
        for (const auto& line : _log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path _root;
    std::vector<std::string> _log;
    int _logId = 0;
};

TEST_F(ResourcesTest, TextTriesJsonThenTxtThenTheBareName) {
    Write("Both.json", "json");
    Write("Both.txt", "txt");
    Write("Text.txt", "\xEF\xBB\xBFtext"); // the byte order mark is dropped
    Write("Bare", "bare");
    Write("Sub/Deep/Note.txt", "deep");
    EXPECT_EQ(Resources::LoadText("Both"), "json");
    EXPECT_EQ(Resources::LoadText("Text"), "text");
    EXPECT_EQ(Resources::LoadText("Bare"), "bare");
    EXPECT_EQ(Resources::LoadText("Both.txt"), "txt"); // a full file name works too
    // Backslashes count as separators, and empty or "." parts drop out, which leaves
    // "Sub/Deep/Note".
    EXPECT_EQ(Resources::LoadText("Sub\\Deep//./Note"), "deep");
    EXPECT_TRUE(Resources::Exists("Sub/Deep/Note"));
    EXPECT_FALSE(Resources::Exists("Sub/Deep"));       // a folder is no resource
    EXPECT_EQ(Resources::LoadText("Missing"), std::nullopt);
    EXPECT_TRUE(Logged("no resource 'Missing'"));
}

TEST_F(ResourcesTest, JsonIsParsedOnceUntilTheCacheIsCleared) {
    Write("Config/NetworkConfig.json", R"({"timeoutSeconds": 10, "zeta": 1, "alpha": 2})");
    const auto first = Resources::LoadJson("Config/NetworkConfig");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((*first)["timeoutSeconds"], 10);
    EXPECT_EQ(first->begin().key(), "timeoutSeconds"); // keys stay in file order

    Write("Config/NetworkConfig.json", R"({"timeoutSeconds": 99})");
    // The file on disk already says 99, but the parsed value in the cache still answers until
    // ClearCache.
    EXPECT_EQ((*Resources::LoadJson("Config/NetworkConfig"))["timeoutSeconds"], 10);
    EXPECT_EQ(Resources::CachedCount(), 1u);
    Resources::ClearCache();
    EXPECT_EQ((*Resources::LoadJson("Config/NetworkConfig"))["timeoutSeconds"], 99);
}

TEST_F(ResourcesTest, MalformedOrTooDeepJsonIsLoggedWithTheFileName) {
    Write("Broken.json", "{\"a\": [1, 2");
    // 200 balanced brackets are well-formed JSON, so the depth limit is what refuses this one.
    Write("Deep.json", std::string(200, '[') + std::string(200, ']'));
    EXPECT_EQ(Resources::LoadJson("Broken"), std::nullopt);
    EXPECT_EQ(Resources::LoadJson("Deep"), std::nullopt);
    EXPECT_TRUE(Logged("'Broken' (" + (_root / "Resources" / "Broken.json").string() + "): malformed JSON"));
    EXPECT_TRUE(Logged("Deep.json): JSON nesting is deeper"));
    // Failed loads leave nothing in the cache.
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRejected) {
    // A file the rejected paths would reach if they were followed.
    std::ofstream(_root / "secret.json") << R"({"secret": true})";
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length of "a\0b"; as a plain C string it would end at "a".
    // "Config/.." is refused although it would resolve to the folder itself.
    for (std::string_view path : {"../secret"sv, "Config/../../secret"sv, ".."sv, "Config/.."sv, "/etc/passwd"sv,
                                  "\\etc\\passwd"sv, "C:/Windows/win"sv, ""sv, "./"sv, "a\0b"sv}) {
        SCOPED_TRACE(std::string(path));
        // Cleared for each path, so the message found below belongs to this path and not to an
        // earlier one.
        _log.clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(Resources::LoadJson(path), std::nullopt);
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_TRUE(Logged("rejected path"));
    }
    EXPECT_TRUE(Resources::ListAll("../").empty());
    EXPECT_EQ(Resources::NormalizePath("a\\b//./c/"), "a/b/c");
    // A ".." part is refused outright rather than resolved, even where the result would stay
    // inside.
    EXPECT_EQ(Resources::NormalizePath("a/../b"), std::nullopt);
    EXPECT_EQ(Resources::NormalizePath("a..b/c.."), "a..b/c.."); // dots inside names are fine
}

TEST_F(ResourcesTest, LinksAreFollowedOnlyWhileTheyStayInsideTheFolder) {
    Write("Real/Inside.json", "\"in\"");
    const fs::path outside = _root / "Outside";
    fs::create_directories(outside / "Folder");
    std::ofstream(outside / "Secret.json") << "\"secret\"";
    std::ofstream(outside / "Folder" / "Deep.json") << "\"deep\"";
    const fs::path res = _root / "Resources";
    fs::create_symlink(res / "Real" / "Inside.json", res / "LinkIn.json");
    fs::create_symlink(outside / "Secret.json", res / "LinkOut.json");
    fs::create_symlink(outside / "Folder", res / "LinkedFolder");
    // A relative target is resolved from the folder that holds the link: from Resources/Real, two
    // levels up is the root, and then Outside/Secret.json.
    fs::create_symlink("../../Outside/Secret.json", res / "Real" / "Relative.json");

    struct Case {
        const char* path;
        const char* text; // nullptr: refused
    };
    // What counts is where a link ends: "LinkIn" points inside and loads, while a file reached
    // through a linked folder is refused just like a direct link to the outside.
    const Case cases[] = {
        {"Real/Inside", "\"in\""},
        {"LinkIn", "\"in\""},
        {"LinkOut", nullptr},
        {"LinkedFolder/Deep", nullptr},
        {"Real/Relative", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        _log.clear();
        const auto text = Resources::LoadText(c.path);
        EXPECT_EQ(text.has_value(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(*text, c.text);
        }
        EXPECT_EQ(Resources::Exists(c.path), c.text != nullptr);
        EXPECT_EQ(Logged("outside " + (_root / "Resources").string()), c.text == nullptr);
    }
    // Links that lead outside are missing from the listing too, so it agrees with Exists. The
    // inner file appears twice, once under each name.
    EXPECT_EQ(Resources::ListAll(), (std::vector<std::string>{"LinkIn", "Real/Inside"}));
}

TEST_F(ResourcesTest, ListAllIsRecursiveSortedAndWithoutExtensions) {
    Write("UserData/b.json", "{}");
    Write("UserData/a.txt", "x");
    Write("UserData/a.json", "{}"); // same resource as a.txt
    Write("UserData/Nested/c.json", "{}");
    Write("UserData/.hidden.json", "{}");
    Write("UserData/.git/d.json", "{}");
    Write("Config/e.json", "{}");
    // Sorting goes by character code, so "Nested" comes before "a". The two files named "a" give
    // one entry, and dot files and dot folders are skipped.
    EXPECT_EQ(Resources::ListAll("UserData"),
              (std::vector<std::string>{"UserData/Nested/c", "UserData/a", "UserData/b"}));
    EXPECT_EQ(Resources::ListAll(),
              (std::vector<std::string>{"Config/e", "UserData/Nested/c", "UserData/a", "UserData/b"}));
    EXPECT_TRUE(Resources::ListAll("Nowhere").empty());
    // Each listed name must work as a resource path when it is passed back in.
    for (const auto& path : Resources::ListAll()) EXPECT_TRUE(Resources::Exists(path)) << path;
}

TEST_F(ResourcesTest, TheRootIsTheEngineDataRoot) {
    // The fixture set the root through Resources; Paths has to report the same one.
    EXPECT_EQ(Resources::DataRoot(), Engine::Paths::DataRoot());
    EXPECT_EQ(Resources::Folder(), Engine::Paths::DataRoot() / "Resources");
}

} // namespace
