/*
 * Moves a value part of the way to its target on each call, using a closed-form spring step
 * instead of a simulation loop. The two vector overloads share one template, the scalar version
 * repeats the same steps with a clamp, and the angle version reduces its problem to the scalar
 * one. The caller must pass back the same velocity on every call, as nothing else is remembered.
 */
#include "engine/animation/Smoothing.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Delta(float deltaTime) { return deltaTime < 0 ? Time::deltaTime() : deltaTime; }

// The spring's decay over one step, from a polynomial fit of exp(-x) that stays stable for big steps.
float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

// The same spring on vectors: the change is limited by length, not per axis.
template <class V>
V DampVector(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    deltaTime = Delta(deltaTime);
    // Zero and NaN both end here, with the velocity left as it was, so a frozen clock keeps the
    // motion for later.
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega * deltaTime);
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = change.magnitude();
    // With maxSpeed 10 and smoothTime 0.5 the spring sees at most 5 units of distance, even when
    // the target is 20 away.
    if (length > maxChange && length > 0) change = change / length * maxChange;
    const V limitedTarget = current - change;
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = limitedTarget + (change + temp) * decay;
    if (V::Dot(target - current, output - target) > 0) {
        output = target;
        velocity = V{};
    }
    return output;
}

} // namespace

float Smoothing::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    deltaTime = Delta(deltaTime);
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega * deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

Vector2 Smoothing::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
    return DampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Smoothing::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
    return DampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Smoothing::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime) {
    // Going from 350 to 10 aims at 370, so the result may leave the 0 to 360 range.
    return SmoothDamp(current, current + Mathf::DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

} // namespace Engine
