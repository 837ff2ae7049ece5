#pragma once
// The start parameters of a stage level: the stage, how many of its
// attractions are nests, and one attraction entry per pedestal, each with
// the dragons it shows. Regular attractions stand for the stage's nests;
// the ascension and royal attractions show the dragons whose modifiers fall
// into their categories.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/GameplayInstanceParams.h"
#include "stage/AttractionData.h"

namespace Ticwork {
class ICharacterData;
class IGeneratorData;
class IGeneratorEntity;
class IStage;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Cindervale {

class DragonData;

// One dragon an attraction shows: its world record (none when the content
// has none), its character record and its card.
class DragonInstanceParams : public Brasswick::Core::Objects::UnitSpawnParams {
public:
    std::shared_ptr<Ticwork::ICharacterData> CharacterData;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> UpgradeableCurrency;
    // Set up the dragon's in-world view.
    bool SpawnDragonView = true;
    // Listen to the card's change and upgrade events.
    bool SubscribeToEvents = true;
    // Register the actor under its metadata id with the content database.
    bool RegisterInstanceWithDatabase = true;
    // UnitData as the game's dragon record; null when it is of another kind.
    std::shared_ptr<DragonData> Dragon() const;
};
ENGINE_CLASS(DragonInstanceParams, Brasswick::Core::Objects::UnitSpawnParams);

class AttractionInstanceParams : public Brasswick::Core::Objects::CommanderInstanceParams {
public:
    bool IsLeft = false;
    std::shared_ptr<Ticwork::IGeneratorEntity> Generator;
    // The generator's data record (its id names the nest's AttractionData).
    std::shared_ptr<Ticwork::IGeneratorData> GeneratorData;
    ::Cindervale::AttractionData::eAttractionType AttractionType = ::Cindervale::AttractionData::eAttractionType::Regular;
    bool SpawnUI = true;
    bool SpawnBackground = true;
    // The panel's buttons reach the nest.
    bool RegisterListeners = true;
    Engine::AssetRef<Engine::Template> BackgroundTemplateLeft;
    Engine::AssetRef<Engine::Template> BackgroundTemplateRight;
    // Replaces the side's panel template when set.
    Engine::AssetRef<Engine::Template> UIOverrideTemplate;
    std::shared_ptr<::Cindervale::AttractionData> AttractionData;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> UpgradeableCurrency;
};
ENGINE_CLASS(AttractionInstanceParams, Brasswick::Core::Objects::CommanderInstanceParams);

class StageInstanceParams : public Brasswick::Core::Objects::GameplayInstanceParams {
public:
    std::shared_ptr<Ticwork::IStage> ActiveStage;
    int32_t RegularAttractionCount = 0;
};
ENGINE_CLASS(StageInstanceParams, Brasswick::Core::Objects::GameplayInstanceParams);

} // namespace Cindervale
