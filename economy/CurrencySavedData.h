#pragma once
// The saved record of one currency: its amount, whether it is available and
// whether its amount has ever been set. Stored as
//     {"_timeCreated": ..., "_timeModified": ..., "_amount": 12.5, "_available": true, "_obtained": true}
// Amounts are stored as JSON numbers, so a record only ever holds finite amounts.
#include <memory>
#include <string>

#include "economy/ICurrency.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class CurrencySavedData : public BaseSavedData, public virtual ICurrencySavedData, public virtual IUnlockableSavedData {
public:
    // For the serializer, which reads into empty instances.
    CurrencySavedData() = default;
    // A new record: amount 0, not obtained, available as the data says.
    CurrencySavedData(std::string savedId, const IDependencyContainer& container, bool defaultAvailable);

    double amount() const override { return _amount; }
    // Also marks the currency obtained. A non-finite amount is refused
    // (logged, nothing changes): it has no JSON form.
    void SetAmount(double amount) override;
    bool available() const override { return _available; }
    bool obtained() const override { return _obtained; }
    void SetAvailability(bool available) override;
    // Amount 0, not available, not obtained.
    void Reset() override;

private:
    double _amount = 0;
    bool _available = false;
    bool _obtained = false;

    ENGINE_JSON_FIELDS(CurrencySavedData, BaseSavedData, _amount, _available, _obtained)
    TICWORK_SAVED_DATA(CurrencySavedData)
};
ENGINE_CLASS(CurrencySavedData, BaseSavedData, ICurrencySavedData, IUnlockableSavedData);

} // namespace Ticwork
