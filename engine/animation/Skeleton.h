#pragma once
// Skeleton: what a drawn skeleton shows on top of its data: the skin, each slot's attachment
// and colour, and material overrides. SkeletonAnimation (in the world) and SkeletonGraphic
// (under a canvas) each keep one and turn its quads into draws.
//
// Material overrides swap the atlas part of an attachment's sprite: with "Atlases/Dragon" ->
// "Atlases/DragonGold", the sprite "Atlases/Dragon:Wing" draws as "Atlases/DragonGold:Wing"
// (a sprite name without ':' is replaced as a whole). Changes show in the next draw, the same
// frame.
#include "engine/animation/SkeletonData.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One slot's attachment as a quad in skeleton space (y up), ready to place.
struct SkeletonQuad {
    std::string slot;
    // The sprite to draw (overrides applied); the slot's name when the attachment is in no skin.
    std::string sprite;
    Vector2 center;
    // Degrees, counter-clockwise.
    float rotation = 0;
    // Skeleton units, after the bone's scale (a negative scale flips).
    Vector2 size;
    Color color = Color::white();
};

class Skeleton {
public:
    // New data: the setup pose, no skin and no overrides.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* data() const { return _data.get(); }

    // The skin shown ("" for the default skin only). An unknown name is logged and changes nothing.
    bool SetSkin(std::string_view name);
    // SetSkin, then each slot with no attachment in the setup pose shows the first part the skin
    // has for it, or nothing: a skin can add parts of its own (a lock, a badge) that the other
    // skins leave out. Slots the setup pose fills keep what they show.
    bool ShowSkin(std::string_view name);
    const std::string& skin() const { return _skin; }
    // The attachment a slot shows ("" clears it). An unknown slot is logged; an attachment no
    // skin has is kept and drawn as a placeholder named after the slot.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    std::string attachment(std::string_view slot) const;
    bool SetSlotColor(std::string_view slot, const Color& color);
    Color slotColor(std::string_view slot) const;
    bool SetSlotAlpha(std::string_view slot, float alpha);
    // The same alpha on every slot.
    void SetAllSlotsAlpha(float alpha);
    // A tint of the whole skeleton, multiplied into every slot's colour when drawn (white by
    // default); it survives new data and the setup pose.
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Clamped to 0..1 (not finite: 0).
    void SetAlpha(float alpha);

    void SetMaterialOverride(std::string original, std::string replacement);
    void ClearMaterialOverride(std::string_view original);
    void ClearMaterialOverrides() { _materialOverrides.clear(); }
    // A sprite name with the material overrides applied.
    std::string ResolveSprite(std::string_view sprite) const;

    // Every slot's attachment and colour back to the data's.
    void SetSlotsToSetupPose();

    // The quads of the slots showing something, back to front, for these bone transforms. Where
    // `shown` (by slot index, from the animations' attachment keys) holds a name, the slot shows
    // that attachment instead of its own for this draw.
    void Quads(const std::vector<BoneTransform>& bones, std::vector<SkeletonQuad>& out,
               const std::vector<std::optional<std::string>>* shown = nullptr) const;

private:
    struct Slot {
        std::string attachment;
        Color color = Color::white();
    };
    Slot* FindSlot(std::string_view slot, const char* what);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Slot> _slots;
    std::string _skin;
    std::map<std::string, std::string, std::less<>> _materialOverrides;
    Color _color = Color::white();
};

} // namespace Engine
