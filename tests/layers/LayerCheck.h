#pragma once
// The layer rule of the product code: the table of layers in docs/architecture.md (lowest first,
// each with its folders) and a walk over every source of those folders that reports each
// include of a header of a higher layer, and each source that belongs to no layer.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace LayerCheck {

struct Layer {
    std::string name;
    // Path prefixes relative to the source root, each ending in '/' ("ui/core/") or naming a
    // file stem ("kernel/MainGameInstaller.").
    std::vector<std::string> folders;
};

// The rows of the table under the heading "## Layers" of a Markdown page: "| rank | name |
// folders | ... |", folders in backticks. Empty (with `error`) when there is no such table.
std::vector<Layer> ReadTable(const std::filesystem::path& page, std::string* error);

// The index of the layer a path (relative to the root) belongs to: the longest folder prefix
// that matches. None for a path outside every layer.
std::optional<size_t> LayerOf(const std::vector<Layer>& layers, const std::string& path);

// Every source (.h, .cpp) under the layers' folders of `root`, checked: one line per fault,
// "file:line: includes \"header\" of layer X above its own layer Y".
std::vector<std::string> Check(const std::filesystem::path& root, const std::vector<Layer>& layers);

// The layer a folder of tests/ tests, as the build links it: "engine" and "layers" the engine,
// "app" the executables, "support/<layer>" that layer, any other the lowest layer of the product
// folder of its name (tests/ui: the layer of ui/core/). None for a folder that tests no layer.
std::optional<size_t> TestedLayer(const std::vector<Layer>& layers, const std::string& folder);

// Every source under `root`/tests/ (but the fuzz targets) checked against the layer its folder
// tests: one line per include of a product header, or of another test folder's header, of a
// higher layer, "tests/ui/X.cpp:3: includes \"ui/hud/Y.h\" (layer game), above uikit that tests/ui
// tests".
std::vector<std::string> CheckTests(const std::filesystem::path& root, const std::vector<Layer>& layers);

} // namespace LayerCheck
