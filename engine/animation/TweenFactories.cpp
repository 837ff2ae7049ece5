// The tween factories: value tweens, virtual tweens and the transform shortcuts.
#include "engine/animation/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {

// The getter is only stored here. ValueTween::Startup calls it when the playhead first leaves the
// delay, so the tween starts from the value at that moment, not at this call; From() reads it
// earlier. An empty getter gives a default-constructed start.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // The empty check sits inside the wrapper because the wrapper itself is never empty, so the
    // check of _setter in ValueTween::Render cannot catch an empty `setter`.
    return MakeValue<float>(std::move(getter), [setter](const float& v) { if (setter) setter(v); }, endValue, duration);
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                float duration) {
    return MakeValue<Vector2>(std::move(getter), [setter](const Vector2& v) { if (setter) setter(v); }, endValue,
                              duration);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                float duration) {
    return MakeValue<Vector3>(std::move(getter), [setter](const Vector3& v) { if (setter) setter(v); }, endValue,
                              duration);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return MakeValue<Color>(std::move(getter), [setter](const Color& v) { if (setter) setter(v); }, endValue,
                            duration);
}

// The constant getter fixes the start at `from` whenever the tween starts. With SetRelative, `to`
// becomes an offset: from 2 and to 5 ends at 7.
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return MakeValue<float>([from]() { return from; }, [onValue](const float& v) { if (onValue) onValue(v); }, to,
                            duration);
}

// There is no start value to capture, so Startup stays the empty base version. `apply` gets
// progress eased by OutQuad unless another ease is set.
Tween Tween::Custom(float duration, std::function<void(float)> apply) {
    auto core = std::make_shared<TweenDetail::CustomTween>();
    core->_apply = std::move(apply);
    core->_duration = duration;
    TweenDetail::Launch(core);
    return Tween(core);
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // The whole wait is the delay: the loop after it has zero length and shows nothing, so
    // completion is all that is left to happen. A plain Kill before then drops the callback.
    return Custom(0, nullptr).SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
}

namespace {

template <class Get, class Set>
Tween TransformTween(Transform* transform, Get get, Set set, const Vector3& endValue, float duration,
                     const char* what) {
    // A null transform is only logged. The tween is still made, with a getter that gives a zero
    // vector and a setter that does nothing, so the caller can go on chaining.
    if (transform == nullptr) Log::Warning(std::string("Tween.") + what + ": no transform; the tween does nothing");
    Ref<Transform> ref(transform);
    // Both lambdas test the Ref on every call, since the transform can be destroyed while the
    // tween still holds them.
    return Tween::To([ref, get]() -> Vector3 { return ref ? get(*ref.Get()) : Vector3{}; },
                     [ref, set](Vector3 v) { if (Transform* t = ref.Get()) set(*t, v); }, endValue, duration)
        .SetTarget(transform);
}

} // namespace

Tween Tween::Move(Transform* transform, const Vector3& endValue, float duration) {
    return TransformTween(
        transform, [](Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); },
        endValue, duration, "Move");
}

Tween Tween::MoveX(Transform* transform, float endValue, float duration) {
    Ref<Transform> ref(transform);
    return To([ref]() { return ref ? ref->position().x : 0.0f; },
              [ref](float x) {
                  if (Transform* t = ref.Get()) {
                      // The position is read afresh on each call and only x is replaced, so a
                      // MoveY or other code can drive the other axes at the same time. Move writes
                      // all three.
                      Vector3 p = t->position();
                      p.x = x;
                      t->SetPosition(p);
                  }
              },
              endValue, duration)
        .SetTarget(transform);
}

Tween Tween::MoveY(Transform* transform, float endValue, float duration) {
    Ref<Transform> ref(transform);
    return To([ref]() { return ref ? ref->position().y : 0.0f; },
              [ref](float y) {
                  if (Transform* t = ref.Get()) {
                      Vector3 p = t->position();
                      p.y = y;
                      t->SetPosition(p);
                  }
              },
              endValue, duration)
        .SetTarget(transform);
}

Tween Tween::LocalMove(Transform* transform, const Vector3& endValue, float duration) {
    return TransformTween(
        transform, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, endValue, duration, "LocalMove");
}

Tween Tween::Scale(Transform* transform, const Vector3& endValue, float duration) {
    return TransformTween(
        transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); },
        endValue, duration, "Scale");
}

Tween Tween::Scale(Transform* transform, float endValue, float duration) {
    // Each axis runs from its own start: (1, 2, 1) scaled to 2 changes x and z while y stays put.
    return Scale(transform, Vector3{endValue, endValue, endValue}, duration);
}

// Angles are not wrapped to the shortest way: from 350 to 10 turns back through 180 instead of 20
// degrees forward.
Tween Tween::Rotate(Transform* transform, const Vector3& endDegrees, float duration) {
    return TransformTween(
        transform, [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }, endDegrees, duration, "Rotate");
}

Tween Tween::PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato) {
    Ref<Transform> ref(transform);
    // The resting scale is taken at this call, not when the tween starts, so a scale set during a
    // delay is overwritten by the first step.
    auto base = std::make_shared<Vector3>(transform ? transform->localScale() : Vector3::one());
    // `vibrato` counts half swings, alternating outward and inward: 10 gives 5 full cycles. Values
    // below 1 count as 1, a single outward swing.
    const float cycles = static_cast<float>(std::max(1, vibrato)) / 2.0f;
    // Linear replaces the default OutQuad so that the swings are evenly spaced in time.
    return Custom(duration,
                  [ref, base, punch, cycles](float t) {
                      if (Transform* tr = ref.Get()) {
                          // A decaying oscillation that is exactly zero at both ends.
                          const float wave = std::sin(t * cycles * 2 * Mathf::PI) * (1 - t);
                          // Each step is computed from the resting scale, not the current one, so
                          // offsets never add up. With vibrato 10, t = 0.05 gives base + 0.95 *
                          // punch and t = 0.15 gives base - 0.85 * punch.
                          tr->SetLocalScale(*base + punch * wave);
                      }
                  })
        .SetEase(Ease::Linear)
        .SetTarget(transform);
}

} // namespace Engine
