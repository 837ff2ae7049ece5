/*
 * Registers the component classes that fuzzed templates and scenes name by "type".
 */
#include "tests/fuzz/FuzzComponents.h"

namespace FuzzComponents {

ENGINE_COMPONENT(Walker);
ENGINE_COMPONENT(Pointer);
ENGINE_COMPONENT(Tag);

} // namespace FuzzComponents
