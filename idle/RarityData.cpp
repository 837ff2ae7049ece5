/*
 * Gives a default-built rarity a fresh GUID as its id and registers rarities as static data.
 */
#include "idle/RarityData.h"

#include "engine/core/Guid.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

RarityData::RarityData() : _id(Engine::Guid::NewText()) {}

TICWORK_STATIC_DATA_ARRAY(IRarityData, "_rarityData");
TICWORK_STATIC_DATA_ASSET(RarityDataAsset);

} // namespace Ticwork
