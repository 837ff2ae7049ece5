#include "engine/platform/HeadlessPlatform.h"

#include "engine/input/InputEvents.h"

namespace Engine {

void HeadlessPlatform::PollInput() { InputEvents::BeginFrame(); }

} // namespace Engine
