#pragma once
// Masks clip their children to their own rect, for drawing and for
// raycasts: a child outside the mask neither shows nor takes taps.
// Mask uses the object's graphic as the mask (showMaskGraphic hides that
// graphic but keeps it clipping and hit-testable); RectMask2D needs no graphic.
// Nested masks clip to the intersection of their rects. The clip is in force on
// the render device while a clipped graphic draws: images are cut to the visible
// part with their source cropped in proportion, text is cut at the clip's edge.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform;

class Mask : public ComponentImpl<Mask> {
public:
    bool showMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

    // True when `t` has an enabled Mask or RectMask2D; `screenRect` (y up) is what it clips to.
    static bool ClipRectOf(const Transform* t, Rect& screenRect);
    // Whether a graphic on `t` is hidden by a Mask there.
    static bool HidesOwnGraphic(const Transform* t);
    // Screen-space intersection; false (and an empty rect) when they do not overlap.
    static bool Intersect(const Rect& a, const Rect& b, Rect& out);

private:
    bool _showMaskGraphic = true;

public:
    ENGINE_JSON_BASE(Mask, _showMaskGraphic)
};

class RectMask2D : public ComponentImpl<RectMask2D> {};

} // namespace Engine
