/*
 * Switches the panel's whole game object, so its controls follow it.
 */
#include "tools/debug/CanvasDebugTool.h"

#include "engine/core/GameObject.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugTool::Toggle(bool active) { gameObject()->SetActive(active); }

} // namespace Ticwork::Tools::Common::Debug
