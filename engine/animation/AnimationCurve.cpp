/*
 * Evaluates a curve through keyframes with cubic Hermite interpolation. The constructor, AddKey()
 * and MoveKey() keep the keys finite, sorted and unique in time, and the binary search in
 * Evaluate() relies on that order. Times outside the keys are first brought into range by Wrap().
 */
#include "engine/animation/AnimationCurve.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
    // Has to come before the sort: a NaN time would break the strict ordering that sorting
    // requires.
    std::erase_if(_keys, [](const Keyframe& k) { return !std::isfinite(k._time) || !std::isfinite(k._value); });
    // The stable sort keeps equal times in their given order, so unique() retains the first: (1,
    // 5) followed by (1, 9) leaves (1, 5).
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a._time < b._time; });
    _keys.erase(std::unique(_keys.begin(), _keys.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a._time == b._time; }),
                _keys.end());
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so the curve becomes a single key with the
    // start value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

// Needs at least one key. With keys from 1 to 3, time 4.5 becomes 2.5 in Loop mode and 1.5 in
// PingPong mode; other modes hold the nearer end.
float AnimationCurve::Wrap(float time) const {
    const float start = _keys.front()._time, end = _keys.back()._time, span = end - start;
    if (span <= 0) return start;
    if (time < start) {
        if (_preWrapMode == CurveWrapMode::Loop) return start + Mathf::Repeat(time - start, span);
        if (_preWrapMode == CurveWrapMode::PingPong) return start + Mathf::PingPong(time - start, span);
        return start;
    }
    if (time > end) {
        if (_postWrapMode == CurveWrapMode::Loop) return start + Mathf::Repeat(time - start, span);
        if (_postWrapMode == CurveWrapMode::PingPong) return start + Mathf::PingPong(time - start, span);
        return end;
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (_keys.size() == 1 || !std::isfinite(time)) return _keys.front()._value;
    time = Wrap(time);
    // Finds the first key strictly later than time, so a time exactly on a key starts that key's
    // segment, and the last key's time yields its value below.
    auto later = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k._time; });
    if (later == _keys.begin()) return _keys.front()._value;
    if (later == _keys.end()) return _keys.back()._value;
    const Keyframe& a = *(later - 1);
    const Keyframe& b = *later;
    const float dt = b._time - a._time;
    if (dt <= 0) return b._value;
    if (!std::isfinite(a._outTangent) || !std::isfinite(b._inTangent)) return a._value; // stepped
    const float s = (time - a._time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights: at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Tangents are slopes per
    // unit of time, so they are scaled by dt to match s, which runs from 0 to 1.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a._value + h10 * dt * a._outTangent + h01 * b._value + h11 * dt * b._inTangent;
}

// Returns the new key's index, or -1 if it was refused. A time already taken is refused without a
// warning and the existing key stays.
int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key._time) || !std::isfinite(key._value)) {
        Log::Warning("AnimationCurve.AddKey: a key needs a finite time and value");
        return -1;
    }
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key._time,
                               [](const Keyframe& k, float t) { return k._time < t; });
    if (at != _keys.end() && at->_time == key._time) return -1;
    return static_cast<int>(_keys.insert(at, key) - _keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) {
        Log::Warning("AnimationCurve.MoveKey: index " + std::to_string(index) + " is out of range");
        return -1;
    }
    const Keyframe old = _keys[static_cast<size_t>(index)];
    // The old key goes first so that the new one may reuse its time; if the new one is refused,
    // the old one returns to its free slot. The index can change: with keys at 0, 1 and 2, moving
    // key 0 to 1.5 returns 1.
    _keys.erase(_keys.begin() + index);
    const int moved = AddKey(key);
    if (moved < 0) AddKey(old);
    return moved;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        Log::Warning("AnimationCurve.RemoveKey: index " + std::to_string(index) + " is out of range");
        return;
    }
    _keys.erase(_keys.begin() + index);
}

} // namespace Engine
