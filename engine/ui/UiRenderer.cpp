#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiDrawList.h"

#include <exception>
#include <vector>

namespace Engine {

namespace {
int drawerId = 0;
}

void UiRenderer::Install() {
    if (drawerId != 0) Renderer::RemoveFrameDrawer(drawerId);
    drawerId = Renderer::AddFrameDrawer(&UiRenderer::DrawAll, DrawOrder);
}

void UiRenderer::Uninstall() {
    if (drawerId != 0) Renderer::RemoveFrameDrawer(drawerId);
    drawerId = 0;
}

void UiRenderer::DrawAll(Renderer& renderer) {
    LayoutRebuilder::RebuildDirty();
    std::vector<UiDrawItem> items;
    UiDrawList::Collect(items);
    for (const UiDrawItem& item : items) {
        if (!item.visible || item.alpha <= 0) continue;
        const UiDrawState state{item.canvas, item.alpha, item.clipped, item.clip};
        // One broken widget must not blank the rest of the screen.
        try {
            item.graphic->Draw(renderer, state);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

} // namespace Engine
