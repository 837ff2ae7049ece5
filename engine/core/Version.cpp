/*
 * Answers the build's version string, falling back to "0.0.0" when CINDERVALE_VERSION is not
 * defined.
 */
#include "engine/core/Version.h"

#ifndef CINDERVALE_VERSION
#define CINDERVALE_VERSION "0.0.0"
#endif

namespace Engine {

const char* Version() { return CINDERVALE_VERSION; }

} // namespace Engine
