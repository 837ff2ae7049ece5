#pragma once
// Counters that move whenever something a cached answer depends on may have changed, so that
// what is derived from the object tree is recomputed only on a frame after a change, never
// polled. A cache keeps the counter values it was computed at and is stale as soon as one moved.
//   Tree:   an object's place or life in the tree: re-parenting, sibling order, activation, a
//           component made live or not, created or destroyed; and the settings of canvas
//           groups.
//   Layout: the geometry rect transforms are computed from: their anchors, pivot and size,
//           and the settings of canvases and canvas scalers.
// Every setter of such an input bumps its counter; the counters only ever grow.
#include <cstdint>

namespace Engine::ChangeCounters {

uint64_t Tree();
void BumpTree();
uint64_t Layout();
void BumpLayout();

} // namespace Engine::ChangeCounters
