/*
 * Takes the archive name from the bundle service's enum instead of repeating a literal, and
 * registers the data asset type.
 */
#include "ui/hud/UIObjectEnablerTrackerSetData.h"

#include "assets/AssetBundleService.h"

namespace Brasswick::UI {

std::string UIObjectEnablerTrackerSetData::BundleName() {
    using Archives = Core::AssetBundles::AssetBundleService;
    return Archives::BundleName(Archives::eBundleNames::ui_object_enablers);
}

ENGINE_DATA_ASSET(UIObjectEnablerTrackerSetData);

} // namespace Brasswick::UI
