#pragma once
// Data of a 2D skeleton: bones (a tree, parents listed before children, in skeleton
// units with y up), named animations with a duration, named events at times, and
// optional bone keys (offsets from the setup pose, linear between keys).
//
//   {"_name": "dragon", "_defaultMix": 0.1,
//    "_bones": [{"_name": "root"}, {"_name": "head", "_parent": "root", "_x": 0, "_y": 2}],
//    "_animations": [{"_name": "idle", "_duration": 1,
//                     "_events": [{"_name": "blink", "_time": 0.5}],
//                     "_timelines": [{"_bone": "head", "_keys": [{"_time": 0, "_y": 0}, {"_time": 0.5, "_y": 0.2}]}]}],
//    "_mixes": [{"_from": "idle", "_to": "fly", "_duration": 0.2}]}
#include "engine/io/JsonRecord.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SkeletonBoneData {
    std::string _name;
    std::string _parent;
    float _x = 0;
    float _y = 0;
    // Degrees, counter-clockwise.
    float _rotation = 0;
    ENGINE_JSON_BASE(SkeletonBoneData, _name, _parent, _x, _y, _rotation)
};

struct SkeletonEventData {
    std::string _name;
    float _time = 0;
    int _int = 0;
    float _float = 0;
    std::string _string;
    ENGINE_JSON_BASE(SkeletonEventData, _name, _time, _int, _float, _string)
};

struct SkeletonBoneKey {
    float _time = 0;
    float _x = 0;
    float _y = 0;
    float _rotation = 0;
    ENGINE_JSON_BASE(SkeletonBoneKey, _time, _x, _y, _rotation)
};

struct SkeletonTimelineData {
    std::string _bone;
    std::vector<SkeletonBoneKey> _keys;
    ENGINE_JSON_BASE(SkeletonTimelineData, _bone, _keys)
};

struct SkeletonAnimationData {
    std::string _name;
    float _duration = 0;
    std::vector<SkeletonEventData> _events;
    std::vector<SkeletonTimelineData> _timelines;
    ENGINE_JSON_BASE(SkeletonAnimationData, _name, _duration, _events, _timelines)
};

struct SkeletonMixData {
    std::string _from;
    std::string _to;
    float _duration = 0;
    ENGINE_JSON_BASE(SkeletonMixData, _from, _to, _duration)
};

// A bone's offset from its setup pose (or, summed, a pose).
struct BonePose {
    float x = 0;
    float y = 0;
    float rotation = 0;
};

struct SkeletonData {
    std::string _name;
    float _defaultMix = 0;
    std::vector<SkeletonBoneData> _bones;
    std::vector<SkeletonAnimationData> _animations;
    std::vector<SkeletonMixData> _mixes;
    ENGINE_JSON_BASE(SkeletonData, _name, _defaultMix, _bones, _animations, _mixes)

    // Names unique, parents before children, times inside durations, keys in time order.
    bool Validate(std::string& error) const;
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // -1 when there is no such bone.
    int FindBone(std::string_view name) const;
    // The mix from one animation to another: a listed mix, else the default.
    float MixDuration(std::string_view from, std::string_view to) const;

    // Offsets each timeline of `animation` gives at `time` (clamped to its keys), written
    // into `offsets` by bone index; `keyed` marks the bones it touched.
    void Sample(const SkeletonAnimationData& animation, float time, std::vector<BonePose>& offsets,
                std::vector<bool>& keyed) const;
    // Skeleton-space positions and rotations of every bone for the given offsets.
    std::vector<BonePose> WorldPoses(const std::vector<BonePose>& offsets) const;

    // Parsed and validated once per path (cached); null (logged) when missing or invalid.
    static std::shared_ptr<const SkeletonData> Load(std::string_view resourcePath);
    // From JSON text already read; null (logged) when invalid.
    static std::shared_ptr<const SkeletonData> FromJson(const Json::Value& json, std::string_view sourceName);
    static void ClearCache();
};

} // namespace Engine
