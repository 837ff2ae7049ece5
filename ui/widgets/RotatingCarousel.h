#pragma once
// Objects placed on a ring around ObjectParent that turns to bring one of them to
// the front: object k of n rests at -k * 360/n degrees about the vertical axis,
// object 0 in front (along the world forward axis, Radius away).
#include "engine/animation/Ease.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Brasswick::UI {

class RotatingCarousel : public Engine::ComponentImpl<RotatingCarousel> {
public:
    float Radius = 10;
    // World rotation of every placed object, in degrees.
    Engine::Vector3 DefaultObjectRotation;
    Engine::Ref<Engine::Transform> ObjectParent;
    float RotationDuration = 0.35f;
    Engine::Ease EaseType = Engine::Ease::InOutSine;

    void Populate(const std::vector<Engine::GameObject*>& objects);
    // Turns the ring so that object `index` is in front, at once or over
    // RotationDuration; a turn in progress is cancelled and the new one starts where
    // the ring is.
    void SelectObject(int index, bool immediate);

    ENGINE_JSON_BASE(RotatingCarousel, Radius, ObjectParent, RotationDuration, EaseType)

private:
    std::vector<Engine::Ref<Engine::GameObject>> _objects;
};

} // namespace Brasswick::UI
