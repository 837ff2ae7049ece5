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
class Transform;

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
    // The innermost mask clipping it, as an index into the clip nodes Collect was given (-1:
    // none, or none were asked for).
    int clipNode = -1;
};

// A mask on the way down to a graphic: its transform, and the node of the mask around it (-1 at
// the outermost). A clip is the mask's screen rect cut by its parent node's clip, so one kept
// list of nodes gives every item's clip again after things moved.
struct UiClipNode {
    const Transform* mask = nullptr;
    int parent = -1;
};

class UiDrawList {
public:
    // Canvases that start a batch (roots and those overriding sorting), back to front.
    static std::vector<Canvas*> SortedBatches();
    // With `clipNodes`, also lists the masks the items' clips come from (the list is refilled).
    static void Collect(std::vector<UiDrawItem>& out, std::vector<UiClipNode>* clipNodes = nullptr);
    // Appends the graphics of one batch (a canvas of SortedBatches), and their masks to
    // `clipNodes` when given.
    static void CollectBatch(Canvas* batch, std::vector<UiDrawItem>& out, std::vector<UiClipNode>* clipNodes = nullptr);
};

} // namespace Engine
