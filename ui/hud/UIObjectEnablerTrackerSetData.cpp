#include "ui/hud/UIObjectEnablerTrackerSetData.h"

namespace Brasswick::UI {

ENGINE_DATA_ASSET(UIObjectEnablerTrackerSetData);

} // namespace Brasswick::UI
