/*
 * Starts the developer tools by loading a scene, by calling a sample's own entry point, or by
 * waiting for the running game. The waiting start installs a poller that is asked again until it
 * answers true; it needs the container, both services, the gameplay state and an unblocked UI at
 * the same moment.
 */
#include "app/DeveloperStarts.h"

#include "game/cutscenes/NISPreviewInstaller.h"
#include "kernel/DiContainer.h"
#include "kernel/GameStateService.h"
#include "tools/debug/DebugLauncherUI.h"
#include "tools/debug/DebugOverlay.h"
#include "tools/debug/PlotPointSample.h"
#include "ui/core/UIService.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"

namespace App::Developer {

void StartLauncher() { Engine::SceneManager::LoadScene(Cindervale::DebugLauncherUI::cLauncherScene); }

void StartCutscenePreview(const std::string& graph) {
    // Set before the load: the scene call carries no arguments, so the installer has to find the
    // graph's name already here.
    Cindervale::NISPreviewInstaller::StartGraphName = graph;
    Engine::SceneManager::LoadScene(Cindervale::DebugLauncherUI::cNISPreviewScene);
}

void StartPlotPointSample() { Ticwork::Tools::Common::PlotPointSample::Start(); }

void UsePlotPointSampleFolder() { Ticwork::Tools::Common::PlotPointSample::UsePersistentFolder(); }

void OpenDebugToolsWhenPlayable() {
    Engine::MainThread::AddPoller([] {
        // Before the boot scene's installer there is no container to ask.
        if (Brasswick::Core::DiContainer::Instance() == nullptr) return false;
        // With false, a missing service is an ordinary case: the pointer is empty and the poller
        // tries again later.
        auto state = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::GameStateService>(false);
        auto ui = Brasswick::Core::DiContainer::Resolve<Brasswick::UI::UIService>(false);
        if (!state || state->ActiveState != Brasswick::Core::GameStateService::eState::Gameplay || !ui ||
            ui->CheckOverlay("OverlayDisableUIInput"))
            return false;
        // One try: a failure is logged by Show and not repeated every frame.
        if (Ticwork::Cindervale::DebugOverlay::Show(*ui) != nullptr) Engine::Log::Info("Developer overlay opened");
        return true;
    });
}

} // namespace App::Developer
