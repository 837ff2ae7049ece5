/*
 * Lays objects out on a ring and turns the ring's parent to bring one to the front. Populate fills
 * _objects, whose size fixes the angle between neighbours; SelectObject uses that same size, so it
 * does nothing until Populate has been given objects.
 */
#include "ui/widgets/RotatingCarousel.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"

namespace Brasswick::UI {

void RotatingCarousel::Populate(const std::vector<Engine::GameObject*>& objects) {
    _objects.clear();
    for (Engine::GameObject* object : objects) _objects.emplace_back(object);
    Engine::Transform* parent = ObjectParent.Get();
    if (parent == nullptr || objects.empty()) return;
    const float step = 360.0f / static_cast<float>(objects.size());
    // Each object is placed at the same world point while the parent turns beneath it. With four
    // objects the step is 90 degrees: object 1 is attached with the parent at 90, rests at -90
    // after the final reset, and comes to the front when SelectObject turns the parent to 90.
    parent->SetRotation(Engine::Quaternion::identity());
    float angle = 0;
    for (Engine::GameObject* object : objects) {
        if (object == nullptr) continue;
        object->transform()->SetParent(parent, false);
        object->transform()->SetPosition(parent->position() + Engine::Vector3::forward() * Radius);
        object->transform()->SetRotation(Engine::Quaternion::Euler(DefaultObjectRotation));
        angle += step;
        parent->SetRotation(Engine::Quaternion::AngleAxis(angle, Engine::Vector3::up()));
    }
    parent->SetRotation(Engine::Quaternion::identity());
}

void RotatingCarousel::SelectObject(int index, bool immediate) {
    Engine::Transform* parent = ObjectParent.Get();
    if (parent == nullptr || _objects.empty() || index > parent->childCount()) return;
    const Engine::Quaternion start = parent->rotation();
    const Engine::Quaternion target = Engine::Quaternion::AngleAxis(
        360.0f / static_cast<float>(_objects.size()) * static_cast<float>(index), Engine::Vector3::up());
    // Otherwise an earlier turn would keep writing the rotation against the new one.
    Engine::Tween::KillAll(parent->gameObject());
    if (immediate) {
        parent->SetRotation(target);
        return;
    }
    // The tween holds a Ref and looks it up at each update, so a ring destroyed during the turn is
    // skipped.
    Engine::Ref<Engine::Transform> ring(parent);
    Engine::Tween::Float(0, 1, RotationDuration,
                         [ring, start, target](float t) {
                             if (Engine::Transform* r = ring.Get()) r->SetRotation(Engine::Quaternion::Lerp(start, target, t));
                         })
        .SetEase(EaseType)
        .SetTarget(parent->gameObject());
}

ENGINE_COMPONENT(RotatingCarousel);

} // namespace Brasswick::UI
