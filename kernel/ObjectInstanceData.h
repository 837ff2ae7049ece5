#pragma once
// Data assets of world objects that have a model template in an asset
// archive (units, props), and the level and unit records the kernel's content
// tables hold. The world-object layer and the game extend them; the kernel
// only stores and looks them up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectData.h"

namespace Brasswick::Core::Objects {

class ObjectInstanceData : public ObjectData {
public:
    // The name of the object's model template in its asset archive.
    std::string TemplateName;

    ENGINE_JSON_FIELDS(ObjectInstanceData, ObjectData, TemplateName)
};
ENGINE_CLASS(ObjectInstanceData, ObjectData);

class UnitBaseData : public ObjectInstanceData {
public:
    int32_t HealthMax = 100;
    float SpeedMultiplier = 1.0f;
    // Ids in the prop table.
    std::vector<std::string> PropIds;

    ENGINE_JSON_FIELDS(UnitBaseData, ObjectInstanceData, HealthMax, SpeedMultiplier, PropIds)
};
ENGINE_CLASS(UnitBaseData, ObjectInstanceData);

class LevelBaseData : public ObjectData {
public:
    std::string MetadataId;
    std::string SceneName = "Level_001";
    std::string LevelImage;
    float ScoreMultiplier = 1.0f;
    int32_t DisplayIndex = 0;

    ENGINE_JSON_FIELDS(LevelBaseData, ObjectData, MetadataId, SceneName, LevelImage, ScoreMultiplier, DisplayIndex)
};
ENGINE_CLASS(LevelBaseData, ObjectData);

} // namespace Brasswick::Core::Objects
