#pragma once
// What the stage and its dialogs ask of the dragon slots: whether a dragon holds a slot of a
// nest's kind, and to seat a dragon in every empty slot that can take one. The slots live with
// the dragon collection; the stage only knows this interface.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "stage/AttractionData.h"

namespace Cindervale {

class IDragonSlots {
public:
    virtual ~IDragonSlots() = default;
    virtual bool IsDragonInSlot(AttractionData::eAttractionType type, const std::string& characterId) const = 0;
    virtual void FillEmptySlots() = 0;
};
ENGINE_INTERFACE(IDragonSlots);

} // namespace Cindervale
