/*
 * Keeps the path in one flat vector in which an index divisible by three is an anchor and the
 * points beside it are its controls. Adding, splitting and deleting change the vector three points
 * at a time, and closing or opening by two, so this index arithmetic keeps holding. With automatic
 * controls on, adding, splitting and moving pass to the AutoSet methods, which work the controls
 * out from the anchors. Resampling reads each segment through GetPointsInSegment and evaluates it
 * with Bezier, leaving the path unchanged.
 */
#include "gameplay/SplinePath.h"

#include <cmath>

namespace Brasswick::Core::Utility {

using Engine::Vector3;

Vector3 Bezier::EvaluateQuadratic(const Vector3& a, const Vector3& b, const Vector3& c, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Vector3::LerpUnclamped(Vector3::LerpUnclamped(a, b, t), Vector3::LerpUnclamped(b, c, t), t);
}

Vector3 Bezier::EvaluateCubic(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    // The outer lerp does not clamp, so t is limited here as well as in the quadratics.
    // CalculateEvenlySpacedPoints relies on this when its last step runs past 1.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Vector3::LerpUnclamped(EvaluateQuadratic(a, b, c, t), EvaluateQuadratic(b, c, d, t), t);
}

SplinePath::SplinePath(const Vector3& centre) {
    _points = {centre + Vector3(-1, 0, 0), centre + Vector3(-0.5f, 0, 0.5f), centre + Vector3(0.5f, 0, -0.5f),
               centre + Vector3(1, 0, 0)};
}

int SplinePath::LoopIndex(int i) const {
    const int n = NumPoints();
    // The remainder of a negative number is negative in C++, hence the second modulo: with 6
    // points, -1 gives -1, then 5, the last point.
    return n == 0 ? 0 : ((i % n) + n) % n;
}

void SplinePath::SetIsClosed(bool closed) {
    if (closed == _isClosed) return;
    _isClosed = closed;
    if (closed) {
        const int last = NumPoints() - 1;
        // Each new control mirrors the existing one through its anchor, so the closing segment
        // leaves and enters without a kink. The outgoing one must be pushed first, since the order
        // is anchor, control, control, back to point 0.
        const Vector3 outgoing = _points[static_cast<size_t>(last)] * 2 - _points[static_cast<size_t>(last - 1)];
        const Vector3 incoming = _points[0] * 2 - _points[1];
        _points.push_back(outgoing);
        _points.push_back(incoming);
        if (_autoSetControlPoints) {
            AutoSetAnchorControlPoints(0);
            // The two controls are already in, so the last anchor lies three from the end: a
            // one-segment path now has 6 points and its last anchor is 3.
            AutoSetAnchorControlPoints(NumPoints() - 3);
        }
    } else {
        // Drops the two closing controls, which leaves an anchor as the last point again.
        _points.resize(_points.size() - 2);
        if (_autoSetControlPoints) AutoSetStartAndEndControls();
    }
}

void SplinePath::SetAutoSetControlPoints(bool autoSet) {
    if (autoSet == _autoSetControlPoints) return;
    _autoSetControlPoints = autoSet;
    // Turning the mode on overwrites controls placed by hand; turning it off leaves the points
    // where they are.
    if (autoSet) AutoSetAllControlPoints();
}

void SplinePath::AddSegment(const Vector3& anchorPos) {
    const size_t n = _points.size();
    // The control before the last anchor is reflected through it, so the path runs straight on
    // through the old end. The second new control goes halfway between that reflection and the new
    // anchor.
    const Vector3 mirrored = _points[n - 1] * 2 - _points[n - 2];
    _points.push_back(mirrored);
    _points.push_back((mirrored + anchorPos) * 0.5f);
    _points.push_back(anchorPos);
    if (_autoSetControlPoints) AutoSetAllAffectedControlPoints(NumPoints() - 1);
}

bool SplinePath::SplitSegment(const Vector3& anchorPos, int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= NumSegments()) return false;
    // Inserting between the segment's two controls leaves each with its old anchor. For segment 0
    // the new anchor lands at index 3, and the zero placeholders at 2 and 4 are overwritten by the
    // calls below.
    const auto at = _points.begin() + (3 * segmentIndex + 2);
    _points.insert(at, {Vector3::zero(), anchorPos, Vector3::zero()});
    if (_autoSetControlPoints)
        AutoSetAllAffectedControlPoints(3 * segmentIndex + 3);
    else
        AutoSetAnchorControlPoints(3 * segmentIndex + 3);
    return true;
}

bool SplinePath::DeleteSegment(int anchorIndex) {
    // An open path keeps at least one segment and a closed one at least two.
    if (NumSegments() <= 2 && (_isClosed || NumSegments() <= 1)) return false;
    if (!Within(anchorIndex) || anchorIndex % 3 != 0) return false;
    if (anchorIndex == 0) {
        // The last point is the control leading into anchor 0. Anchor 3 is about to become the
        // first, so its own incoming control, point 2, has to move there before the erase.
        if (_isClosed) _points.back() = _points[2];
        _points.erase(_points.begin(), _points.begin() + 3);
    } else if (anchorIndex == NumPoints() - 1 && !_isClosed) {
        _points.erase(_points.begin() + (anchorIndex - 2), _points.begin() + (anchorIndex + 1));
    } else {
        // Removes the anchor with the control on each side; the outer controls of the two
        // neighbouring segments then form one segment.
        _points.erase(_points.begin() + (anchorIndex - 1), _points.begin() + (anchorIndex + 2));
    }
    return true;
}

bool SplinePath::MovePoint(int i, const Vector3& pos) {
    if (!Within(i)) return false;
    const bool isAnchor = i % 3 == 0;
    if (!isAnchor && _autoSetControlPoints) return false;
    const Vector3 delta = pos - _points[static_cast<size_t>(i)];
    _points[static_cast<size_t>(i)] = pos;
    if (_autoSetControlPoints) {
        AutoSetAllAffectedControlPoints(i);
        return true;
    }
    if (isAnchor) {
        // Both controls shift by the same amount as their anchor, which keeps the shape of the
        // curve around it. At the ends of an open path the missing side is skipped.
        if (i + 1 < NumPoints() || _isClosed) _points[static_cast<size_t>(LoopIndex(i + 1))] += delta;
        if (i - 1 >= 0 || _isClosed) _points[static_cast<size_t>(LoopIndex(i - 1))] += delta;
        return true;
    }
    const bool nextIsAnchor = (i + 1) % 3 == 0;
    // Moving control 2 finds anchor 3 and opposite control 4; moving control 4 finds anchor 3 and
    // opposite control 2.
    const int anchor = nextIsAnchor ? i + 1 : i - 1;
    const int opposite = nextIsAnchor ? i + 2 : i - 2;
    if ((opposite >= 0 && opposite < NumPoints()) || _isClosed) {
        const Vector3 a = _points[static_cast<size_t>(LoopIndex(anchor))];
        Vector3& control = _points[static_cast<size_t>(LoopIndex(opposite))];
        // The opposite control keeps its own distance from the anchor and only turns to stay in
        // line with the moved one. The distance must be read before the control is overwritten.
        const float distance = (a - control).magnitude();
        const Vector3 dir = (a - pos).normalized();
        control = a + dir * distance;
    }
    return true;
}

std::array<Vector3, 4> SplinePath::GetPointsInSegment(int i) const {
    // Only the end anchor wraps: segment 1 of a closed 6-point path uses points 3, 4, 5 and 0. An
    // index outside the path makes at() throw.
    return {_points.at(static_cast<size_t>(3 * i)), _points.at(static_cast<size_t>(3 * i + 1)),
            _points.at(static_cast<size_t>(3 * i + 2)), _points.at(static_cast<size_t>(LoopIndex(3 * i + 3)))};
}

std::vector<Vector3> SplinePath::CalculateEvenlySpacedPoints(float spacing, float resolution) const {
    std::vector<Vector3> result;
    if (_points.empty()) return result;
    result.push_back(_points[0]);
    // Written as negated comparisons so that NaN is refused too.
    if (!(spacing > 0) || !(resolution > 0)) return result;
    Vector3 previous = _points[0];
    float travelled = 0;
    for (int s = 0; s < NumSegments(); ++s) {
        const auto p = GetPointsInSegment(s);
        const float controlNet = (p[0] - p[1]).magnitude() + (p[1] - p[2]).magnitude() + (p[2] - p[3]).magnitude();
        // A rough length: the chord plus half the control polygon. A newly built path gives about
        // 2 + 2.83 / 2 = 3.41, so 35 divisions at resolution 1. The minimum of 1 keeps the step
        // finite when all four points coincide.
        const float estimate = (p[0] - p[3]).magnitude() + controlNet / 2;
        const int divisions = std::max(1, static_cast<int>(std::ceil(estimate * resolution * 10)));
        const float step = 1.0f / static_cast<float>(divisions);
        float t = 0;
        while (t <= 1) {
            t += step;
            const Vector3 q = Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], t);
            travelled += (previous - q).magnitude();
            // One step may cover several spacings. With 1.3 travelled and a spacing of 0.5, points
            // are placed 0.8 and then 0.3 behind q, and the remaining 0.3 carries on into the next
            // step or segment.
            while (travelled >= spacing) {
                const float overshoot = travelled - spacing;
                const Vector3 point = q + (previous - q).normalized() * overshoot;
                result.push_back(point);
                travelled = overshoot;
                previous = point;
            }
            previous = q;
        }
    }
    return result;
}

int SplinePath::GetClosestAnchorIndex(const Vector3& position) const {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < NumPoints(); i += 3) {
        const float d = (_points[static_cast<size_t>(i)] - position).magnitude();
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void SplinePath::AutoSetAllAffectedControlPoints(int updatedAnchorIndex) {
    // A control depends on the anchors either side of its own, so the neighbours of the changed
    // anchor are recomputed as well.
    for (int i = updatedAnchorIndex - 3; i <= updatedAnchorIndex + 3; i += 3)
        if (Within(i) || _isClosed) AutoSetAnchorControlPoints(LoopIndex(i));
    // Has to come last, because the end controls are placed from the inner controls just set.
    AutoSetStartAndEndControls();
}

void SplinePath::AutoSetAllControlPoints() {
    for (int i = 0; i < NumPoints(); i += 3) AutoSetAnchorControlPoints(i);
    AutoSetStartAndEndControls();
}

void SplinePath::AutoSetStartAndEndControls() {
    if (_isClosed || NumPoints() < 4) return;
    const size_t n = _points.size();
    // An end anchor has a neighbour on one side only, so its control goes midway between it and
    // the segment's other control.
    _points[1] = (_points[0] + _points[2]) * 0.5f;
    _points[n - 2] = (_points[n - 1] + _points[n - 3]) * 0.5f;
}

void SplinePath::AutoSetAnchorControlPoints(int anchorIndex) {
    const Vector3 anchor = _points[static_cast<size_t>(LoopIndex(anchorIndex))];
    Vector3 dir = Vector3::zero();
    float distances[2] = {0, 0};
    if (anchorIndex - 3 >= 0 || _isClosed) {
        const Vector3 offset = _points[static_cast<size_t>(LoopIndex(anchorIndex - 3))] - anchor;
        dir += offset.normalized();
        distances[0] = offset.magnitude();
    }
    if (anchorIndex + 3 < NumPoints() || _isClosed) {
        const Vector3 offset = _points[static_cast<size_t>(LoopIndex(anchorIndex + 3))] - anchor;
        // Subtracting the direction to the next anchor gives a line through this anchor that
        // balances both neighbours. The second distance is negative so that its control falls on
        // the far side.
        dir -= offset.normalized();
        distances[1] = -offset.magnitude();
    }
    dir = dir.normalized();
    for (int k = 0; k < 2; ++k) {
        const int control = anchorIndex + k * 2 - 1;
        // Each control sits half the distance to its neighbour away. For an anchor at x = 0 with
        // neighbours at -2 and 4, dir is -1 and the controls land at -1 and 2.
        if (Within(control) || _isClosed)
            _points[static_cast<size_t>(LoopIndex(control))] = anchor + dir * distances[k] * 0.5f;
    }
}

} // namespace Brasswick::Core::Utility
