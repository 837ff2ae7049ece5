#pragma once
// Small scene components of the world's look: a camera-facing billboard, a sprite stretched
// to the screen's width, and a texture that scrolls with game time.
#include "kernel/BaseBehaviour.h"
#include "kernel/CameraService.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace Brasswick::Core::Rendering {

// Keeps its object turned so that its forward matches the camera's forward. The camera is
// the camera service's active camera at start.
class BillboardToCamera : public Engine::ComponentImpl<BillboardToCamera, Core::BaseBehaviour> {
public:
    Engine::Ref<Engine::Camera> BillboardCamera;

    void OnFirstFrame() override;
    void Update() override;
    // Turns the object to face the camera now; nothing without a camera.
    void FaceCamera();

    static void DeclareInjectedFields(InjectedFields<BillboardToCamera>& fields) {
        fields.Inject("cameraService", &BillboardToCamera::cameraService, {.optional = true});
    }
    void SetCameraService(std::shared_ptr<CameraService> service) { cameraService = std::move(service); }

private:
    std::shared_ptr<CameraService> cameraService;
};
ENGINE_CLASS(BillboardToCamera, Core::BaseBehaviour);

// At start, scales the sprite on its object so it spans the active camera's visible width,
// the same factor's kind on both axes (width over the sprite's width, over its height).
class ResizeSpriteToPctOfScreen : public Engine::ComponentImpl<ResizeSpriteToPctOfScreen, Core::BaseBehaviour> {
public:
    void OnFirstFrame() override;
    // The resize; nothing without a sprite renderer, a camera or a sprite size.
    void Resize();

    static void DeclareInjectedFields(InjectedFields<ResizeSpriteToPctOfScreen>& fields) {
        fields.Inject("cameraService", &ResizeSpriteToPctOfScreen::cameraService, {.optional = true});
    }
    void SetCameraService(std::shared_ptr<CameraService> service) { cameraService = std::move(service); }

private:
    std::shared_ptr<CameraService> cameraService;
};
ENGINE_CLASS(ResizeSpriteToPctOfScreen, Core::BaseBehaviour);

// Scrolls its renderer's texture: the offset is the game time since play began times the
// scroll speeds.
class TileTexture : public Engine::ComponentImpl<TileTexture, Core::BaseBehaviour> {
public:
    float ScrollX = 0.5f;
    float ScrollY = 0;
    ENGINE_JSON_BASE(TileTexture, ScrollX, ScrollY)

    void OnFirstFrame() override;
    void Update() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
};
ENGINE_CLASS(TileTexture, Core::BaseBehaviour);

} // namespace Brasswick::Core::Rendering
