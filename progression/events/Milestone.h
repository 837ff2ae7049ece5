#pragma once
// The entity of a milestone: a target amount of one currency. While it is
// the active milestone of its event content and below its target it counts
// every gain of that currency (spending and losses change nothing) and
// reports each change with a MilestoneProgressEvent; the content decides
// when it is complete. A milestone whose currency the currency manager does
// not know never counts.
#include <memory>
#include <string>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "progression/events/IEventContent.h"
#include "progression/events/MilestoneData.h"

namespace Ticwork {

class Milestone : public virtual IMilestone, public std::enable_shared_from_this<Milestone> {
public:
    // Keeps the record only when it is a MilestoneData and the saved record
    // only when it is a MilestoneSavedData; looks the currency up once.
    explicit Milestone(MilestoneParameters parameters);
    ~Milestone() override;
    Milestone(const Milestone&) = delete;
    Milestone& operator=(const Milestone&) = delete;

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IMilestoneData> milestoneData() const override { return _milestoneData; }
    std::shared_ptr<IMilestoneSavedData> milestoneSavedData() const override { return _milestoneSavedData; }
    double targetProgression() const override;
    float normalizedProgress() const override;
    bool canClaim() const override { return normalizedProgress() >= 1; }
    // Stops counting and forgets the currency; the milestone stays cached.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    void Activate(double initialProgress) override;
    void Deactivate() override;

    const std::shared_ptr<ICurrency>& targetCurrency() const { return _targetCurrency; }

protected:
    virtual void OnCurrencyChanged(CurrencyChangedEvent& event);
    virtual void SendOnProgress(double current, double target, double difference);

private:
    double Progress() const;
    EventHandler<CurrencyChangedEvent> CurrencyHandler();
    void UnsubscribeCurrency();

    const std::string _instanceId;
    const std::shared_ptr<MilestoneData> _milestoneData;
    const std::shared_ptr<MilestoneSavedData> _milestoneSavedData;
    const std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ICurrency> _targetCurrency;
};
ENGINE_CLASS(Milestone, IMilestone);

} // namespace Ticwork
