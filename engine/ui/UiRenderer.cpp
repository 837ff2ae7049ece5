#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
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
    if (drawerId != 0) RenderDevice::RemoveFrameDrawer(drawerId);
    drawerId = RenderDevice::AddFrameDrawer(&UiRenderer::DrawAll, DrawOrder);
}

void UiRenderer::Uninstall() {
    if (drawerId != 0) RenderDevice::RemoveFrameDrawer(drawerId);
    drawerId = 0;
}

namespace {

void DrawItems(RenderDevice& renderer, const std::vector<UiDrawItem>& items) {
    for (const UiDrawItem& item : items) {
        if (!item.visible || item.alpha <= 0) continue;
        const UiDrawState state{item.canvas, item.alpha, item.clipped, item.clip};
        // The masks above the graphic (already intersected down the hierarchy) clip it on the device.
        ClipScope clip(renderer, item.clipped ? std::optional<ScreenRect>(Graphic::ToWindowRect(item.clip)) : std::nullopt);
        const DrawSourceScope source(renderer, item.graphic->gameObject()->GetInstanceID());
        // One broken widget must not blank the rest of the screen.
        try {
            item.graphic->Draw(renderer, state);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

bool DrawnByCamera(const Canvas* batch) { return !batch->rootCanvas()->isScreenSpace() && Camera::main() != nullptr; }

} // namespace

void UiRenderer::DrawAll(RenderDevice& renderer) {
    LayoutRebuilder::RebuildDirty();
    std::vector<UiDrawItem> items;
    for (Canvas* batch : UiDrawList::SortedBatches())
        if (!DrawnByCamera(batch)) UiDrawList::CollectBatch(batch, items);
    DrawItems(renderer, items);
}

std::vector<Canvas*> UiRenderer::CameraBatches() {
    std::vector<Canvas*> out;
    if (Camera::main() == nullptr) return out;
    for (Canvas* batch : UiDrawList::SortedBatches())
        if (DrawnByCamera(batch)) out.push_back(batch);
    return out;
}

void UiRenderer::DrawBatch(RenderDevice& renderer, Canvas* batch) {
    LayoutRebuilder::RebuildDirty();
    std::vector<UiDrawItem> items;
    UiDrawList::CollectBatch(batch, items);
    DrawItems(renderer, items);
}

} // namespace Engine
