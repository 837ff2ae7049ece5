#pragma once
// The identity of the plot-point records: every one is a static record with a
// string id that belongs to no content. Records point at each other by id
// and are resolved through the plot-point store.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork::PlotPoint {

class IPlotPointActivationCondition;

class IPlotPointData : public IStaticData {
public:
    bool isContentSpecific() const override { return false; }
};
ENGINE_INTERFACE(IPlotPointData, IStaticData);

// A trigger condition's record: it makes a live condition with its fields.
class IPlotPointActivationConditionData : public IPlotPointData {
public:
    virtual std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const = 0;
};
ENGINE_INTERFACE(IPlotPointActivationConditionData, IPlotPointData);

} // namespace Ticwork::PlotPoint
