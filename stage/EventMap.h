#pragma once
// The event worlds' asset (archive "event_maps"): the loading overlay shown
// while the game switches into an event level or back to a content, by level
// data or content id, with a default for anything not mapped.
#include <map>
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectData.h"

namespace Ticwork::Cindervale {
class CindervaleEventSettings;
}

namespace Cindervale {

class EventMap : public Brasswick::Core::ObjectData {
public:
    static constexpr const char* kBundleName = "event_maps";

    // Carried for the designers; the game reads neither.
    std::string DefaultTopPrizeImage;
    std::string DefaultLevelImage;
    std::string DefaultLoadingOverlay;
    std::map<std::string, std::string> LoadingOverlayMap;

    // The mapped overlay; the default (with a warning) when the key maps none.
    std::string GetLoadingOverlayName(const std::string& key) const;
    // Keyed by the level data of the settings' data.
    std::string GetLoadingOverlayName(const Ticwork::Cindervale::CindervaleEventSettings& eventSettings) const;

    ENGINE_JSON_FIELDS(EventMap, Brasswick::Core::ObjectData, DefaultTopPrizeImage, DefaultLevelImage,
                       DefaultLoadingOverlay, LoadingOverlayMap)
};
ENGINE_CLASS(EventMap, Brasswick::Core::ObjectData);

} // namespace Cindervale
