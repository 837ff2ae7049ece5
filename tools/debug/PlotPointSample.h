#pragma once
// The plot-point sample: the reference front-end on the sample content with
// plot-point sequences over it (scene "PlotPointSample", written by
// reference/layout/make_plot_point_layout.py).
//
// PlotPointSampleUI is the sample's front-end root: the plot-point root
// (PlotPointUI) plus the developer panels of a CanvasDebugUI<> host on its
// canvas, initialised with the framework container right after the front-end
// on every content start and cleaned up after it, so the plot-point panel hears
// the first stage start already.
//
// The app starts the sample with UsePersistentFolder() before anything reads a
// save or a preference, then Start(): its saves, preferences and log live in
// "<persistent data path>/plot-point-sample/", apart from the game's and from
// the reference front-end's.
//
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "tools/debug/CanvasDebugUI.h"
#include "reference/PlotPointUI.h"

namespace Ticwork::Tools::Common {

namespace PlotPointSample {

inline constexpr const char* SceneName = "PlotPointSample";
inline constexpr const char* PersistentFolderName = "plot-point-sample";

// `saveDir` joined with the sample's folder.
std::filesystem::path PersistentDataPath(const std::filesystem::path& saveDir);
// Moves the engine's persistent-data path into the sample's folder below the current one
// (created when missing) and answers the new path.
std::filesystem::path UsePersistentFolder();
// Loads the sample's scene; its starter starts the sample on the first frame.
void Start();

} // namespace PlotPointSample

class PlotPointSampleUI : public Engine::ComponentImpl<PlotPointSampleUI, PlotPointUI> {
public:
    // The front-end, then the host's panels with the same container.
    Engine::Task<void> Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                  std::string mainContentId) override;
    // The front-end, then the host's panels.
    void Cleanup() override;

    Debug::CanvasDebugHost* debugUI() const { return _debugUI.Get(); }

    ENGINE_JSON_FIELDS(PlotPointSampleUI, PlotPointUI, _debugUI)

protected:
    Engine::Ref<Debug::CanvasDebugHost> _debugUI;
};
ENGINE_CLASS(PlotPointSampleUI, PlotPointUI);

} // namespace Ticwork::Tools::Common
