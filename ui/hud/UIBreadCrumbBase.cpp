/*
 * Registers the two breadcrumb components with the engine's component registry.
 */
#include "ui/hud/UIBreadCrumbBase.h"

namespace Brasswick::UI {

ENGINE_COMPONENT(UIBreadCrumbBase);
ENGINE_COMPONENT(UIBreadCrumbTimerTrunk);

} // namespace Brasswick::UI
