/*
 * Registers the HUD marker component with the engine's component registry.
 */
#include "ui/hud/UIObjectType.h"

namespace Brasswick::UI {

ENGINE_COMPONENT(UIObjectEnabler);

} // namespace Brasswick::UI
