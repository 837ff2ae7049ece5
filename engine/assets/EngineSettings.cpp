/*
 * Keeps one process-wide copy of the settings and turns JSON text into it. Data flows from Load
 * through Read and FromText, where parsing, field reading and Validate each get a chance to refuse
 * the text, and ends in SetCurrent, which stores the result and pushes its timing to Time and
 * Runtime. The sorting layer and layer lookups read that stored copy directly, so they answer from
 * the built-in defaults until something has been loaded or set.
 */
#include "engine/assets/EngineSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {
namespace {

// A settings file is small; anything bigger is not one.
constexpr std::size_t MaxSettingsBytes = 1024u * 1024u;

// `loaded` tells settings put in force apart from the defaults that `current` starts with.
// SetCurrent sets it, so EnsureLoaded will not replace settings supplied by code with those in the
// file.
struct State {
    EngineSettings current;
    bool loaded = false;
};

State& S() {
    static State state;
    return state;
}

// An existing "Default" keeps its place, since its position is its drawing order. Only a list
// without it changes: {"Back", "Front"} becomes {"Default", "Back", "Front"}, which moves Back
// from 0 to 1.
void EnsureDefaultLayer(std::vector<std::string>& layers) {
    if (std::find(layers.begin(), layers.end(), "Default") == layers.end()) layers.insert(layers.begin(), "Default");
}

} // namespace

// Stops at the first problem and leaves `error` untouched on success; FromText depends on that,
// because it takes an empty string to mean valid. A missing "Default" sorting layer is no error
// here, as SetCurrent adds it.
bool EngineSettings::Validate(std::string& error) const {
    std::set<std::string, std::less<>> sorting;
    for (const std::string& name : _sortingLayers) {
        if (name.empty()) return error = "a sorting layer has no name", false;
        if (!sorting.insert(name).second) return error = "sorting layer '" + name + "' is listed twice", false;
    }
    std::set<std::string, std::less<>> names;
    std::set<int> indexes;
    for (const LayerSetting& layer : _layers) {
        if (layer._name.empty()) return error = "a layer has no name", false;
        if (layer._index < 0 || layer._index >= MaxLayers)
            return error = "layer '" + layer._name + "' has index " + std::to_string(layer._index) + " (0.." +
                           std::to_string(MaxLayers - 1) + ")",
                   false;
        if (!names.insert(layer._name).second) return error = "layer '" + layer._name + "' is listed twice", false;
        if (!indexes.insert(layer._index).second)
            return error = "layer index " + std::to_string(layer._index) + " is used twice", false;
    }
    // The comparisons alone would let some odd values be misjudged, so finiteness is tested first.
    // 0.02 and exactly 1 pass; 0, 1.5 and infinity do not.
    if (!std::isfinite(_fixedStep) || !(_fixedStep > 0) || _fixedStep > 1)
        return error = "_fixedStep must be above 0 and at most 1 second", false;
    if (_targetFrameRate < 1 || _targetFrameRate > MaxFrameRate)
        return error = "_targetFrameRate must be 1.." + std::to_string(MaxFrameRate), false;
    if (!std::isfinite(_referenceResolution.x) || !std::isfinite(_referenceResolution.y) ||
        !(_referenceResolution.x > 0) || !(_referenceResolution.y > 0))
        return error = "_referenceResolution must be two positive numbers", false;
    return true;
}

std::filesystem::path EngineSettings::PathUnder(const std::filesystem::path& dataRoot) {
    return dataRoot / "Settings" / "EngineSettings.json";
}

EngineSettings EngineSettings::FromText(std::string_view text, std::string_view sourceName, std::string* error) {
    EngineSettings settings;
    std::string why;
    // The three stages run in order and the first failure fills `why`. The object check comes
    // before FromJson so that an array or a bare number gets a plain message.
    if (auto parsed = Json::ParseLimited(text, MaxSettingsBytes, 16); !parsed) {
        why = parsed.error;
    } else if (!parsed.value.is_object()) {
        why = "expected a JSON object";
    } else if (auto result = Json::FromJson(settings, parsed.value); !result) {
        why = result.error;
    } else {
        settings.Validate(why);
    }
    if (why.empty()) return settings;
    const std::string message = "Engine settings '" + std::string(sourceName) + "': " + why + "; using the defaults";
    Log::Error(message);
    if (error) *error = message;
    // Returns a fresh object, because `settings` may already hold fields read before the failure.
    return EngineSettings{};
}

EngineSettings EngineSettings::Read(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // A missing file is a normal case: nothing is logged and `error` is not written.
    if (!std::filesystem::exists(file, ec)) return EngineSettings{};
    std::string readError;
    auto text = Files::ReadAllText(file, &readError, MaxSettingsBytes);
    if (!text) {
        const std::string message = "Engine settings '" + file.string() + "': cannot be read (" +
                                    (readError.empty() ? std::string("too large or unreadable") : readError) +
                                    "); using the defaults";
        Log::Error(message);
        if (error) *error = message;
        return EngineSettings{};
    }
    return FromText(*text, file.string(), error);
}

const EngineSettings& EngineSettings::Current() { return S().current; }

// Does not call Validate, so a caller that builds settings in code must check them first.
void EngineSettings::SetCurrent(EngineSettings settings) {
    EnsureDefaultLayer(settings._sortingLayers);
    S().current = std::move(settings);
    S().loaded = true;
    // Has to follow the assignment, since ApplyTiming reads the stored settings and not the
    // argument.
    ApplyTiming();
}

// A bad file still puts the defaults in force and counts as loaded, so EnsureLoaded does not try
// it again.
void EngineSettings::Load() { SetCurrent(Read(PathUnder(Paths::DataRoot()))); }

void EngineSettings::EnsureLoaded() {
    if (!S().loaded) Load();
}

void EngineSettings::ApplyTiming() {
    Time::SetFixedDeltaTime(S().current._fixedStep);
    Runtime::Instance().SetTargetFrameRate(S().current._targetFrameRate);
}

// The value is the position in the list. With {"Back", "Default", "Front"}, "Front" gives 2 and an
// unknown name gives 1. The final 0 is reached only if the list has no "Default", which both
// setters prevent.
int EngineSettings::SortingLayerValue(std::string_view name) {
    const auto& layers = S().current._sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

bool EngineSettings::HasSortingLayer(std::string_view name) {
    const auto& layers = S().current._sortingLayers;
    return std::find(layers.begin(), layers.end(), name) != layers.end();
}

const std::vector<std::string>& EngineSettings::SortingLayers() { return S().current._sortingLayers; }

void EngineSettings::SetSortingLayers(std::vector<std::string> namesBackToFront) {
    EnsureDefaultLayer(namesBackToFront);
    S().current._sortingLayers = std::move(namesBackToFront);
}

// Returns the stored index, not the position in the list: among the defaults "Water" is the fourth
// entry but answers 4, and index 3 has no name.
int EngineSettings::LayerIndex(std::string_view name) {
    for (const LayerSetting& layer : S().current._layers)
        if (layer._name == name) return layer._index;
    return -1;
}

std::string EngineSettings::LayerName(int index) {
    for (const LayerSetting& layer : S().current._layers)
        if (layer._index == index) return layer._name;
    return {};
}

} // namespace Engine
