#pragma once
// Contracts of boosts: modifiers the player switches on and off. While a
// boost is active its records change payouts, durations or costs. Switching
// is a player-state event that edits the boost's saved record before the
// handlers run and is also a ModifierIndexChangedEvent, so producers
// recompute. A timed boost is active until an end time on the framework clock.
#include <memory>

#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/SavedData.h"

namespace Ticwork {

// A boost record: the modifier records, the saved record and the entity in one.
class IBoostData : public virtual IModifierDataCollection, public virtual IEntityData, public ISavedDataProvider {};
ENGINE_INTERFACE(IBoostData, IModifierDataCollection, IStaticData, ISavedDataProvider, IEntityData);

class IBoostSavedData : public virtual ISavedData {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};
ENGINE_INTERFACE(IBoostSavedData, ISavedData);

// Marker of the data assets that hold one boost record.
class IBoostDataAsset : public virtual IGuidReferenceableAsset<> {};
ENGINE_INTERFACE(IBoostDataAsset);

class IBoost : public virtual IModifier {
public:
    virtual std::shared_ptr<IBoostData> boostData() const = 0;
    // The plain boost's saved record; null for a timed boost, whose record
    // has an end time instead of a flag.
    virtual std::shared_ptr<IBoostSavedData> boostSavedData() const = 0;
    virtual bool isActive() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};
ENGINE_INTERFACE(IBoost, IModifier, IEntityController);

} // namespace Ticwork
