#pragma once
// The in-house framework's gameplay tuning asset "Config/GameplayConfigBase":
// level durations, camera defaults, arcade scoring and the frame-rate limits.
// Replaced at start-up by the copy in the configuration archive when it has one.
#include <cstdint>
#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathJson.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class GameplayConfigBase : public Engine::DataAsset {
public:
    // A preference key nothing reads.
    static constexpr const char* kRemoteConfigPlayerPref = "RemoteConfigPref";

    float IntroDurationSeconds = 2.0f;
    float BetweenLevelDurationSeconds = 1.0f;
    int32_t NumberOfRunsBeforeShowingInterstitial = 3;
    int32_t FrameDelayAfterLevelLoad = 3;
    float CameraLookRotationSpeed = 1.0f;
    float CameraMaxMoveSpeed = 1.0f;
    Engine::Vector3 InitialCameraOffset{0.0f, 1.5f, -3.0f};
    float CameraColorFadeDuration = 1.0f;
    // The cameras' default orthographic size by screen aspect ratio (width over height).
    Engine::AnimationCurve AspectRatioToOrthoSizeCurve;
    float CameraMinSpeedForStopped = 0.15f;
    float MinAspectRatio = 0.75f;
    float MaxAspectRatio = 0.4865f;
    Engine::Vector3 LevelEndOffsetFromCamera{-4.6f, 0.0f, 4.0f};
    float BaseMoveSpeed = 10.0f;
    float AccelerationRate = 10.0f;
    float WatchAdGemMultiplierBase = 2.0f;
    float ScoreDurationMultiplier = 80.0f;
    float GemMultiplier = 20.0f;
    float LevelCompleteScoreTallyDuration = 1.0f;
    float LevelCompleteGemTallyDuration = 1.0f;
    float TrailWidth = 1.0f;
    int32_t MaxTargetFrameRate = 60;
    int32_t MinTargetFrameRate = 5;
    int32_t DefaultTargetFrameRate = 30;

    // While the game runs, the configuration service's asset (the container's
    // error when the service is not bound); null when no container exists.
    static std::shared_ptr<const GameplayConfigBase> Instance();

    ENGINE_JSON_BASE(GameplayConfigBase, IntroDurationSeconds, BetweenLevelDurationSeconds,
                     NumberOfRunsBeforeShowingInterstitial, FrameDelayAfterLevelLoad, CameraLookRotationSpeed,
                     CameraMaxMoveSpeed, InitialCameraOffset, CameraColorFadeDuration, AspectRatioToOrthoSizeCurve,
                     CameraMinSpeedForStopped, MinAspectRatio, MaxAspectRatio, LevelEndOffsetFromCamera, BaseMoveSpeed, AccelerationRate, WatchAdGemMultiplierBase, ScoreDurationMultiplier,
                     GemMultiplier, LevelCompleteScoreTallyDuration, LevelCompleteGemTallyDuration, TrailWidth,
                     MaxTargetFrameRate, MinTargetFrameRate, DefaultTargetFrameRate)
};
ENGINE_CLASS(GameplayConfigBase);

} // namespace Brasswick::Core
