#pragma once
// The flat, ordered list of what the canvases draw: every enabled graphic
// under an active canvas, back to front (see Canvas.h for the order), with the
// canvas-group alpha and raycast blocking and the mask clip that apply to it.
// Drawing walks it forwards; raycasts walk it backwards.
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    // The canvas whose batch it is drawn in.
    Canvas* canvas = nullptr;
    float alpha = 1;
    bool blocksRaycasts = true;
    // False for the graphic of a Mask that hides it (it still takes raycasts).
    bool visible = true;
    bool clipped = false;
    Rect clip;
};

class UiDrawList {
public:
    // Canvases that start a batch (roots and those overriding sorting), back to front.
    static std::vector<Canvas*> SortedBatches();
    static void Collect(std::vector<UiDrawItem>& out);
    // Appends the graphics of one batch (a canvas of SortedBatches).
    static void CollectBatch(Canvas* batch, std::vector<UiDrawItem>& out);
};

} // namespace Engine
