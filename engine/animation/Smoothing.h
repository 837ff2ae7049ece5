#pragma once
// Critically damped smoothing towards a moving target (camera follow, UI counters):
// `velocity` carries the state between calls. The frame's scaled delta by default.
#include "engine/core/Math.h"

namespace Engine {

class Smoothing {
public:
    static constexpr float NoLimit = Mathf::Infinity;

    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = NoLimit, float deltaTime = -1);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed = NoLimit, float deltaTime = -1);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed = NoLimit, float deltaTime = -1);
    // Degrees, the short way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed = NoLimit, float deltaTime = -1);
};

} // namespace Engine
