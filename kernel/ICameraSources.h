#pragma once
// What the camera lookup needs of the UI canvas and of the gameplay service:
// the UI camera, and the level choreographer's gameplay, cut-scene and
// active cameras. The UI canvas and the gameplay service implement these;
// bind them with their interfaces so the camera service's fields find them.
#include "engine/render/Camera.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IUICanvasCameras {
public:
    virtual ~IUICanvasCameras() = default;
    virtual Engine::Camera* UICamera() const = 0;
};
ENGINE_INTERFACE(IUICanvasCameras);

class IGameplayCameras {
public:
    virtual ~IGameplayCameras() = default;
    // The choreographer's cameras; null while it has none.
    virtual Engine::Camera* GameplayCamera() const = 0;
    virtual Engine::Camera* NISCamera() const = 0;
    // The gameplay camera while it is enabled, else the cut-scene camera.
    virtual Engine::Camera* ActiveCamera() const = 0;
};
ENGINE_INTERFACE(IGameplayCameras);

} // namespace Brasswick::Core
