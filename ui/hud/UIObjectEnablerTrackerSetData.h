#pragma once
// One stage's HUD unlock steps, kept in the asset archive "ui_object_enablers": each tracker
// names a goal and the HUD set that shows while that goal is reached in the tutorial.
#include "ui/hud/UIObjectType.h"

#include "kernel/ObjectData.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brasswick::UI {

class UIObjectEnablerTrackerSetData : public Core::ObjectData {
public:
    // The archive that holds the sets (AssetBundleService::eBundleNames::ui_object_enablers).
    static std::string BundleName();

    struct TrackerData {
        std::string Name;
        // The static id of the goal that sets the tracker off.
        std::string GoalId;
        // The HUD set that replaces the current one.
        int32_t EnabledObjects = UIObjectType::None;

        ENGINE_JSON_BASE(TrackerData, Name, GoalId, EnabledObjects)
    };

    std::string ContentId;
    std::string StageId;
    std::vector<TrackerData> EnabledObjects;

    ENGINE_JSON_FIELDS(UIObjectEnablerTrackerSetData, Core::ObjectData, ContentId, StageId, EnabledObjects)
};
ENGINE_CLASS(UIObjectEnablerTrackerSetData, Core::ObjectData);

} // namespace Brasswick::UI
