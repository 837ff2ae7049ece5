#pragma once
// Trigger conditions: small one-shot watchers of one kind of happening that
// report once when it is met. An owner makes a live condition from its record
// (CreateCondition), starts it with the framework event bus and the stage it
// tracks for, attaches its handler, ticks it every frame when it is tickable,
// and cleans it up on the first report or when it stops tracking. A condition
// never reports from inside Start, and neither reports nor listens after
// Cleanup. An owner may clean a condition up (and let it go) from inside the
// report: the condition stays alive until its dispatch has returned.
#include <memory>
#include <string>

#include "cutscenes/plotpoint/IPlotPointData.h"
#include "engine/core/Delegate.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/ObjectData.h"

namespace Ticwork {
class IEventManager;
class IStage;
} // namespace Ticwork

namespace Ticwork::PlotPoint {

using OnActivationConditionMet = Engine::Delegate<void()>;

class IPlotPointActivationCondition {
public:
    virtual ~IPlotPointActivationCondition() = default;
    virtual void AddOnConditionMet(const OnActivationConditionMet& handler) = 0;
    virtual void RemoveOnConditionMet(const OnActivationConditionMet& handler) = 0;
    virtual void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) = 0;
    virtual void Cleanup() = 0;
};
ENGINE_INTERFACE(IPlotPointActivationCondition);

class BasePlotPointActivationCondition : public IPlotPointActivationCondition,
                                         public std::enable_shared_from_this<BasePlotPointActivationCondition> {
public:
    void AddOnConditionMet(const OnActivationConditionMet& handler) override { _onConditionMet.Add(handler); }
    void RemoveOnConditionMet(const OnActivationConditionMet& handler) override { _onConditionMet.Remove(handler); }
    // Keeps the bus and the stage; kinds subscribe after calling it.
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    // Drops every handler; kinds remove their subscriptions after calling it.
    void Cleanup() override;

    bool started() const { return _started; }
    bool cleanedUp() const { return _cleanedUp; }

protected:
    // Calls the attached handlers; nothing once cleaned up.
    virtual void FireConditionMet();

    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IStage> _stage;

private:
    Engine::MulticastDelegate<void()> _onConditionMet;
    bool _started = false;
    bool _cleanedUp = false;
};
ENGINE_CLASS(BasePlotPointActivationCondition, IPlotPointActivationCondition);

// A condition's record: its id and, in each kind, the fields of that kind.
class BasePlotPointActivationConditionData : public IPlotPointActivationConditionData {
public:
    std::string _id;
    ENGINE_JSON_BASE(BasePlotPointActivationConditionData, _id)

    const std::string& id() const override { return _id; }
};
ENGINE_CLASS(BasePlotPointActivationConditionData, IPlotPointActivationConditionData);

// The designer's asset of one condition record.
class BasePlotPointActivationConditionDataAsset : public Brasswick::Core::ObjectData {
public:
    virtual const BasePlotPointActivationConditionData* data() const = 0;
    const std::string& id() const;
    // The asset's name in logs: its Name, else its resource path.
    std::string name() const { return Name.empty() ? path() : Name; }
    ENGINE_JSON_FIELDS(BasePlotPointActivationConditionDataAsset, Brasswick::Core::ObjectData)
};
ENGINE_CLASS(BasePlotPointActivationConditionDataAsset, Brasswick::Core::ObjectData);

// The asset class of one kind: `_data` holds the record.
template <class Data>
class ActivationConditionDataAssetOf : public BasePlotPointActivationConditionDataAsset {
public:
    Data _data;
    ENGINE_JSON_FIELDS(ActivationConditionDataAssetOf, BasePlotPointActivationConditionDataAsset, _data)
    const BasePlotPointActivationConditionData* data() const override { return &_data; }
};

} // namespace Ticwork::PlotPoint
