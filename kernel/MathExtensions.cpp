/*
 * Stateless helpers in three layers: tolerant comparisons, range mapping, and line and plane
 * geometry. RangeChange builds on Weight, and the segment projection chains the line projection
 * with the side test, so a change to a lower helper reaches those above it.
 */
#include "kernel/MathExtensions.h"

#include <cmath>

namespace Brasswick::Core {

using Engine::Vector3;

// The tolerance test is strict: with an epsilon of 0 even equal values answer false.
bool MathExtensions::GreaterThanEqual(double me, double value, float epsilon) {
    return me > value || std::fabs(static_cast<float>(me - value)) < epsilon;
}

bool MathExtensions::GreaterThanEqual(float me, float value, float epsilon) {
    return me > value || std::fabs(me - value) < epsilon;
}

bool MathExtensions::LessThanEqual(float me, float value, float epsilon) {
    return me < value || std::fabs(me - value) < epsilon;
}

bool MathExtensions::CompareEqual(double me, double value, float epsilon) {
    return std::fabs(static_cast<float>(me - value)) < epsilon;
}

bool MathExtensions::CompareEqual(float me, float value, float epsilon) {
    return std::fabs(me - value) < epsilon;
}

bool MathExtensions::IsZero(float me, float epsilon) {
    return std::fabs(me) < epsilon;
}

bool MathExtensions::IsZero(double me, double epsilon) {
    return std::fabs(me) < epsilon;
}

bool MathExtensions::IsZero(const Vector3& me, float epsilon) {
    return IsZero(me.x, epsilon) && IsZero(me.y, epsilon) && IsZero(me.z, epsilon);
}

// The range may run backwards: 2.5 from 10 to 0 gives -7.5 / -10 = 0.75. The near-equal check
// comes first to keep the division from a zero or tiny span.
float MathExtensions::Weight(float aValue, float aFrom, float aTo) {
    if (std::fabs(aTo - aFrom) <= Engine::Mathf::Epsilon)
        return 0.0f;
    return Engine::Mathf::Clamp01((aValue - aFrom) / (aTo - aFrom));
}

// The weight is clamped, so results never extrapolate: from [0, 10] to [100, 200], 5 gives 150 and
// 20 gives 200. An empty source range gives aTo1.
float MathExtensions::RangeChange(float aValue, float aFrom1, float aFrom2, float aTo1, float aTo2) {
    return aTo1 + (aTo2 - aTo1) * Weight(aValue, aFrom1, aFrom2);
}

Vector3 MathExtensions::SetVectorLength(const Vector3& vector, float size) {
    return vector.normalized() * size;
}

float MathExtensions::SignedDistancePlanePoint(const Vector3& planeNormal, const Vector3& planePoint,
                                               const Vector3& point) {
    return Vector3::Dot(planeNormal, point - planePoint);
}

Vector3 MathExtensions::ProjectPointOnPlane(const Vector3& planeNormal, const Vector3& planePoint,
                                            const Vector3& point) {
    // With a unit normal (0, 1, 0) through the origin, (2, 3, 4) has distance 3 and lands on (2,
    // 0, 4).
    const float distance = SignedDistancePlanePoint(planeNormal, planePoint, point);
    return point - planeNormal.normalized() * distance;
}

Vector3 MathExtensions::ProjectPointOnLine(const Vector3& linePoint, const Vector3& lineVec, const Vector3& point) {
    const float lengthSquared = lineVec.sqrMagnitude();
    if (lengthSquared == 0.0f)
        return linePoint;
    const float dot = Vector3::Dot(point - linePoint, lineVec);
    // Dividing by the squared length lets lineVec have any non-zero length: from the origin along
    // (2, 0, 0), point (6, 1, 0) gives 12 / 4 = 3, hence (6, 0, 0).
    return linePoint + lineVec * (dot / lengthSquared);
}

// Expects a point already on the line, because it compares full distances from linePoint1. For a
// segment from x = 0 to x = 4, x = 3 gives 0, x = 5 gives 2 and x = -1 gives 1.
int MathExtensions::PointOnWhichSideOfLineSegment(const Vector3& linePoint1, const Vector3& linePoint2,
                                                  const Vector3& point) {
    const Vector3 lineVec = linePoint2 - linePoint1;
    const Vector3 pointVec = point - linePoint1;
    if (Vector3::Dot(pointVec, lineVec) > 0.0f)
        return pointVec.magnitude() <= lineVec.magnitude() ? 0 : 2;
    return 1;
}

Vector3 MathExtensions::ProjectPointOnLineSegment(const Vector3& linePoint1, const Vector3& linePoint2,
                                                  const Vector3& point) {
    const Vector3 vector = linePoint2 - linePoint1;
    // Projecting first meets the side test's need for a point on the line; the switch then swaps
    // an overshoot for the nearer end.
    const Vector3 projected = ProjectPointOnLine(linePoint1, vector.normalized(), point);
    switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, projected)) {
    case 0:
        return projected;
    case 1:
        return linePoint1;
    default:
        return linePoint2;
    }
}

bool MathExtensions::LineLineIntersection(Vector3& intersection, const Vector3& linePoint1, const Vector3& lineVec1,
                                          const Vector3& linePoint2, const Vector3& lineVec2) {
    const Vector3 lineVec3 = linePoint2 - linePoint1;
    const Vector3 crossVec1and2 = Vector3::Cross(lineVec1, lineVec2);
    const Vector3 crossVec3and2 = Vector3::Cross(lineVec3, lineVec2);
    const float planarFactor = Vector3::Dot(lineVec3, crossVec1and2);
    const float crossSquared = crossVec1and2.sqrMagnitude();
    // The first test rejects skew lines, the second parallel ones, and the second also keeps the
    // division below from a near-zero divisor. Both values grow with the direction vectors'
    // lengths, so scaling those shifts the cut-off.
    if (std::fabs(planarFactor) < 0.0001f && crossSquared >= 0.0001f) {
        // s counts lengths of lineVec1 and may be negative. From the origin along (1, 0, 0),
        // against (2, -1, 0) along (0, 1, 0), s = 2 / 1 and the lines meet at (2, 0, 0).
        const float s = Vector3::Dot(crossVec3and2, crossVec1and2) / crossSquared;
        intersection = linePoint1 + lineVec1 * s;
        return true;
    }
    intersection = Vector3::zero();
    return false;
}

} // namespace Brasswick::Core
