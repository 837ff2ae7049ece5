#pragma once
// The starts of the developer tools: the launcher, the cut-scene preview, the plot-point sample
// and the developer overlay. Only a development build (kernel/DevelopmentBuild.h, BuiltIn)
// carries them: release builds link neither this file's definitions nor the tools library, and
// call these only in branches that BuiltIn discards.
#include <string>

namespace App::Developer {

// Loads the developer launcher's scene; its start buttons load the game's splash scene.
void StartLauncher();
// Loads the preview scene, whose installer loads the sample content and plays `graph`.
void StartCutscenePreview(const std::string& graph);
// The plot-point sample over the reference front-end's sample.
void StartPlotPointSample();
// The plot-point sample keeps its saves and preferences apart from the game's.
void UsePlotPointSampleFolder();
// Opens the developer overlay in the first frame the game is playable (its start-up done, in its
// gameplay state, no input blocked), once.
void OpenDebugToolsWhenPlayable();

} // namespace App::Developer
