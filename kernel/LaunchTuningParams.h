#pragma once
// How a dragon flies: its speed over the flight, base speed and arc height,
// by kind of flight.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/ObjectData.h"

namespace Cindervale {

// The kinds of flight. Declared outside the tuning so that an interface can name it without
// this header (cutscenes/tasks/CutsceneCollaborators.h declares it opaque).
enum class LaunchFlightType : int32_t {
    None = -1,
    Relaxed = 0,
    EggDrop = 1,
    AscensionBetweenPiles = 2,
    Takeoff = 3,
    AscensionMinigameComplete = 4
};

class LaunchTuningParams : public Brasswick::Core::ObjectData {
public:
    using eFlightType = LaunchFlightType;

    Engine::AnimationCurve SpeedCurve;
    float BaseSpeed = 5.0f;
    float LaunchHeight = 1.0f;
    eFlightType FlightType = eFlightType::None;

    // The first tuning of the type; null (logged as a configuration error) when none.
    static std::shared_ptr<const LaunchTuningParams> Find(
        const std::vector<std::shared_ptr<LaunchTuningParams>>& tunings, eFlightType type);

    ENGINE_JSON_FIELDS(LaunchTuningParams, Brasswick::Core::ObjectData, SpeedCurve, BaseSpeed, LaunchHeight,
                       FlightType)
};
ENGINE_CLASS(LaunchTuningParams, Brasswick::Core::ObjectData);

} // namespace Cindervale
