/*
 * Picks a camera either by role or by the current app state. Both lookups reach their sources
 * through UiCanvas and Gameplay, which log an unbound source and return null, so the switches only
 * have to test the pointer. Callers get a plain pointer and must be ready for null.
 */
#include "kernel/CameraService.h"

#include <utility>

#include "engine/core/Log.h"

namespace Brasswick::Core {

void CameraService::SetSources(Engine::Ref<IUICanvasCameras> uiCanvas, Engine::Ref<IGameplayCameras> gameplayService,
                               std::shared_ptr<GameStateService> gameStateService) {
    _uiCanvas = std::move(uiCanvas);
    _gameplayService = std::move(gameplayService);
    _gameStateService = std::move(gameStateService);
}

const IUICanvasCameras* CameraService::UiCanvas() const {
    // Logged on each call, not once, so a caller that asks every frame repeats the line.
    if (!_uiCanvas)
        Engine::Log::Error("[CameraService] No UI canvas is bound");
    return _uiCanvas.Get();
}

const IGameplayCameras* CameraService::Gameplay() const {
    if (!_gameplayService)
        Engine::Log::Error("[CameraService] No gameplay service is bound");
    return _gameplayService.Get();
}

Engine::Camera* CameraService::GetCamera(eCameraType cameraType) const {
    switch (cameraType) {
    case eCameraType::Gameplay:
        if (const IGameplayCameras* gameplay = Gameplay())
            return gameplay->GameplayCamera();
        return nullptr;
    case eCameraType::UI:
        if (const IUICanvasCameras* canvas = UiCanvas())
            return canvas->UICamera();
        return nullptr;
    case eCameraType::NIS:
        if (const IGameplayCameras* gameplay = Gameplay())
            return gameplay->NISCamera();
        return nullptr;
    }
    // Reached only by a value outside the enum, such as 3 cast from an integer; nothing is logged
    // for it.
    return nullptr;
}

Engine::Camera* CameraService::GetActiveCamera() const {
    if (!_gameStateService) {
        Engine::Log::Error("[CameraService] No game state service is bound");
        return nullptr;
    }
    // The state is read afresh on each call, so a camera kept from an earlier call may no longer
    // be the active one.
    switch (_gameStateService->ActiveState) {
    case GameStateService::eState::Gameplay:
        if (const IGameplayCameras* gameplay = Gameplay())
            return gameplay->ActiveCamera();
        return nullptr;
    case GameStateService::eState::MainMenu:
        if (const IUICanvasCameras* canvas = UiCanvas())
            return canvas->UICamera();
        return nullptr;
    default:
        // Needs neither the canvas nor the gameplay service, so it works while both are unbound.
        return Engine::Camera::main();
    }
}

} // namespace Brasswick::Core
