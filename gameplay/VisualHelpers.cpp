/*
 * Three small visual components: one turns its object to match the camera, one scales a sprite to
 * the visible screen width, one scrolls a texture over time. The first two obtain the camera
 * service on their first frame and do nothing useful without a camera. The billboard and the
 * scroller then work every frame, whereas the sprite is sized once unless Resize is called again.
 */
#include "gameplay/VisualHelpers.h"

#include "kernel/DiContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Brasswick::Core::Rendering {
namespace {

// Without a container the object's services stay as they are, so callers test them before use.
template <class T>
void InjectQuietly(T* object) {
    if (DiContainer::Instance() != nullptr) DiContainer::ResolveDependencies(object, false);
}

} // namespace

// ---- billboard -------------------------------------------------------------------------

void BillboardToCamera::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    if (!cameraService) InjectQuietly(this);
    // Taken once: if another camera becomes active later, the billboard keeps facing this one.
    if (cameraService) BillboardCamera = Engine::Ref<Engine::Camera>(cameraService->GetActiveCamera());
}

void BillboardToCamera::Update() { FaceCamera(); }

void BillboardToCamera::FaceCamera() {
    const Engine::Camera* camera = BillboardCamera.Get();
    if (camera == nullptr) return;
    const Engine::Transform* view = camera->transform();
    Engine::Transform* self = transform();
    // Look along the camera's back, then turn round about the own vertical axis: the object's
    // forward ends up along the camera's forward.
    self->LookAt(self->position() + view->rotation() * Engine::Vector3::back(), view->up());
    self->Rotate({0, 180, 0});
}

// ---- sprite to screen width -------------------------------------------------------------

void ResizeSpriteToPctOfScreen::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    if (!cameraService) InjectQuietly(this);
    Resize();
}

void ResizeSpriteToPctOfScreen::Resize() {
    auto* sprite = gameObject()->GetComponent<Engine::SpriteRenderer>();
    if (sprite == nullptr) return;
    // Done before the checks below, so an early return leaves the sprite at scale one, not at an
    // earlier fit.
    transform()->SetLocalScale(Engine::Vector3::one());
    const Engine::Camera* camera = cameraService ? cameraService->GetActiveCamera() : nullptr;
    if (camera == nullptr) return;
    const Engine::Vector2 size = sprite->size();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes, which would spoil the divisions below.
    if (!(size.x > 0) || !(size.y > 0)) return;
    const Engine::Vector2 screen = Engine::Camera::ScreenSize();
    if (!(screen.y > 0)) return;
    // The orthographic size is half the visible height. With size 5 on a 1080 by 1920 screen the
    // width is 10 / 1920 * 1080 = 5.625, so a sprite 2 wide gets an x scale of 2.8125.
    const float visibleWidth = 2.0f * camera->orthographicSize() / screen.y * screen.x;
    transform()->SetLocalScale({visibleWidth / size.x, visibleWidth / size.y, 1});
}

// ---- scrolling texture ------------------------------------------------------------------

void TileTexture::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    _renderer = Engine::Ref<Engine::Renderer>(gameObject()->GetComponent<Engine::Renderer>());
}

void TileTexture::Update() {
    Engine::Renderer* renderer = _renderer.Get();
    if (renderer == nullptr) return;
    // The offset comes from total time, not from added steps, so it does not depend on frame rate:
    // ScrollX 0.1 at 30 seconds gives 3.
    const auto t = static_cast<float>(Engine::Time::time());
    renderer->SetTextureOffset({t * ScrollX, t * ScrollY});
}

ENGINE_COMPONENT(BillboardToCamera);
ENGINE_COMPONENT(ResizeSpriteToPctOfScreen);
ENGINE_COMPONENT(TileTexture);

} // namespace Brasswick::Core::Rendering
