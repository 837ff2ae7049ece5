/*
 * Registers the stage panel component, which adds no behaviour of its own.
 */
#include "reference/ShowcaseStageView.h"

namespace Ticwork::Cindervale {

ENGINE_COMPONENT(ShowcaseStageView);

} // namespace Ticwork::Cindervale
