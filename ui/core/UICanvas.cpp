/*
 * Indexes the layer containers beneath the root canvas so that views and overlays can be parented
 * by layer, and adapts the drag threshold to the screen. Awake fills the map that the layer
 * lookups read, so they find nothing before it has run.
 */
#include "ui/core/UICanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Brasswick::UI {

void UICanvas::Awake() { FindParts(); }

void UICanvas::FindParts() {
    _layers.clear();
    for (UILayer* layer : gameObject()->GetComponentsInChildren<UILayer>(true)) {
        // The first container met keeps the layer; replacing it would make the result depend on
        // the last one found.
        if (_layers.count(layer->Layer) != 0) {
            Engine::Log::Error("UICanvas: layer " + UILayer::Name(layer->Layer) + " has two containers; " +
                               layer->name() + " is ignored");
            continue;
        }
        _layers[layer->Layer] = layer;
    }
    _camera = gameObject()->GetComponentInChildren<Engine::Camera>(true);
    _rect = dynamic_cast<Engine::RectTransform*>(transform());
}

void UICanvas::OnFirstFrame() {
    Engine::EventSystem* events = gameObject()->GetComponentInChildren<Engine::EventSystem>(true);
    if (events == nullptr) return;
    const int pixels = static_cast<int>(events->pixelDragThreshold());
    const int dpi = static_cast<int>(Engine::Application::ScreenDpi());
    // Multiplying before dividing keeps the precision of the integers: with a base of 210, a
    // threshold of 10 at 300 dpi gives 3000 / 210 = 14, whereas 300 / 210 first would give 1 and
    // leave 10. A base of zero or less skips the scaling and the division.
    DragThreshold = BasePixelsPerInch > 0 ? pixels * dpi / BasePixelsPerInch : pixels;
    events->SetPixelDragThreshold(static_cast<float>(DragThreshold));
}

UILayer* UICanvas::FindLayer(UILayer::eUILayer layer) const {
    auto it = _layers.find(layer);
    return it == _layers.end() ? nullptr : it->second.Get();
}

void UICanvas::ParentToLayer(Engine::Transform* transformToParent, UILayer::eUILayer layer) {
    if (transformToParent == nullptr) return;
    UILayer* container = FindLayer(layer);
    if (container == nullptr) {
        Engine::Log::Error("Error, unable to locate UI layer " + UILayer::Name(layer) + ", can't parent " +
                           transformToParent->gameObject()->name());
        return;
    }
    transformToParent->SetParent(container->transform(), false);
}

void UICanvas::ClearLayer(UILayer::eUILayer layer) {
    if (UILayer* container = FindLayer(layer)) container->Clear();
}

ENGINE_COMPONENT(UICanvas);

} // namespace Brasswick::UI
