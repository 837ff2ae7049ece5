/*
 * Gives a default-built tag its id and plugs tag records and their asset class in.
 */
#include "idle/TagData.h"

#include "engine/core/Guid.h"
#include "idle/StaticDataRegistration.h"

namespace Ticwork {

TagData::TagData() : _id(Engine::Guid::NewText()) {}

TICWORK_STATIC_DATA_ARRAY(ITagData, "_tagData");
TICWORK_STATIC_DATA_ASSET(TagDataAsset);

} // namespace Ticwork
