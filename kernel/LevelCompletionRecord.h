#pragma once
// The arcade template's best result on one level, kept in the user record.
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class LevelCompletionRecord {
public:
    std::string LevelGUID;
    // Seconds.
    float Duration = 0.0f;
    float Score = 0.0f;

    ENGINE_JSON_BASE(LevelCompletionRecord, LevelGUID, Duration, Score)
};
ENGINE_CLASS(LevelCompletionRecord);

} // namespace Brasswick::Core
