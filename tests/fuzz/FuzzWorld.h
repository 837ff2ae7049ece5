#pragma once
// The engine state the template and scene targets build into: a stepped runtime and a
// resources root in a temporary folder holding two small templates (one that reaches itself),
// so "template" entries and asset fields of fuzzed trees have something to load.
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace FuzzWorld {

inline const FuzzSupport::TempFolder& Root() {
    static const FuzzSupport::TempFolder root("world");
    return root;
}

inline void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline void Setup() {
    static const bool once = [] {
        FuzzSupport::QuietLog();
        Engine::Runtime::Instance().UseSteppedClock();
        const auto resources = Root().path() / "Resources";
        Write(resources / "Prefabs/Egg.json",
              R"({"name": "Egg", "components": [{"type": "Walker", "fields": {"_speed": 2, "_lanes": [1]}}]})");
        Write(resources / "Prefabs/Loop.json",
              R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
        Engine::Resources::SetRoot(Root().path());
        return true;
    }();
    (void)once;
}

// Back to the state before the input: no cached templates or assets, no scene objects.
inline void Reset() {
    Engine::Template::ClearCache();
    Engine::DataAsset::ClearCache();
    Engine::Resources::ClearCache();
    Engine::Runtime::Instance().Shutdown();
}

} // namespace FuzzWorld
