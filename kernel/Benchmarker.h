#pragma once
// A process-wide stopwatch tree for start-up timing in development builds.
// Code marks named sections with begin and end calls; sections nest under
// parent sections and under named trees, and the accumulated milliseconds are
// printed to the log as an indented tree. Everything does nothing while
// disabled, and it can only be enabled in a development build.
//
// One lock guards the lookups and insertions of the section maps; a section
// remembers the thread that created it, and ending it on another thread is
// logged. Misuse is logged, never thrown.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Brasswick::Core {

// The installer's section names.
struct BenchKeys {
    static constexpr const char* Installer = "Installer";
    static constexpr const char* Installer_Bind = "Installer_Bind";
    static constexpr const char* Installer_ResolveDependencies = "Installer_ResolveDependencies";
    static constexpr const char* Installer_InitializeDependencies = "Installer_InitializeDependencies";
    static constexpr const char* Installer_Run = "Installer_Run";
};

struct BenchInfo;

// Sections by key, in the order they were added.
using BenchMap = std::vector<std::pair<std::string, std::unique_ptr<BenchInfo>>>;

struct BenchInfo {
    // 100 ns ticks at the last begin.
    int64_t StartedTicks = 0;
    int64_t TotalMillis = 0;
    int Order = 0;
    std::string Name;
    std::thread::id WorkingThread;
    BenchMap Children;
    BenchInfo* Parent = nullptr;
};

class Benchmarker {
public:
    static bool IsEnabled() { return _isEnabled.load(); }
    // Outside a development build it stays off.
    static void SetEnabled(bool enabled);

    // Starts timing `key` under the section `parentKey`, or as a root without one.
    static void Begin(const std::string& key, const std::string& parentKey = {});
    // Adds the whole milliseconds since the key's last begin.
    static void End(const std::string& key);

    // A named tree whose own section is `treeKey`.
    static void BeginTree(const std::string& treeKey, const std::string& parentKey = {});
    static void EndTree(const std::string& treeKey);
    // A section under the tree's most recently begun open section.
    static void BeginTreeChild(const std::string& key, const std::string& treeKey);
    // Stops the tree's most recently begun open section; `key` only names it in messages.
    static void EndTreeChild(const std::string& key, const std::string& treeKey);

    // Logs the whole tree as one message: "{indent}-{name}: {ms}ms" per line,
    // one tab per level, levels 0 to 10, siblings in the order they were made.
    static void Print();
    // The same lines, each followed by a newline, appended to `builder`.
    static void Print(std::string& builder);
    // Print(), then forget every section and switch benchmarking off.
    static void PrintAndClear();

    // Milliseconds per section name (sections of the same name summed).
    static std::map<std::string, int32_t> ExportBenchies();

    // Forgets sections and trees and switches off (tests).
    static void Reset();

private:
    static constexpr int kMaxPrintLevel = 10;

    static BenchInfo* FindByKey(BenchMap& map, const std::string& key);
    static std::vector<std::string> Lines();
    static void CollectLines(const BenchMap& map, int level, std::vector<std::string>& lines);
    static void Export(const BenchMap& map, std::map<std::string, int32_t>& out);
    static int64_t NowTicks();

    static inline std::atomic<bool> _isEnabled{false};
    static inline BenchMap Benchies;
    static inline std::map<std::string, std::vector<std::string>> treeParentHierarchy;
    static inline std::mutex myLock;
};

} // namespace Brasswick::Core
