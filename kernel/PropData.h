#pragma once
// A prop: an object attached to a unit, made from the template TemplateName
// in the archive "prop_models", placed by its offset, rotation and scale.
// Looked up by MetadataId in the kernel's prop table.
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectInstanceData.h"

namespace Cindervale {

class PropData : public Brasswick::Core::Objects::ObjectInstanceData {
public:
    std::string MetadataId;
    std::string BoneName;
    Engine::Vector3 PositionOffset;
    // Euler angles in degrees.
    Engine::Vector3 Rotation;
    Engine::Vector3 Scale = Engine::Vector3::one();

    ENGINE_JSON_FIELDS(PropData, Brasswick::Core::Objects::ObjectInstanceData, MetadataId, BoneName, PositionOffset,
                       Rotation, Scale)
};
ENGINE_CLASS(PropData, Brasswick::Core::Objects::ObjectInstanceData);

} // namespace Cindervale
