#pragma once
// The root canvas: finds its layer containers and UI camera when created, and scales the
// event system's drag threshold to the screen density when it starts, so a drag needs the
// same physical distance on every screen.
#include "ui/core/UILayer.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/ICameraSources.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <map>

namespace Brasswick::UI {

class UICanvas : public Engine::ComponentImpl<UICanvas, Core::BaseBehaviour>, public Core::IUICanvasCameras {
public:
    int BasePixelsPerInch = 210;
    // Computed when the canvas starts.
    int DragThreshold = 0;

    void Awake() override;
    void OnFirstFrame() override;

    Engine::Camera* UICamera() const override { return _camera.Get(); }
    Engine::RectTransform* RectTransform() const { return _rect.Get(); }
    const std::map<UILayer::eUILayer, Engine::Ref<UILayer>>& Layers() const { return _layers; }
    UILayer* FindLayer(UILayer::eUILayer layer) const;

    // Makes the transform a child of the layer's container, keeping its local placement;
    // logs and leaves it where it is when the canvas has no such layer.
    void ParentToLayer(Engine::Transform* transformToParent, UILayer::eUILayer layer);
    void ClearLayer(UILayer::eUILayer layer);

    ENGINE_JSON_BASE(UICanvas, BasePixelsPerInch)

private:
    void FindParts();
    std::map<UILayer::eUILayer, Engine::Ref<UILayer>> _layers;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::RectTransform> _rect;
};
ENGINE_CLASS(UICanvas, Core::BaseBehaviour, Core::IUICanvasCameras);

} // namespace Brasswick::UI
