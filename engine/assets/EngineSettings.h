#pragma once
// EngineSettings: the project-wide settings asset, "<data root>/Settings/EngineSettings.json"
// (format in docs/data-formats.md). It holds the sorting layers (back to front), the named
// layers (index 0..31), the fixed step, the target frame rate and the reference resolution.
//
// The runtime loads it once when a clock mode is chosen (the start of a run) and applies the
// fixed step and the frame rate; Shutdown applies them again. A missing file gives the
// defaults below; a bad file (malformed JSON, a wrong type, a bad value) logs an error naming
// the file and gives the defaults as a whole, never a mix.
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/io/JsonRecord.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct LayerSetting {
    std::string _name;
    int _index = 0;
    ENGINE_JSON_BASE(LayerSetting, _name, _index)
};

struct EngineSettings {
    // Sorting layer names, back to front; "Default" is always among them (put first when absent).
    std::vector<std::string> _sortingLayers{"Default"};
    std::vector<LayerSetting> _layers{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    // Seconds of game time per fixed step.
    float _fixedStep = 0.02f;
    int _targetFrameRate = 60;
    // The screen size the UI is authored for, in pixels.
    Vector2 _referenceResolution{540, 960};
    ENGINE_JSON_BASE(EngineSettings, _sortingLayers, _layers, _fixedStep, _targetFrameRate, _referenceResolution)

    static constexpr int MaxLayers = 32;
    static constexpr int MaxFrameRate = 1000;

    // Names unique and not empty, layer indexes 0..31, a positive finite step, a frame rate
    // of 1..MaxFrameRate and a positive resolution.
    bool Validate(std::string& error) const;

    // The file's path under a data root.
    static std::filesystem::path PathUnder(const std::filesystem::path& dataRoot);
    // Reads the settings file: the defaults when it is missing; the defaults and an error
    // (logged, and in `error` when given) when it is bad.
    static EngineSettings Read(const std::filesystem::path& file, std::string* error = nullptr);
    // From text already read; `sourceName` names it in the error.
    static EngineSettings FromText(std::string_view text, std::string_view sourceName, std::string* error = nullptr);

    // The settings in force (the defaults until something is loaded or set).
    static const EngineSettings& Current();
    // Puts settings in force (Default added to the sorting layers when missing) and applies the
    // fixed step and the target frame rate.
    static void SetCurrent(EngineSettings settings);
    // Reads the file under the current data root and puts it in force.
    static void Load();
    // Load() the first time only.
    static void EnsureLoaded();
    // Applies the fixed step and frame rate of the settings in force again.
    static void ApplyTiming();

    // The place of a sorting layer back to front; an unknown name answers Default's.
    static int SortingLayerValue(std::string_view name);
    static bool HasSortingLayer(std::string_view name);
    static const std::vector<std::string>& SortingLayers();
    // Replaces only the sorting layers of the settings in force.
    static void SetSortingLayers(std::vector<std::string> namesBackToFront);
    // The index of a named layer; -1 for an unknown name.
    static int LayerIndex(std::string_view name);
    // The name of the layer at an index; empty when it has none.
    static std::string LayerName(int index);
};

} // namespace Engine
