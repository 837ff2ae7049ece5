/*
 * Registers the UILayer component type with the engine.
 */
#include "ui/core/UILayer.h"

namespace Brasswick::UI {

ENGINE_COMPONENT(UILayer);

} // namespace Brasswick::UI
