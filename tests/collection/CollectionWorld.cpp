/*
 * Expands the engine's component macro for RecordingChoreographer outside the header.
 */
#include "tests/collection/CollectionWorld.h"

namespace CollectionTest {

ENGINE_COMPONENT(RecordingChoreographer);

} // namespace CollectionTest
