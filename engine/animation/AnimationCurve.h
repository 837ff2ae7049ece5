#pragma once
// AnimationCurve: keys with in and out tangents (slopes), evaluated as cubic Hermite
// segments. An infinite tangent makes a step. Outside the keys the wrap modes apply.
#include "engine/io/JsonRecord.h"

#include <vector>

namespace Engine {

struct Keyframe {
    float _time = 0;
    float _value = 0;
    float _inTangent = 0;
    float _outTangent = 0;
    ENGINE_JSON_BASE(Keyframe, _time, _value, _inTangent, _outTangent)

    Keyframe() = default;
    Keyframe(float time, float value, float inTangent = 0, float outTangent = 0)
        : _time(time), _value(value), _inTangent(inTangent), _outTangent(outTangent) {}
};

enum class CurveWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
public:
    std::vector<Keyframe> _keys;
    CurveWrapMode _preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode _postWrapMode = CurveWrapMode::Clamp;
    ENGINE_JSON_BASE(AnimationCurve, _keys, _preWrapMode, _postWrapMode)

    AnimationCurve() = default;
    // Sorted by time; keys sharing a time keep the first.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // The key's index, or -1 when a key already sits at that time (or it is not finite).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` and re-sorts; answers its new index (-1 when out of range or clashing).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(_keys.size()); }
    const std::vector<Keyframe>& keys() const { return _keys; }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }

private:
    float Wrap(float time) const;
    void Sort();
};

} // namespace Engine
