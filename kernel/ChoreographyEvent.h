#pragma once
// A camera shot: played by the level choreographer on the gameplay or the
// cut-scene camera, with an optional animation, shake, zoom, camera speed and
// time scale, for Duration seconds of shot time. Shots are authored in data
// (a level's opening shot, the tuning asset's upgrade shot) and compared by
// identity, so they are held by std::shared_ptr.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/CameraService.h"
#include "kernel/ShakeableTransform.h"

namespace Brasswick::Core {

// The kinds of shot other parts tell apart.
struct ChoreoEventType {
    enum class eEventType : int32_t { None = -1, Ascension = 0 };
};

class ChoreographyEvent {
public:
    enum class eMoveSpeedType : int32_t { Default = 0, Lerp = 1, Warp = 2 };

    // The camera speed of a Warp shot: unlimited.
    static constexpr float WarpMoveSpeed = std::numeric_limits<float>::max();

    // Called with the shot when it ends.
    std::function<void(ChoreographyEvent&)> OnEventComplete;
    ChoreoEventType::eEventType EventType = ChoreoEventType::eEventType::None;
    // Gameplay plays on the gameplay camera, anything else on the cut-scene camera.
    CameraService::eCameraType CameraType = CameraService::eCameraType::Gameplay;
    // Shot time so far; reset when the shot begins.
    float ActiveDuration = 0.0f;
    // The camera's default orthographic size when the shot began.
    float CameraStartZoom = 1.0f;
    float TargetTimeScale = 1.0f;
    float Duration = 2.0f;
    // Ending the shot leaves the camera's speed, zoom and animator as they are.
    bool InfiniteDuration = true;
    float PctCompleteToResetZoom = 0.75f;
    std::string CameraAnimationName;
    bool UseZoom = false;
    bool LerpZoom = true;
    float CameraZoomLerpSpeed = 0.25f;
    // Target orthographic size as a multiple of the camera's default size.
    float CameraZoom = 1.0f;
    bool UseShake = false;
    std::optional<ShakeableTransform::ShakeableTransformParams> ShakeParams;
    float MaximumStress = 0.1f;
    eMoveSpeedType MoveType = eMoveSpeedType::Default;
    float CameraMoveSpeedOverride = 20.0f;

    ENGINE_JSON_BASE(ChoreographyEvent, EventType, CameraType, Duration, TargetTimeScale, InfiniteDuration,
                     PctCompleteToResetZoom, CameraAnimationName, UseZoom, LerpZoom, CameraZoomLerpSpeed, CameraZoom,
                     UseShake, ShakeParams, MaximumStress, MoveType, CameraMoveSpeedOverride)
};
ENGINE_CLASS(ChoreographyEvent);

} // namespace Brasswick::Core
