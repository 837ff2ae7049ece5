#pragma once
// Data of a 2D skeleton: bones (a tree, parents listed before children, in skeleton
// units with y up), named animations with a duration, named events at times, and
// optional bone keys (offsets from the setup pose, linear between keys) and attachment keys
// (what a slot shows from a time on: a blink swaps an open eye for a closed one and back).
//
//   {"_name": "dragon", "_defaultMix": 0.1,
//    "_bones": [{"_name": "root"}, {"_name": "head", "_parent": "root", "_x": 0, "_y": 2}],
//    "_animations": [{"_name": "idle", "_duration": 1,
//                     "_events": [{"_name": "blink", "_time": 0.5}],
//                     "_timelines": [{"_bone": "head", "_keys": [{"_time": 0, "_y": 0}, {"_time": 0.5, "_y": 0.2}]}],
//                     "_attachments": [{"_slot": "head", "_keys": [{"_time": 0.4, "_name": "head_closed"},
//                                                                 {"_time": 0.5, "_name": "head"}]}]}],
//    "_mixes": [{"_from": "idle", "_to": "fly", "_duration": 0.2}],
//    "_slots": [{"_name": "head", "_bone": "head", "_attachment": "head", "_color": [1, 1, 1, 1]}],
//    "_skins": [{"_name": "default", "_attachments": [
//                 {"_slot": "head", "_name": "head", "_sprite": "Atlases/Dragon:Head",
//                  "_x": 0, "_y": 0.5, "_rotation": 0, "_width": 1, "_height": 1}]}]}
//
// Slots are listed back to front (their draw order); each shows at most one attachment, a quad
// placed in its bone's space. An attachment is looked up by slot and name in the skin shown,
// then in the skin "default".
#include "engine/io/JsonRecord.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"

#include <memory>
#include <optional>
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
    float _scaleX = 1;
    float _scaleY = 1;
    ENGINE_JSON_BASE(SkeletonBoneData, _name, _parent, _x, _y, _rotation, _scaleX, _scaleY)
};

struct SkeletonSlotData {
    std::string _name;
    std::string _bone;
    // Shown in the setup pose (empty: nothing).
    std::string _attachment;
    Color _color = Color::white();
    ENGINE_JSON_BASE(SkeletonSlotData, _name, _bone, _attachment, _color)
};

// A quad in its slot's bone space: centred at (x, y), turned, `_width` x `_height` units.
struct SkeletonAttachmentData {
    std::string _slot;
    std::string _name;
    // A sprite name of the SpriteRegistry; empty: the attachment's name.
    std::string _sprite;
    float _x = 0;
    float _y = 0;
    float _rotation = 0;
    float _width = 1;
    float _height = 1;
    ENGINE_JSON_BASE(SkeletonAttachmentData, _slot, _name, _sprite, _x, _y, _rotation, _width, _height)
};

struct SkeletonSkinData {
    std::string _name;
    std::vector<SkeletonAttachmentData> _attachments;
    ENGINE_JSON_BASE(SkeletonSkinData, _name, _attachments)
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

// From its time until the next key the slot shows the attachment named ("": nothing).
struct SkeletonAttachmentKey {
    float _time = 0;
    std::string _name;
    ENGINE_JSON_BASE(SkeletonAttachmentKey, _time, _name)
};

// Before its first key a slot's timeline leaves it showing what the skeleton gives it.
struct SkeletonAttachmentTimelineData {
    std::string _slot;
    std::vector<SkeletonAttachmentKey> _keys;
    ENGINE_JSON_BASE(SkeletonAttachmentTimelineData, _slot, _keys)
};

struct SkeletonAnimationData {
    std::string _name;
    float _duration = 0;
    std::vector<SkeletonEventData> _events;
    std::vector<SkeletonTimelineData> _timelines;
    std::vector<SkeletonAttachmentTimelineData> _attachments;
    ENGINE_JSON_BASE(SkeletonAnimationData, _name, _duration, _events, _timelines, _attachments)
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

// A bone's world transform in skeleton space: position, rotation (degrees) and scale.
struct BoneTransform {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};

struct SkeletonData {
    std::string _name;
    float _defaultMix = 0;
    std::vector<SkeletonBoneData> _bones;
    std::vector<SkeletonAnimationData> _animations;
    std::vector<SkeletonMixData> _mixes;
    std::vector<SkeletonSlotData> _slots;
    std::vector<SkeletonSkinData> _skins;
    ENGINE_JSON_BASE(SkeletonData, _name, _defaultMix, _bones, _animations, _mixes, _slots, _skins)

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
    // The attachment each attachment timeline of `animation` shows at `time`, written into
    // `shown` by slot index; slots it does not key (or not yet) are left as they are.
    void SampleAttachments(const SkeletonAnimationData& animation, float time,
                           std::vector<std::optional<std::string>>& shown) const;
    // Skeleton-space positions and rotations of every bone for the given offsets.
    std::vector<BonePose> WorldPoses(const std::vector<BonePose>& offsets) const;
    // The same with scale: a bone's offset from its parent is scaled by the parent's scale,
    // and scales multiply down the tree.
    std::vector<BoneTransform> WorldTransforms(const std::vector<BonePose>& offsets) const;

    // -1 when there is no such slot.
    int FindSlot(std::string_view name) const;
    const SkeletonSkinData* FindSkin(std::string_view name) const;
    // The attachment of a slot in `skin`, else in the skin "default"; null when neither has it.
    const SkeletonAttachmentData* FindAttachment(std::string_view skin, std::string_view slot,
                                                 std::string_view name) const;

    // Parsed and validated once per path (cached); null (logged) when missing or invalid.
    static std::shared_ptr<const SkeletonData> Load(std::string_view resourcePath);
    // From JSON text already read; null (logged) when invalid.
    static std::shared_ptr<const SkeletonData> FromJson(const Json::Value& json, std::string_view sourceName);
    static void ClearCache();
    // Forgets the cached skeletons no skeleton component holds any more; answers how many.
    static std::size_t ReleaseUnused();
};

} // namespace Engine
