#include "engine/core/ChangeCounters.h"

namespace Engine::ChangeCounters {

namespace {
// Main thread only, as the object tree is.
uint64_t tree = 1;
uint64_t layout = 1;
} // namespace

uint64_t Tree() { return tree; }
void BumpTree() { ++tree; }
uint64_t Layout() { return layout; }
void BumpLayout() { ++layout; }

} // namespace Engine::ChangeCounters
