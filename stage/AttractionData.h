#pragma once
// A nest kind of the content, kept by the content database under its
// MetadataId: the model the nest shows, the generator it stands for and the
// dragons that live in it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/ObjectData.h"
#include "kernel/ObjectInstanceData.h"

namespace Cindervale {

// The nest's model (TemplateName in the archive "attraction_models"), the
// localisation term of its name and its portrait and icon sprites.
class AttractionModelData : public Brasswick::Core::Objects::ObjectInstanceData {
public:
    std::string NameLocId;
    std::string PortraitName;
    std::string IconName;

    ENGINE_JSON_FIELDS(AttractionModelData, Brasswick::Core::Objects::ObjectInstanceData, NameLocId, PortraitName,
                       IconName)
};
ENGINE_CLASS(AttractionModelData, Brasswick::Core::Objects::ObjectInstanceData);

class AttractionData : public Brasswick::Core::ObjectData {
public:
    enum class eAttractionType : int32_t { None = -1, Regular = 0, Ascension = 1, Royal = 2, Collector = 3 };

    static constexpr const char* kGeneratorString = "_generator";
    static constexpr const char* kCardString = "_card";

    std::shared_ptr<AttractionModelData> ModelData;
    // The id of the nest's generator data; contains "_generator" ("mg01_generator01").
    std::string MetadataId;
    // Metadata ids of the nest's dragons; the first is the nest's common dragon.
    std::vector<std::string> AssociatedDragons;
    // The first-day intro level shows only nests marked so.
    bool IsMainGameAttraction = false;

    // The id of the nest's card: "_card" put in before the first "_generator"
    // of MetadataId ("mg01_generator01" -> "mg01_card_generator01"); computed
    // once. Empty when MetadataId holds no "_generator".
    const std::string& CurrencyId() const;
    // The translated name of the model's term; empty without model data.
    std::string AttractionName() const;

    // "_card" inserted before the first `marker` of `metadataId`; empty when
    // the marker is missing.
    static std::string CardIdFor(const std::string& metadataId, const std::string& marker);

    ENGINE_JSON_FIELDS(AttractionData, Brasswick::Core::ObjectData, ModelData, MetadataId, AssociatedDragons,
                       IsMainGameAttraction)

private:
    mutable std::string currencyId;
};
ENGINE_CLASS(AttractionData, Brasswick::Core::ObjectData);

} // namespace Cindervale
