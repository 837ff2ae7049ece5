/*
 * Checks, loads and samples skeleton data. Load serves a path from a mutex-guarded cache or hands
 * its JSON to FromJson, which parses and validates it; the result is shared as const. For
 * playback, Sample and SampleAttachments turn an animation and a time into offsets by bone index
 * and names by slot index, and WorldTransforms adds such offsets to the setup pose and carries
 * them down the tree. That walk relies on the parent order Validate enforces, and the key searches
 * rely on its time order.
 */
#include "engine/animation/SkeletonData.h"

#include "engine/core/Log.h"
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

namespace Engine {
namespace {

// The mutex guards `byPath`, not the skeletons in it. std::less<> lets Load search with a
// string_view without building a string first.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> byPath;
};

// A function-local static is built on first use, so the cache exists even for a call made during
// static initialisation.
Cache& C() {
    static Cache cache;
    return cache;
}

bool Finite(float v) { return std::isfinite(v); }

} // namespace

// Stops at the first problem: each `return error = ..., false` fills the message, then yields
// false. On success `error` is left as it was. The name sets fill as the lists are read, so the
// passes must keep their order: bones before timelines and slots, slots and skins before
// attachment keys.
bool SkeletonData::Validate(std::string& error) const {
    std::set<std::string, std::less<>> bones;
    for (const auto& b : _bones) {
        if (b._name.empty()) return error = "a bone has no name", false;
        if (!Finite(b._x) || !Finite(b._y) || !Finite(b._rotation) || !Finite(b._scaleX) || !Finite(b._scaleY))
            return error = "bone '" + b._name + "' has a non-finite setup pose", false;
        // The set holds just the bones read so far, so an unknown parent, one listed later and a
        // bone naming itself all fail. This also rules out cycles.
        if (!b._parent.empty() && !bones.count(b._parent))
            return error = "bone '" + b._name + "': parent '" + b._parent + "' must be listed before it", false;
        if (!bones.insert(b._name).second) return error = "bone '" + b._name + "' is listed twice", false;
    }
    std::set<std::string, std::less<>> animations;
    for (const auto& a : _animations) {
        if (a._name.empty()) return error = "an animation has no name", false;
        // The form !(x >= 0) is true for NaN as well as for negatives; Finite then rejects
        // infinity.
        if (!(a._duration >= 0) || !Finite(a._duration))
            return error = "animation '" + a._name + "' has an invalid duration", false;
        if (!animations.insert(a._name).second) return error = "animation '" + a._name + "' is listed twice", false;
        for (const auto& e : a._events) {
            // An event exactly at the end is accepted: with a duration of 1, time 1 passes and
            // 1.01 does not.
            if (!(e._time >= 0) || e._time > a._duration)
                return error = "animation '" + a._name + "': event '" + e._name + "' lies outside its duration", false;
        }
        for (const auto& t : a._timelines) {
            if (!bones.count(t._bone))
                return error = "animation '" + a._name + "': no bone '" + t._bone + "'", false;
            for (size_t i = 0; i < t._keys.size(); ++i) {
                const auto& k = t._keys[i];
                if (!Finite(k._time) || !Finite(k._x) || !Finite(k._y) || !Finite(k._rotation))
                    return error = "animation '" + a._name + "': a key of bone '" + t._bone + "' is not finite", false;
                // Equal times are allowed and give an instant jump, since Sample continues from
                // the last key of that time.
                if (i > 0 && k._time < t._keys[i - 1]._time)
                    return error = "animation '" + a._name + "': keys of bone '" + t._bone + "' are out of order", false;
            }
        }
    }
    if (!(_defaultMix >= 0) || !Finite(_defaultMix)) return error = "the default mix is invalid", false;
    for (const auto& m : _mixes) {
        if (!animations.count(m._from) || !animations.count(m._to))
            return error = "mix " + m._from + " -> " + m._to + " names an unknown animation", false;
        if (!(m._duration >= 0) || !Finite(m._duration))
            return error = "mix " + m._from + " -> " + m._to + " has an invalid duration", false;
    }
    std::set<std::string, std::less<>> slots;
    for (const auto& slot : _slots) {
        if (slot._name.empty()) return error = "a slot has no name", false;
        if (!bones.count(slot._bone)) return error = "slot '" + slot._name + "': no bone '" + slot._bone + "'", false;
        if (!slots.insert(slot._name).second) return error = "slot '" + slot._name + "' is listed twice", false;
    }
    std::set<std::string, std::less<>> skins;
    for (const auto& skin : _skins) {
        if (skin._name.empty()) return error = "a skin has no name", false;
        if (!skins.insert(skin._name).second) return error = "skin '" + skin._name + "' is listed twice", false;
        std::set<std::pair<std::string, std::string>> seen;
        for (const auto& a : skin._attachments) {
            const std::string where = "skin '" + skin._name + "': attachment '" + a._name + "'";
            if (a._name.empty()) return error = "skin '" + skin._name + "': an attachment has no name", false;
            if (!slots.count(a._slot)) return error = where + " names no slot '" + a._slot + "'", false;
            // Uniqueness is per slot and name within one skin, so two slots, or two skins, may use
            // the same attachment name.
            if (!seen.insert({a._slot, a._name}).second) return error = where + " is listed twice for its slot", false;
            if (!Finite(a._x) || !Finite(a._y) || !Finite(a._rotation) || !Finite(a._width) || !Finite(a._height) ||
                a._width < 0 || a._height < 0)
                return error = where + " has a non-finite place or a negative size", false;
        }
    }
    // A second pass over the animations, because attachment keys can be checked only once all
    // slots and skins are known.
    for (const auto& a : _animations) {
        for (const auto& t : a._attachments) {
            if (!slots.count(t._slot)) return error = "animation '" + a._name + "': no slot '" + t._slot + "'", false;
            for (size_t i = 0; i < t._keys.size(); ++i) {
                const auto& k = t._keys[i];
                const std::string where = "animation '" + a._name + "': an attachment key of slot '" + t._slot + "'";
                if (!Finite(k._time)) return error = where + " is not finite", false;
                if (i > 0 && k._time < t._keys[i - 1]._time) return error = where + " is out of order", false;
                // An empty name is valid: it shows nothing. Another name needs to exist for this
                // slot in at least one skin, not necessarily the one shown, so FindAttachment may
                // still return null for a valid key.
                bool known = k._name.empty();
                for (const auto& skin : _skins)
                    for (const auto& attachment : skin._attachments)
                        known = known || (attachment._slot == t._slot && attachment._name == k._name);
                if (!known) return error = where + " names '" + k._name + "', which no skin has", false;
            }
        }
    }
    return true;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i]._name == name) return static_cast<int>(i);
    return -1;
}

const SkeletonSkinData* SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& skin : _skins)
        if (skin._name == name) return &skin;
    return nullptr;
}

const SkeletonAttachmentData* SkeletonData::FindAttachment(std::string_view skin, std::string_view slot,
                                                           std::string_view name) const {
    // An empty or unknown skin name is passed over, leaving "default" as the fallback. A skin that
    // exists but lacks the attachment falls through to "default" in the same way.
    for (std::string_view skinName : {skin, std::string_view("default")}) {
        const SkeletonSkinData* found = skinName.empty() ? nullptr : FindSkin(skinName);
        if (found == nullptr) continue;
        for (const auto& a : found->_attachments)
            if (a._slot == slot && a._name == name) return &a;
    }
    return nullptr;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : _animations)
        if (a._name == name) return &a;
    return nullptr;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i]._name == name) return static_cast<int>(i);
    return -1;
}

// The first matching entry wins and direction matters: idle to fly says nothing about fly to idle.
// A listed duration of 0 is returned as 0, not replaced by the default.
float SkeletonData::MixDuration(std::string_view from, std::string_view to) const {
    for (const auto& m : _mixes)
        if (m._from == from && m._to == to) return m._duration;
    return _defaultMix;
}

void SkeletonData::Sample(const SkeletonAnimationData& animation, float time, std::vector<BonePose>& offsets,
                          std::vector<bool>& keyed) const {
    // Resizing keeps what the vectors already hold, so bones without a timeline keep the caller's
    // earlier offsets and marks. Clear both first for a fresh sample.
    offsets.resize(_bones.size());
    keyed.resize(_bones.size(), false);
    for (const auto& t : animation._timelines) {
        const int bone = FindBone(t._bone);
        if (bone < 0 || t._keys.empty()) continue;
        BonePose pose;
        const auto& keys = t._keys;
        // Finds the first key strictly later than `time`, so a time equal to a key's counts as
        // having reached that key. The binary search needs the keys in time order.
        auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float v, const SkeletonBoneKey& k) { return v < k._time; });
        if (later == keys.begin()) {
            pose = {keys.front()._x, keys.front()._y, keys.front()._rotation};
        } else if (later == keys.end()) {
            pose = {keys.back()._x, keys.back()._y, keys.back()._rotation};
        } else {
            const SkeletonBoneKey& a = *(later - 1);
            const SkeletonBoneKey& b = *later;
            const float span = b._time - a._time;
            // With keys y 0 at 0 s and y 0.2 at 0.5 s, time 0.25 gives f = 0.25 / 0.5 = 0.5 and y
            // 0.1. Rotation is blended as a plain number, so 350 to 10 degrees turns back through
            // 180 rather than forward by 20.
            const float f = span > 0 ? (time - a._time) / span : 1.0f;
            pose = {a._x + (b._x - a._x) * f, a._y + (b._y - a._y) * f, a._rotation + (b._rotation - a._rotation) * f};
        }
        // Assigned, not added: if two timelines name the same bone, the later one replaces the
        // earlier.
        offsets[static_cast<size_t>(bone)] = pose;
        keyed[static_cast<size_t>(bone)] = true;
    }
}

void SkeletonData::SampleAttachments(const SkeletonAnimationData& animation, float time,
                                     std::vector<std::optional<std::string>>& shown) const {
    shown.resize(_slots.size());
    for (const auto& t : animation._attachments) {
        const int slot = FindSlot(t._slot);
        if (slot < 0) continue;
        auto later = std::upper_bound(t._keys.begin(), t._keys.end(), time,
                                      [](float v, const SkeletonAttachmentKey& k) { return v < k._time; });
        // Names do not blend; the last key reached holds. With keys at 0.4 and 0.5, time 0.45
        // shows the first, and time 0.3 leaves the entry untouched. A key with an empty name still
        // sets the optional, which keeps "show nothing" distinct from "not keyed".
        if (later != t._keys.begin()) shown[static_cast<size_t>(slot)] = (later - 1)->_name;
    }
}

// Drops the scale from the result, but the positions still include the scaling by parent bones.
std::vector<BonePose> SkeletonData::WorldPoses(const std::vector<BonePose>& offsets) const {
    std::vector<BonePose> poses;
    poses.reserve(_bones.size());
    for (const BoneTransform& t : WorldTransforms(offsets)) poses.push_back({t.x, t.y, t.rotation});
    return poses;
}

std::vector<BoneTransform> SkeletonData::WorldTransforms(const std::vector<BonePose>& offsets) const {
    std::vector<BoneTransform> world(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        const SkeletonBoneData& b = _bones[i];
        // Missing offsets count as zero, so an empty vector gives the setup pose.
        const BonePose offset = i < offsets.size() ? offsets[i] : BonePose{};
        const float lx = b._x + offset.x, ly = b._y + offset.y, lr = b._rotation + offset.rotation;
        const int parent = b._parent.empty() ? -1 : FindBone(b._parent);
        if (parent < 0) {
            world[i] = {lx, ly, lr, b._scaleX, b._scaleY};
            continue;
        }
        // The parent's entry is already final because parents come earlier in the list; in another
        // order this would read a default transform.
        const BoneTransform& p = world[static_cast<size_t>(parent)];
        const float r = p.rotation * Mathf::Deg2Rad;
        const float c = std::cos(r), s = std::sin(r);
        // Scale first, then rotate, then move. A parent at (1, 0) turned 90 degrees with scale 2
        // puts a child at local (3, 0) at (1, 6): 3 * 2 = 6 along x, turned onto y.
        const float sx = lx * p.scaleX, sy = ly * p.scaleY;
        world[i] = {p.x + sx * c - sy * s, p.y + sx * s + sy * c, p.rotation + lr, p.scaleX * b._scaleX,
                    p.scaleY * b._scaleY};
    }
    return world;
}

// Parse errors and validation errors are both logged under `sourceName`, and the data is handed
// out only after passing both.
std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const Json::Value& json, std::string_view sourceName) {
    auto data = std::make_shared<SkeletonData>();
    if (auto result = Json::FromJson(*data, json); !result) {
        Log::Error("Skeleton data '" + std::string(sourceName) + "': " + result.error);
        return nullptr;
    }
    std::string error;
    if (!data->Validate(error)) {
        Log::Error("Skeleton data '" + std::string(sourceName) + "': " + error);
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view resourcePath) {
    {
        std::lock_guard lock(C().mutex);
        if (auto it = C().byPath.find(resourcePath); it != C().byPath.end()) return it->second;
    }
    // Reading and parsing run without the lock, so other paths are not held up. Two threads may
    // therefore both parse one new path; the later store replaces the cache entry, and the earlier
    // pointer stays valid for its holder. Failures are not cached, so the next call tries again.
    auto json = Resources::LoadJsonShared(resourcePath);
    if (!json) {
        Log::Error("Skeleton data '" + std::string(resourcePath) + "' not found");
        return nullptr;
    }
    auto data = FromJson(*json, resourcePath);
    if (!data) return nullptr;
    std::lock_guard lock(C().mutex);
    C().byPath[std::string(resourcePath)] = data;
    return data;
}

std::size_t SkeletonData::ReleaseUnused() {
    std::lock_guard lock(C().mutex);
    // A use count of 1 means the cache is the sole owner. Load copies cached pointers under this
    // same mutex, so no new holder can appear through it during the sweep.
    return std::erase_if(C().byPath, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Skeletons still held elsewhere live on; a later Load of the same path builds a separate object.
void SkeletonData::ClearCache() {
    std::lock_guard lock(C().mutex);
    C().byPath.clear();
}

} // namespace Engine
