/*
 * Polling input here just starts a new input frame.
 */
#include "engine/Platform/HeadlessPlatform.h"

#include "engine/Input/InputEvents.h"

namespace Engine {

void HeadlessPlatform::PollInput() { InputEvents::BeginFrame(); }

} // namespace Engine
