#include "kernel/ShakeableTransform.h"

#include <cmath>

#include "engine/animation/PerlinNoise.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brasswick::Core {

void ShakeableTransform::InduceStress(float stress, const ShakeableTransformParams& params) {
    activeParams = params;
    trauma = Engine::Mathf::Clamp01(trauma + stress);
}

void ShakeableTransform::UpdateShake() {
    if (!activeParams) return;
    const ShakeableTransformParams& p = *activeParams;
    const float shake = std::pow(trauma, p.TraumaExponent);
    const float time = static_cast<float>(Engine::Time::time()) * p.Frequency;
    float n[6];
    for (int k = 0; k < 6; ++k) n[k] = 2.0f * Engine::PerlinNoise::Noise(seed + static_cast<float>(k), time) - 1.0f;
    transform()->SetLocalPosition(shake * Engine::Vector3(p.MaximumTranslationShake.x * n[0],
                                                          p.MaximumTranslationShake.y * n[1],
                                                          p.MaximumTranslationShake.z * n[2]));
    transform()->SetLocalRotation(Engine::Quaternion::Euler(shake * p.MaximumAngularShake.x * n[3],
                                                            shake * p.MaximumAngularShake.y * n[4],
                                                            shake * p.MaximumAngularShake.z * n[5]));
    trauma = Engine::Mathf::Clamp01(trauma - p.RecoverySpeed * Engine::Time::deltaTime());
}

ENGINE_COMPONENT(ShakeableTransform);

} // namespace Brasswick::Core
