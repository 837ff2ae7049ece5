#pragma once
// What the begin-ascension dialog asks of the day's ascension, the gacha, the dragon slots
// and its stage-progress list. The services of those features implement these; the dialog
// finds them in the container (each optional) and the progress list among its layout's
// components.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::UI {

class IAscensionStart {
public:
    virtual ~IAscensionStart() = default;
    // The ascension power of the day's dragons, with or without the base bite power.
    virtual double GetAscensionPower(bool includeBaseBitePower) const = 0;
    // Leaves the stage for the ascension.
    virtual void BeginAscension() = 0;
};
ENGINE_INTERFACE(IAscensionStart);

class IHardCurrencyBonus {
public:
    virtual ~IHardCurrencyBonus() = default;
    // The hard-currency bonus the gacha pays for the day's dragons.
    virtual double GetTotalHardCurrencyBonus() const = 0;
};
ENGINE_INTERFACE(IHardCurrencyBonus);

// One mark per goal the stage requires, complete or not.
class IStageProgressMarks {
public:
    virtual ~IStageProgressMarks() = default;
    // Replaces the marks by `count` incomplete ones.
    virtual void FillMarks(int count) = 0;
    virtual int MarkCount() const = 0;
    virtual void SetMarkComplete(int index, bool complete) = 0;
};
ENGINE_INTERFACE(IStageProgressMarks);

} // namespace Brasswick::UI
