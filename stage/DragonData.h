#pragma once
// A dragon of the content, kept by the content database under its
// MetadataId: its model, where it stands in card lists, the kind of nest it
// belongs to and where it can be obtained.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/ObjectInstanceData.h"
#include "stage/AttractionData.h"

namespace Cindervale {

// The dragon's rig (TemplateName in the archive "dragon_models"), the term of
// its name, its number (three digits in every derived name) and voice pitch.
class DragonModelData : public Brasswick::Core::Objects::ObjectInstanceData {
public:
    std::string NameLocId;
    int32_t DragonIndex = 0;
    float VocalPitch = 1.0f;

    ENGINE_JSON_FIELDS(DragonModelData, Brasswick::Core::Objects::ObjectInstanceData, NameLocId, DragonIndex,
                       VocalPitch)
};
ENGINE_CLASS(DragonModelData, Brasswick::Core::Objects::ObjectInstanceData);

class DragonData : public Brasswick::Core::Objects::UnitBaseData {
public:
    enum class eAvailability : int32_t { Today = 0, Events = 1, Store = 2, CurrentEvent = 3, Season = 4 };

    static constexpr const char* kDragonImageFolderPrecursor = "dragon_anim_";
    static constexpr const char* kAssetBundlePrecursor = "dragon_anims/dragon_anim_";
    static constexpr const char* kCharacterString = "_character";

    std::shared_ptr<DragonModelData> ModelData;
    // The dragon's framework character: content part, "_character", rest
    // ("ev01_main_character01").
    std::string MetadataId;
    // Sort key in card lists.
    int32_t DisplayIndex = 0;
    AttractionData::eAttractionType AttractionType = AttractionData::eAttractionType::Regular;
    // An egg whose card can be upgraded hatches as soon as its actor starts.
    bool HatchOnInitialize = false;
    std::vector<eAvailability> AvailabilityList;
    bool IsPrimaryDragon = false;

    // The id of the dragon's card: "_card" put in before the first
    // "_character" of MetadataId; computed once. Empty when MetadataId holds
    // no "_character".
    const std::string& CurrencyId() const;
    // The head-shot image of the dragon's icons: "dragon_head_" and the model's index as at
    // least three digits ("dragon_head_007"); index 0 without a model.
    std::string HeadShotName() const;

    // The translated name of the model's term; empty without a model.
    std::string DragonName() const;
    // The model's index as at least three digits with leading zeros ("007", "1234").
    std::string IndexAsString() const;
    std::string PortraitName() const { return "dragon_full_portrait_" + IndexAsString(); }
    std::string OutlinePortraitName() const { return PortraitName() + "_stroke"; }
    std::string StonePortraitName() const { return PortraitName() + "_stone"; }
    // The rig's material archive without the resolution folder: "dragon_anims/dragon_anim_007".
    std::string AnimationBundleName() const { return kAssetBundlePrecursor + IndexAsString(); }
    std::string AnimationImageFolder() const { return kDragonImageFolderPrecursor + IndexAsString(); }

    // The term of an availability: TXT_AVAILABLE_CHEST, _EVENT, _TODAY, _CURRENT_EVENT,
    // _SEASON; empty for any other value.
    static std::string GetAvailabilityLocId(eAvailability availability);
    // The part of a metadata id before "_character" ("ev01_main"); the whole id without it.
    static std::string GetContentString(const std::string& metadataId);
    // The dragon's content part equals the content id's part before "_content".
    static bool IsDragonFromContent(const std::string& dragonId, const std::string& contentId);

    ENGINE_JSON_FIELDS(DragonData, Brasswick::Core::Objects::UnitBaseData, ModelData, MetadataId, DisplayIndex,
                       AttractionType, HatchOnInitialize, AvailabilityList, IsPrimaryDragon)

private:
    mutable std::string currencyId;
};
ENGINE_CLASS(DragonData, Brasswick::Core::Objects::UnitBaseData);

} // namespace Cindervale
