/*
 * Moves an object along a chain of parabolas, each through three points, with neighbouring arcs
 * sharing an end point. Launch builds a ParabolaFly from the points, FollowParabola measures it
 * and starts the clock, and Update turns the elapsed time into an arc, a time within it and a
 * position. Parabola3D works out each arc as a flat Parabola2D and carries its height back into
 * space. RefreshTransforms has to run before positions are read, as it sets the curves and
 * durations.
 */
#include "gameplay/ParabolaController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Brasswick::Core::Physics {

using Engine::Vector2;
using Engine::Vector3;

Parabola2D::Parabola2D(float a_, float b_, float c_, float length) : a(a_), b(b_), c(c_), Length(length) {
    RefreshVertex();
}

// Solves y = ax² + bx + c for three points: (0,0), (1,1), (2,0) give a = -1, b = 2, c = 0. Two
// equal x values make den 0, so the points are then moved apart by unequal small steps and den is
// worked out again.
Parabola2D::Parabola2D(Vector2 A, Vector2 B, Vector2 C) {
    float den = (A.x - B.x) * (A.x - C.x) * (C.x - B.x);
    if (den == 0) {
        A.x += 0.00001f;
        B.x += 0.00002f;
        C.x += 0.00003f;
        den = (A.x - B.x) * (A.x - C.x) * (C.x - B.x);
    }
    a = ((A.y - B.y) * C.x + (C.y - A.y) * B.x + (B.y - C.y) * A.x) / den;
    b = -((A.y - B.y) * C.x * C.x + (C.y - A.y) * B.x * B.x + (B.y - C.y) * A.x * A.x) / den;
    c = ((B.x - C.x) * A.y * C.x * B.x + A.x * A.x * (C.y * B.x - B.y * C.x) + A.x * (B.y * C.x * C.x - C.y * B.x * B.x)) /
        den;
    // The straight distance between the end points, not the length along the curve.
    Length = Vector2::Distance(A, C);
    RefreshVertex();
}

void Parabola2D::RefreshVertex() {
    // A curve this flat is treated as a line, which has no vertex; dividing by 2a would blow up,
    // so E takes the value at x = 0.
    if (std::fabs(a) < 0.0001f) {
        E = {0, c};
    } else {
        E.x = -b / (2 * a);
        E.y = f(E.x);
    }
}

void Parabola3D::Set(const Vector3& a, const Vector3& b, const Vector3& c) {
    A = a;
    B = b;
    C = c;
    const Vector2 ab(A.x - B.x, A.y - B.y), bc(B.x - C.x, B.y - C.y);
    _tooClose = ab.magnitude() < 0.001f && bc.magnitude() < 0.001f;
    // The two straight legs added together stand in for the arc's length; durations and positions
    // are both based on this figure.
    Length = (A - B).magnitude() + (B - C).magnitude();
    if (_tooClose) {
        const Vector3 m = (A + C) * 0.5f;
        const float d1 = (m - B).magnitude();
        const float d2 = (A - C).magnitude();
        const float s1 = B.y >= A.y ? 1.0f : -1.0f;
        const float s2 = A.y <= C.y ? 1.0f : -1.0f;
        _parabola2D = Parabola2D(Vector2(0, 0), Vector2(1, s1 * d1), Vector2(2, s2 * d2));
        _h = Vector3::up();
        return;
    }
    // p is the foot of B on the line from A to C. In the flat curve x is the distance along that
    // line and y the height above it: A (0,0,0), B (1,1,0), C (2,0,0) give p (1,0,0) and the flat
    // points (0,0), (1,1), (2,0).
    const Vector3 p = ParabolaController::ClosestPointInLine(A, (C - A).normalized(), B);
    _parabola2D = Parabola2D(Vector2(0, 0), Vector2((A - p).magnitude(), (B - p).magnitude()),
                             Vector2((A - C).magnitude(), 0));
    const float m = (p - B).magnitude();
    // With B on the line there is no direction to bulge in, and dividing by m would divide by
    // almost zero.
    if (std::fabs(m) < 0.0001f || std::fabs(_parabola2D.E.y) < 0.0001f)
        _h = Vector3::zero();
    else
        _h = (B - p) / m * _parabola2D.E.y;
}

Vector3 Parabola3D::GetPositionAtLength(float length) const {
    // The share of the arc covered; an arc without length or a length that is not finite gives its
    // start. In the example above, half the length gives t = 0.5, x = 1 and height 1, which is B.
    const float t = Length > 0 && std::isfinite(length) ? length / Length : 0.0f;
    const float x = t * (_tooClose ? 2.0f : (C - A).magnitude());
    float y2 = _parabola2D.f(x);
    if (!std::isfinite(y2)) y2 = 0;
    const Vector3 n = _h.normalized();
    Vector3 result;
    result.y = (1 - t) * A.y + t * C.y + n.y * y2;
    if (_tooClose) {
        result.x = A.x;
        result.z = A.z;
    } else {
        result.x = (1 - t) * A.x + t * C.x + n.x * y2;
        result.z = (1 - t) * A.z + t * C.z + n.z * y2;
    }
    return result;
}

ParabolaFly::ParabolaFly(std::vector<Engine::Ref<Engine::Transform>> points, Engine::AnimationCurve speedCurve)
    : _points(std::move(points)), _speedCurve(std::move(speedCurve)) {
    // Five points make two arcs, 0-1-2 and 2-3-4. An even count, or a single point, leaves no
    // arcs.
    const size_t n = _points.size();
    if (n % 2 == 1) {
        _parabolas.resize((n - 1) / 2);
        _partDuration.resize((n - 1) / 2);
    }
}

void ParabolaFly::RefreshTransforms(float speed) {
    // Written as a negated test so that NaN is caught along with zero and negative speeds.
    if (!(speed > 0)) speed = 1;
    _completeDuration = 0;
    for (size_t j = 0; j < _parabolas.size(); ++j) {
        Engine::Transform* a = _points[2 * j].Get();
        Engine::Transform* b = _points[2 * j + 1].Get();
        Engine::Transform* c = _points[2 * j + 2].Get();
        // An arc whose middle or end point is gone keeps its earlier shape; without its first
        // point it starts at the middle one.
        if (b != nullptr && c != nullptr)
            _parabolas[j].Set(a != nullptr ? a->position() : b->position(), b->position(), c->position());
        _partDuration[j] = _parabolas[j].Length / speed;
        _completeDuration += _partDuration[j];
    }
}

// With durations 2 and 3, time 2 is still the end of arc 0, 3.5 is arc 1 with 1.5 left over, and 9
// stays in arc 1 with 7. With no arcs it still answers 0, so callers must check for that before
// using the index.
std::pair<int, float> ParabolaFly::GetParabolaIndexAtTime(float time) const {
    size_t j = 0;
    float remaining = time;
    while (j + 1 < _parabolas.size() && _partDuration[j] < remaining) {
        remaining -= _partDuration[j];
        ++j;
    }
    return {static_cast<int>(j), remaining};
}

Vector3 ParabolaFly::GetPositionAtTime(float time) const {
    if (_parabolas.empty()) return Vector3::zero();
    const auto [j, t] = GetParabolaIndexAtTime(time);
    const Parabola3D& segment = _parabolas[static_cast<size_t>(j)];
    const float duration = _partDuration[static_cast<size_t>(j)];
    // A segment of no duration has no length either: it stands at its start.
    const float s = duration > 0 ? _speedCurve.Evaluate(t / duration) : 0.0f;
    // The speed curve turns the share of time into a share of length for each arc separately; the
    // default straight line keeps an even pace.
    return segment.GetPositionAtLength(s * segment.Length);
}

ParabolaController::ParabolaController() : SpeedCurve(Engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

void ParabolaController::Launch() {
    // Refused before the old flight is replaced, so a flight under way goes on.
    if (Points.empty() || Points.size() % 2 == 0) {
        Engine::Log::Error("Attempt to launch object without an odd number of points");
        return;
    }
    // The flight holds its own list and curve, so later changes to Points or SpeedCurve take
    // effect at the next Launch.
    _parabolaFly = std::make_shared<ParabolaFly>(Points, SpeedCurve);
    FollowParabola();
}

void ParabolaController::FollowParabola() {
    if (!_parabolaFly) return;
    _parabolaFly->RefreshTransforms(Speed);
    _animationTime = 0;
    if (Engine::Transform* first = _parabolaFly->Points().front().Get()) transform()->SetPosition(first->position());
    Animation = true;
}

void ParabolaController::RefreshTransforms(float speed) {
    if (_parabolaFly) _parabolaFly->RefreshTransforms(speed);
}

Vector3 ParabolaController::GetPositionAtTime(float time) const {
    return _parabolaFly ? _parabolaFly->GetPositionAtTime(time) : transform()->position();
}

float ParabolaController::GetDuration() const { return _parabolaFly ? _parabolaFly->GetDuration() : 0.0f; }

// direction must have length 1. The line has no ends: origin (0,0,0), direction (1,0,0) and point
// (3,4,0) give (3,0,0).
Vector3 ParabolaController::ClosestPointInLine(const Vector3& origin, const Vector3& direction, const Vector3& point) {
    return origin + direction * Vector3::Dot(direction, point - origin);
}

// Needs a direction of length 1 too, or the distance comes out scaled; the same example gives 4.
float ParabolaController::DistanceToLine(const Vector3& origin, const Vector3& direction, const Vector3& point) {
    return Vector3::Cross(direction, point - origin).magnitude();
}

void ParabolaController::Update() {
    _nextParabola = false;
    if (!_parabolaFly || !Animation) return;
    const float duration = _parabolaFly->GetDuration();
    if (_animationTime < duration) {
        const int before = _parabolaFly->GetParabolaIndexAtTime(_animationTime).first;
        _animationTime += Engine::Time::deltaTime();
        const int after = _parabolaFly->GetParabolaIndexAtTime(_animationTime).first;
        transform()->SetPosition(_parabolaFly->GetPositionAtTime(_animationTime));
        // True just for the frame in which the arc changed, since each Update clears it first.
        _nextParabola = before != after;
        if (duration > 0 && OnPctComplete && _animationTime / duration > PctCompleteNotification) {
            // Taken out and cleared before the call, so it fires once and may set a new callback
            // from inside.
            Callback once = std::move(OnPctComplete);
            OnPctComplete = nullptr;
            once(*this);
        }
    } else {
        _animationTime = std::numeric_limits<float>::max();
        // Cleared before OnComplete runs, so a callback that launches again keeps its new flight
        // running.
        Animation = false;
        if (OnComplete) {
            // Called through a copy, so the callback may replace OnComplete while it runs; unlike
            // OnPctComplete it stays set for the next flight.
            Callback done = OnComplete;
            done(*this);
        }
    }
}

ENGINE_COMPONENT(ParabolaController);

} // namespace Brasswick::Core::Physics
