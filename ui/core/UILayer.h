#pragma once
// UILayer: on a child of the root canvas it marks that child as the container of one
// layer; on a view or overlay template it gives the layer the view goes on and its sort
// order among its siblings (a view or overlay without one sorts first).
#include "kernel/BaseBehaviour.h"

#include "engine/core/ComponentRegistry.h"

#include <string>

namespace Brasswick::UI {

class UILayer : public Engine::ComponentImpl<UILayer, Core::BaseBehaviour> {
public:
    // Back to front.
    enum class eUILayer { Main = 0, PermanentOverlay = 1, Overlay = 2, SafeArea = 3, Boot = 4 };
    static std::string Name(eUILayer layer);

    eUILayer Layer = eUILayer::Main;
    int OrderInLayer = 0;

    // Destroys every child at once.
    void Clear();

    ENGINE_JSON_BASE(UILayer, Layer, OrderInLayer)
};

} // namespace Brasswick::UI
