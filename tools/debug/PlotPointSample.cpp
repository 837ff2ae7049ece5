/*
 * Gives the sample a save folder of its own, loads its scene, and extends the PlotPointUI life
 * cycle with a debug host that is started and cleaned up after the base class.
 */
#include "tools/debug/PlotPointSample.h"

#include <system_error>

#include "engine/core/Scene.h"
#include "engine/io/Paths.h"

namespace Ticwork::Tools::Common {

namespace PlotPointSample {

std::filesystem::path PersistentDataPath(const std::filesystem::path& saveDir) { return saveDir / PersistentFolderName; }

std::filesystem::path UsePersistentFolder() {
    const std::filesystem::path apart = PersistentDataPath(Engine::Paths::PersistentDataPath());
    // Creation errors are not thrown; an existing folder counts as success, and the path is
    // switched whatever the outcome.
    std::error_code ignored;
    std::filesystem::create_directories(apart, ignored);
    Engine::Paths::SetPersistentDataPath(apart);
    return apart;
}

void Start() { Engine::SceneManager::LoadScene(SceneName); }

} // namespace PlotPointSample

Engine::Task<void> PlotPointSampleUI::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                                 std::string mainContentId) {
    auto frontEnd = PlotPointUI::Initialize(dependencyContainer, main, std::move(mainContentId));
    // The debug host starts only once the front end has finished initialising.
    co_await frontEnd;
    if (Debug::CanvasDebugHost* host = _debugUI.Get())
        host->Initialize(dependencyContainer);
}

void PlotPointSampleUI::Cleanup() {
    PlotPointUI::Cleanup();
    if (Debug::CanvasDebugHost* host = _debugUI.Get())
        host->Cleanup();
}

ENGINE_COMPONENT(PlotPointSampleUI);

} // namespace Ticwork::Tools::Common
