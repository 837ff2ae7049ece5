#pragma once
// Layout runs only when something changed: size-affecting edits mark the
// layout root above them (the topmost of a chain of layout groups), and the
// marked roots are rebuilt once, before input is routed, before drawing and
// in the late-update phase of the layout components.
#include <cstdint>

namespace Engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Queues the layout that `rect` is part of. Ignored while a rebuild runs
    // (the rebuild itself moves rects) and when no layout controls `rect`.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the layout under `layoutRoot` now: sizes, then rects.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Rebuilds every queued layout.
    static void RebuildDirty();
    static bool HasDirty();
    static bool IsRebuilding();
    // Layout roots rebuilt since the process started.
    static int64_t RebuildCount();
};

} // namespace Engine
