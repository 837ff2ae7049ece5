/*
 * Applies a noise-driven offset to the transform and remembers exactly what it added, so that the
 * next update can undo it. Stress feeds trauma, UpdateShake turns trauma into an offset, and a
 * shake ends through spent trauma or StopShake.
 */
#include "kernel/ShakeableTransform.h"

#include <cmath>

#include "engine/animation/PerlinNoise.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brasswick::Core {

void ShakeableTransform::InduceStress(float stress, const ShakeableTransformParams& params) {
    // The newest shape replaces the running one while trauma adds up: 0.7 plus 0.5 is held at 1.
    activeParams = params;
    trauma = Engine::Mathf::Clamp01(trauma + stress);
}

void ShakeableTransform::UpdateShake() {
    // Must come first, or each frame's offset would pile onto the last.
    RemoveShake();
    if (!activeParams) return;
    // Negated so that a NaN trauma also ends the shake.
    if (!(trauma > 0)) {
        activeParams.reset();
        return;
    }
    const ShakeableTransformParams& p = *activeParams;
    // Trauma 0.25 with exponent 1.5 gives a strength of 0.125.
    const float shake = std::pow(trauma, p.TraumaExponent);
    const float time = static_cast<float>(Engine::Time::time()) * p.Frequency;
    float n[6];
    // Each axis samples its own noise row; a sample of 0.75 becomes 0.5.
    for (int k = 0; k < 6; ++k) n[k] = 2.0f * Engine::PerlinNoise::Noise(seed + static_cast<float>(k), time) - 1.0f;
    _appliedTranslation = shake * Engine::Vector3(p.MaximumTranslationShake.x * n[0], p.MaximumTranslationShake.y * n[1],
                                                  p.MaximumTranslationShake.z * n[2]);
    _appliedRotation = Engine::Quaternion::Euler(shake * p.MaximumAngularShake.x * n[3], shake * p.MaximumAngularShake.y * n[4],
                                                 shake * p.MaximumAngularShake.z * n[5]);
    transform()->SetLocalPosition(transform()->localPosition() + _appliedTranslation);
    transform()->SetLocalRotation(transform()->localRotation() * _appliedRotation);
    _offsetApplied = true;
    trauma = Engine::Mathf::Clamp01(trauma - p.RecoverySpeed * Engine::Time::deltaTime());
}

void ShakeableTransform::RemoveShake() {
    if (!_offsetApplied) return;
    transform()->SetLocalPosition(transform()->localPosition() - _appliedTranslation);
    // The offset was multiplied on the right, so its inverse must be too.
    transform()->SetLocalRotation(transform()->localRotation() * Engine::Quaternion::Inverse(_appliedRotation));
    _appliedTranslation = Engine::Vector3::zero();
    _appliedRotation = Engine::Quaternion::identity();
    _offsetApplied = false;
}

void ShakeableTransform::StopShake() {
    RemoveShake();
    activeParams.reset();
    trauma = 0.0f;
}

ENGINE_COMPONENT(ShakeableTransform);

} // namespace Brasswick::Core
