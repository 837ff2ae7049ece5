/*
 * Holds what each slot shows on top of shared, read-only skeleton data, and turns it into quads
 * for a set of bone transforms. _slots runs parallel to the data's slot list, so an index found in
 * the data also addresses the state here. SetData rebuilds that state, the setters change it by
 * slot name, and Quads reads it without changing it. Setters log an unknown slot and return false,
 * while the getters quietly return a default.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Skeleton::SetData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    // The skin and overrides go because their names belong to the old data. _data must already be
    // the new one when the slots are rebuilt from it; null data leaves no slots.
    _skin.clear();
    _materialOverrides.clear();
    SetSlotsToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    _slots.clear();
    if (!_data) return;
    for (const SkeletonSlotData& slot : _data->_slots) _slots.push_back({slot._attachment, slot._color});
}

// The pointer is good only until the slots are rebuilt, so callers use it at once. Without data
// the index stays -1 and the lookup fails like an unknown name.
Skeleton::Slot* Skeleton::FindSlot(std::string_view slot, const char* what) {
    const int index = _data ? _data->FindSlot(slot) : -1;
    if (index < 0 || static_cast<size_t>(index) >= _slots.size()) {
        Log::Warning(std::string("Skeleton.") + what + ": no slot '" + std::string(slot) + "' in skeleton '" +
                     (_data ? _data->_name : std::string()) + "'");
        return nullptr;
    }
    return &_slots[static_cast<size_t>(index)];
}

bool Skeleton::SetSkin(std::string_view name) {
    // The empty name passes even without data; for other names, _data is tested before it is used.
    if (!name.empty() && (!_data || _data->FindSkin(name) == nullptr)) {
        Log::Warning("Skeleton.SetSkin: no skin '" + std::string(name) + "' in skeleton '" +
                     (_data ? _data->_name : std::string()) + "'");
        return false;
    }
    _skin = std::string(name);
    return true;
}

bool Skeleton::ShowSkin(std::string_view name) {
    if (!SetSkin(name)) return false;
    const SkeletonSkinData* skin = name.empty() ? nullptr : _data->FindSkin(name);
    // _slots is empty when there is no data, so testing its size first keeps _data from being read
    // through null.
    for (size_t i = 0; i < _slots.size() && i < _data->_slots.size(); ++i) {
        const SkeletonSlotData& slot = _data->_slots[i];
        // Example: a badge slot that is empty in the setup pose shows the new skin's badge, and is
        // emptied again by a skin that has none.
        if (!slot._attachment.empty()) continue;
        std::string shown;
        if (skin != nullptr) {
            const auto own = std::find_if(skin->_attachments.begin(), skin->_attachments.end(),
                                          [&](const SkeletonAttachmentData& a) { return a._slot == slot._name; });
            if (own != skin->_attachments.end()) shown = own->_name;
        }
        _slots[i].attachment = std::move(shown);
    }
    return true;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot, "SetAttachment");
    if (s == nullptr) return false;
    s->attachment = std::string(attachment);
    return true;
}

std::string Skeleton::attachment(std::string_view slot) const {
    const int index = _data ? _data->FindSlot(slot) : -1;
    return index >= 0 && static_cast<size_t>(index) < _slots.size() ? _slots[static_cast<size_t>(index)].attachment
                                                                       : std::string();
}

bool Skeleton::SetSlotColor(std::string_view slot, const Color& color) {
    Slot* s = FindSlot(slot, "SetSlotColor");
    if (s == nullptr) return false;
    s->color = color;
    return true;
}

// The finite test comes first because clamp would let NaN through.
void Skeleton::SetAlpha(float alpha) { _color.a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f; }

Color Skeleton::slotColor(std::string_view slot) const {
    const int index = _data ? _data->FindSlot(slot) : -1;
    return index >= 0 && static_cast<size_t>(index) < _slots.size() ? _slots[static_cast<size_t>(index)].color
                                                                       : Color::white();
}

bool Skeleton::SetSlotAlpha(std::string_view slot, float alpha) {
    Slot* s = FindSlot(slot, "SetSlotAlpha");
    if (s == nullptr) return false;
    s->color.a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    return true;
}

void Skeleton::SetAllSlotsAlpha(float alpha) {
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    for (Slot& s : _slots) s.color.a = a;
}

void Skeleton::SetMaterialOverride(std::string original, std::string replacement) {
    _materialOverrides[std::move(original)] = std::move(replacement);
}

void Skeleton::ClearMaterialOverride(std::string_view original) {
    // The map's std::less<> lets find take a string_view without building a string; the iterator
    // is then erased.
    if (auto it = _materialOverrides.find(original); it != _materialOverrides.end()) _materialOverrides.erase(it);
}

// Overrides are applied once, not in a chain: with A -> B and B -> C, a sprite of A draws from B.
std::string Skeleton::ResolveSprite(std::string_view sprite) const {
    const size_t colon = sprite.find(':');
    const std::string_view material = colon == std::string_view::npos ? sprite : sprite.substr(0, colon);
    auto it = _materialOverrides.find(material);
    if (it == _materialOverrides.end()) return std::string(sprite);
    return colon == std::string_view::npos ? it->second : it->second + std::string(sprite.substr(colon));
}

void Skeleton::Quads(const std::vector<BoneTransform>& bones, std::vector<SkeletonQuad>& out,
                     const std::vector<std::optional<std::string>>* shown) const {
    // Cleared before the data check, so a caller reusing its vector gets no quads left from an
    // earlier draw.
    out.clear();
    if (!_data) return;
    for (size_t i = 0; i < _slots.size() && i < _data->_slots.size(); ++i) {
        const Slot& slot = _slots[i];
        // A key holding an empty name is not the same as no key: the first hides the slot for this
        // draw, the second falls back to the slot's own attachment.
        const bool keyed = shown != nullptr && i < shown->size() && (*shown)[i].has_value();
        const std::string& attachment = keyed ? *(*shown)[i] : slot.attachment;
        if (attachment.empty()) continue;
        const SkeletonSlotData& slotData = _data->_slots[i];
        const int boneIndex = _data->FindBone(slotData._bone);
        // A slot whose bone is unknown, or has no transform in the given list, is left out.
        if (boneIndex < 0 || static_cast<size_t>(boneIndex) >= bones.size()) continue;
        const BoneTransform& bone = bones[static_cast<size_t>(boneIndex)];
        SkeletonQuad quad;
        quad.slot = slotData._name;
        quad.color = slot.color * _color;
        // These defaults give an attachment found in no skin a 1 by 1 quad centred on its bone,
        // before the bone's scale.
        float x = 0, y = 0, rotation = 0, width = 1, height = 1;
        if (const SkeletonAttachmentData* a = _data->FindAttachment(_skin, slotData._name, attachment)) {
            quad.sprite = ResolveSprite(a->_sprite.empty() ? a->_name : a->_sprite);
            x = a->_x;
            y = a->_y;
            rotation = a->_rotation;
            width = a->_width;
            height = a->_height;
        } else {
            quad.sprite = slotData._name;
        }
        const float r = bone.rotation * Mathf::Deg2Rad;
        const float c = std::cos(r), s = std::sin(r);
        const float sx = x * bone.scaleX, sy = y * bone.scaleY;
        // The offset is scaled, then turned, then moved with the bone: a bone at (10, 0) turned 90
        // degrees with scale 2 puts an offset of (3, 0) at (10, 6).
        quad.center = {bone.x + sx * c - sy * s, bone.y + sx * s + sy * c};
        quad.rotation = bone.rotation + rotation;
        quad.size = {width * bone.scaleX, height * bone.scaleY};
        out.push_back(std::move(quad));
    }
}

} // namespace Engine
