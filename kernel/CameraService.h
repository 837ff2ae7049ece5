#pragma once
// Which camera to use for world-to-screen work: a camera by role, or the one
// that is active in the current app state. A source that is not bound is
// logged and answers no camera. The UI canvas and the gameplay service are
// engine components: held by Ref, a destroyed one reads as not bound.
#include <cstdint>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/GameStateService.h"
#include "kernel/ICameraSources.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class CameraService {
public:
    enum class eCameraType : int32_t { Gameplay = 0, UI = 1, NIS = 2 };

    // Gameplay and NIS from the level choreographer, UI from the UI canvas;
    // none for any other value.
    Engine::Camera* GetCamera(eCameraType cameraType) const;
    // Gameplay: the choreographer's active camera; MainMenu: the UI camera;
    // otherwise the engine's main camera.
    Engine::Camera* GetActiveCamera() const;

    static void DeclareInjectedFields(InjectedFields<CameraService>& fields) {
        INJECT_PRIVATE_FIELD(fields, CameraService, _uiCanvas);
        INJECT_PRIVATE_FIELD(fields, CameraService, _gameplayService);
        INJECT_PRIVATE_FIELD(fields, CameraService, _gameStateService);
    }
    void SetSources(Engine::Ref<IUICanvasCameras> uiCanvas, Engine::Ref<IGameplayCameras> gameplayService,
                    std::shared_ptr<GameStateService> gameStateService);

private:
    const IUICanvasCameras* UiCanvas() const;
    const IGameplayCameras* Gameplay() const;

    Engine::Ref<IUICanvasCameras> _uiCanvas;
    Engine::Ref<IGameplayCameras> _gameplayService;
    std::shared_ptr<GameStateService> _gameStateService;
};
ENGINE_CLASS(CameraService);

} // namespace Brasswick::Core
