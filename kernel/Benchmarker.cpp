/*
 * Measures named sections and keeps their accumulated times in a tree of heap-allocated nodes.
 * Begin finds or creates a node and stamps its start; End finds it by key and adds the elapsed
 * time. The tree calls sit on top of these two and keep a stack of open keys per tree, which
 * supplies the parent for the next child. Printing and exporting walk the same nodes under the
 * lock, and printing has to come before the sections are cleared.
 */
#include "kernel/Benchmarker.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kernel/DevelopmentBuild.h"

namespace Brasswick::Core {

namespace {

std::string ThreadText(std::thread::id id) {
    std::ostringstream text;
    text << id;
    return text.str();
}

} // namespace

void Benchmarker::SetEnabled(bool enabled) {
    // A request to enable is combined with the build check, while a request to disable takes
    // effect in any build.
    _isEnabled.store(enabled && DevelopmentBuild::IsEnabled());
}

// Ticks are 100 ns, so a millisecond is 10000 of them: 25 ms reads as 250000, and End divides by
// the same factor.
int64_t Benchmarker::NowTicks() {
    // The engine clock, so stepped runs time exactly what they step.
    return Engine::Clock::MonotonicMs() * 10000;
}

// Checks a whole level before descending, so a root is found ahead of a nested section with the
// same key. Below that the search goes depth first, one subtree after another. The caller must
// hold the lock.
BenchInfo* Benchmarker::FindByKey(BenchMap& map, const std::string& key) {
    for (auto& entry : map)
        if (entry.first == key)
            return entry.second.get();
    for (auto& entry : map)
        if (BenchInfo* found = FindByKey(entry.second->Children, key))
            return found;
    return nullptr;
}

void Benchmarker::Begin(const std::string& key, const std::string& parentKey) {
    if (!IsEnabled())
        return;
    BenchInfo* section = nullptr;
    BenchInfo* parent = nullptr;
    bool parentMissing = false;
    {
        std::lock_guard lock(myLock);
        BenchMap* target = &Benchies;
        if (!parentKey.empty()) {
            parent = FindByKey(Benchies, parentKey);
            if (parent != nullptr)
                target = &parent->Children;
            else
                parentMissing = true;
        }
        // Only siblings are compared, so the same key under another parent becomes a section of
        // its own. A match is reused, which lets its total grow over repeated begin and end pairs.
        for (auto& entry : *target)
            if (entry.first == key)
                section = entry.second.get();
        if (section == nullptr) {
            auto created = std::make_unique<BenchInfo>();
            created->Name = key;
            // The number of root sections, whatever the level.
            created->Order = static_cast<int>(Benchies.size());
            created->WorkingThread = std::this_thread::get_id();
            // The raw pointer stays valid when the vector grows, because only the owning
            // unique_ptr moves and not the section.
            section = created.get();
            target->emplace_back(key, std::move(created));
        }
    }
    if (parentMissing)
        Engine::Log::Warning("Begin benchmark parent key not found: " + parentKey + "; " + key + " is timed as a root");
    section->Parent = parent;
    // Stamped last, so the lookup, the insertion and any warning are not counted in the section's
    // time.
    section->StartedTicks = NowTicks();
}

void Benchmarker::End(const std::string& key) {
    if (!IsEnabled())
        return;
    // Read before waiting for the lock and searching, so neither adds to the measured time.
    const int64_t now = NowTicks();
    BenchInfo* section = nullptr;
    {
        std::lock_guard lock(myLock);
        section = FindByKey(Benchies, key);
    }
    if (section == nullptr) {
        Engine::Log::Error("Begin benchmark key not found: " + key);
        return;
    }
    section->TotalMillis += (now - section->StartedTicks) / 10000;
    // The time has already been added at this point; a thread mismatch is only reported.
    if (section->WorkingThread != std::this_thread::get_id())
        Engine::Log::Error("Wrong thread for benchmark end. Expected " + ThreadText(section->WorkingThread) + " got " +
                           ThreadText(std::this_thread::get_id()));
}

void Benchmarker::BeginTree(const std::string& treeKey, const std::string& parentKey) {
    if (!IsEnabled())
        return;
    if (treeKey.empty()) {
        Engine::Log::Error("Trying to create a tree with null key");
        return;
    }
    // The stack starts with the tree's own key, so the first child nests under the tree's section.
    // Beginning the same tree again replaces its stack.
    treeParentHierarchy[treeKey] = {treeKey};
    Begin(treeKey, parentKey);
}

void Benchmarker::EndTree(const std::string& treeKey) {
    if (!IsEnabled())
        return;
    treeParentHierarchy.erase(treeKey);
    End(treeKey);
}

// Nests by call order: after BeginTree("A"), child "B" goes under A and the stack is A, B; child
// "C" then goes under B. Once C is ended, the next child goes under B again.
void Benchmarker::BeginTreeChild(const std::string& key, const std::string& treeKey) {
    if (!IsEnabled())
        return;
    if (treeKey.empty()) {
        Engine::Log::Warning("Trying to begin a child " + key + " to invalid tree " + treeKey);
        return;
    }
    auto tree = treeParentHierarchy.find(treeKey);
    if (tree == treeParentHierarchy.end()) {
        Engine::Log::Error("Benchmark tree " + treeKey + " does NOT exist, when trying to add child banckmark " + key);
        return;
    }
    if (tree->second.empty()) {
        Engine::Log::Error("Benchmark tree " + treeKey + " is empty when trying to add child " + key);
        Begin(key, treeKey);
    } else {
        Begin(key, tree->second.back());
    }
    // Pushed after Begin, which needs the previous top as the parent; pushed earlier, the key
    // would name itself as its parent.
    tree->second.push_back(key);
}

void Benchmarker::EndTreeChild(const std::string& key, const std::string& treeKey) {
    if (!IsEnabled())
        return;
    if (treeKey.empty()) {
        Engine::Log::Warning("Trying to end a child " + key + " to invalid tree " + treeKey);
        return;
    }
    auto tree = treeParentHierarchy.find(treeKey);
    if (tree == treeParentHierarchy.end()) {
        Engine::Log::Error("Benchmark tree " + treeKey + " does NOT exist, when trying to remove banckmark " + key);
        return;
    }
    if (tree->second.empty()) {
        Engine::Log::Error("Benchmark tree " + treeKey + " is empty when trying to end child " + key);
        return;
    }
    // Copied because pop_back destroys the string that End still needs.
    const std::string top = tree->second.back();
    tree->second.pop_back();
    End(top);
}

void Benchmarker::CollectLines(const BenchMap& map, int level, std::vector<std::string>& lines) {
    if (level > kMaxPrintLevel)
        return;
    std::vector<const BenchInfo*> sections;
    sections.reserve(map.size());
    for (const auto& entry : map)
        sections.push_back(entry.second.get());
    // Order can tie, since it counts roots: children created while there is one root all get 1.
    // The stable sort then keeps them in insertion order. Pointers are sorted because the map is
    // const and owns its sections.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const BenchInfo* a, const BenchInfo* b) { return a->Order < b->Order; });
    const std::string indent(static_cast<size_t>(level), '\t');
    for (const BenchInfo* section : sections) {
        lines.push_back(indent + "-" + section->Name + ": " + std::to_string(section->TotalMillis) + "ms");
        CollectLines(section->Children, level + 1, lines);
    }
}

std::vector<std::string> Benchmarker::Lines() {
    std::vector<std::string> lines;
    // The mutex is not recursive, so callers must not hold it already.
    std::lock_guard lock(myLock);
    CollectLines(Benchies, 0, lines);
    return lines;
}

void Benchmarker::Print() {
    if (!IsEnabled())
        return;
    std::string text;
    for (const std::string& line : Lines()) {
        if (!text.empty())
            text += "\n";
        text += line;
    }
    Engine::Log::Info(text);
}

void Benchmarker::Print(std::string& builder) {
    if (!IsEnabled())
        return;
    for (const std::string& line : Lines())
        builder += line + "\n";
}

void Benchmarker::PrintAndClear() {
    if (!IsEnabled())
        return;
    // Runs before the lock below is taken, because Print locks the same mutex through Lines and
    // would otherwise deadlock.
    Print();
    {
        std::lock_guard lock(myLock);
        Benchies.clear();
    }
    _isEnabled.store(false);
}

void Benchmarker::Export(const BenchMap& map, std::map<std::string, int32_t>& out) {
    for (const auto& entry : map) {
        // Sums by name over all depths, with no level limit: two sections named "Load" with 5 and
        // 7 ms export as 12.
        out[entry.second->Name] += static_cast<int32_t>(entry.second->TotalMillis);
        Export(entry.second->Children, out);
    }
}

std::map<std::string, int32_t> Benchmarker::ExportBenchies() {
    std::map<std::string, int32_t> out;
    // While disabled the result is an empty map, even if sections are still stored.
    if (!IsEnabled())
        return out;
    std::lock_guard lock(myLock);
    Export(Benchies, out);
    return out;
}

void Benchmarker::Reset() {
    // Switched off first, so calls that begin after this return early instead of adding sections
    // again.
    _isEnabled.store(false);
    std::lock_guard lock(myLock);
    Benchies.clear();
    treeParentHierarchy.clear();
}

} // namespace Brasswick::Core
