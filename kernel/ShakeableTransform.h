#pragma once
// Trauma-based shake of a camera: stress adds trauma (0..1), the offsets grow
// with trauma raised to an exponent and follow Perlin noise, and trauma
// recovers every late step.
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/MathJson.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

class ShakeableTransform : public Engine::ComponentImpl<ShakeableTransform, BaseBehaviour> {
public:
    // The shape of one shake, authored with a camera shot.
    struct ShakeableTransformParams {
        Engine::Vector3 MaximumTranslationShake{1, 1, 1};
        // Degrees.
        Engine::Vector3 MaximumAngularShake{15, 15, 15};
        float Frequency = 25.0f;
        float TraumaExponent = 1.5f;
        // Trauma recovered per second.
        float RecoverySpeed = 1.0f;

        ENGINE_JSON_BASE(ShakeableTransformParams, MaximumTranslationShake, MaximumAngularShake, Frequency,
                         TraumaExponent, RecoverySpeed)
    };

    std::optional<ShakeableTransformParams> activeParams;
    float trauma = 0.0f;
    float seed = 0.0f;

    void InduceStress(float stress, const ShakeableTransformParams& params);
    // Takes back the last offset, adds the offset of the current trauma to the object's pose,
    // then lets trauma recover by the frame time. Once trauma is spent the shake is over: no
    // offset stays and the shape is dropped.
    void UpdateShake();
    // Takes back the offset the last update added, leaving the pose whoever moves the object set.
    void RemoveShake();
    // No shake, no trauma, no offset.
    void StopShake();

    ENGINE_JSON_BASE(ShakeableTransform, seed)

private:
    Engine::Vector3 _appliedTranslation;
    Engine::Quaternion _appliedRotation = Engine::Quaternion::identity();
    bool _offsetApplied = false;
};
ENGINE_CLASS(ShakeableTransform, BaseBehaviour);

} // namespace Brasswick::Core
