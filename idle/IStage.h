#pragma once
// A stage of a content as far as the economy and the goals need it: an entity
// whose ascension power (and, on the active stage, the gacha level's
// hard-currency bonus) modifiers change, and whose goal slots each show one
// active goal at a time. The stage's own queries and commands extend it.
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/IModifier.h"
#include "engine/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/SavedData.h"

namespace Ticwork {

class IGoal;

// The stage's saved record as far as claiming a goal needs it.
class IStageSavedData : public virtual ISavedData {
public:
    // One more goal claimed in `slot` (its index in the slot's sequence moves
    // on by one), then saves.
    virtual void ClaimGoal(int32_t slot) = 0;
};
ENGINE_INTERFACE(IStageSavedData, ISavedData);

class IStage : public virtual IEntityController, public virtual IModifiable {
public:
    // The active goal of each goal slot, in slot order; an empty entry for a
    // slot whose sequence is finished. A stage without goal slots has none.
    virtual std::vector<std::shared_ptr<IGoal>> activeGoals() const { return {}; }
    // The saved record that counts the goals claimed per slot; none for a
    // stage without goal slots.
    virtual std::shared_ptr<IStageSavedData> stageSavedData() const { return nullptr; }
};
ENGINE_INTERFACE(IStage, IEntityController, IModifiable);

} // namespace Ticwork
