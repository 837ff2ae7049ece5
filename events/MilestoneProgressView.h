#pragma once
// The live event's progress widget of the top bar: one mark per milestone of
// the event (complete ones filled, the newest completion animated), a bar
// over the milestones up to and including the active one (those after it do
// not count), the reward of the active milestone and the event's countdown
// (every 500 ms on the framework clock). The bar shows no maximum once every
// milestone is done, and is then full.
//
// The top bar sets it up at every stage set-up, in every content; outside an
// event's world it only holds its bus subscriptions and the message listener.
// Each set-up removes and then adds its handlers, so it holds one
// subscription per event however often it is set up; Clear drops them. The
// reward button opens the event dialog.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/HudStageProgressView.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/TicworkNumbers.h"

namespace Brasswick::Core {
class RandomService;
}
namespace Brasswick::UI {
class UIService;
}
namespace Ticwork {
class CurrencyChangedEvent;
class ICurrency;
class ICurrencyManager;
class IContent;
class IEventManager;
class ILoaderService;
class IMilestone;
class IRewardManager;
class ITimerService;
class MilestoneCompletedPlayerEvent;
class StageInitializedEvent;
namespace Cindervale {
class CindervaleEventContent;
class CindervaleEventSettings;
class PromoDealTimer;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {

class CindervaleMain;
class TicworkService;

class MilestoneProgressListItem
    : public Engine::ComponentImpl<MilestoneProgressListItem, StageProgressListItem> {
public:
    ENGINE_JSON_FIELDS(MilestoneProgressListItem, StageProgressListItem)
};
ENGINE_CLASS(MilestoneProgressListItem);

// Its values are the milestone indexes.
class MilestoneProgressList
    : public Engine::ComponentImpl<MilestoneProgressList, Brasswick::UI::ComponentList<MilestoneProgressListItem>> {
public:
    ENGINE_JSON_BASE(MilestoneProgressList, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(MilestoneProgressList);

class MilestoneProgressView : public Engine::ComponentImpl<MilestoneProgressView, Brasswick::Core::BaseBehaviour> {
public:
    // What the bar shows for a milestone track.
    struct BarValues {
        bool showMaxValue = true;
        double maxValue = 1;
        double currentValue = 0;
        // The current value is set from the maximum first (the bar starts full).
        bool currentFromMax = false;
    };

    Engine::Ref<::Cindervale::MilestoneProgressList> MilestoneProgressList;
    Engine::Ref<Brasswick::UI::TicworkFillableBar> ActiveMilestoneProgressBar;
    Engine::Ref<Brasswick::UI::CindervaleRewardListView> RewardView;
    Engine::Ref<Engine::Timeline> MilestoneCompletePlayable;
    Engine::Ref<Engine::Label> EventTimerText;
    Engine::Ref<Engine::Button> RewardButton;

    void Initialize(std::shared_ptr<Ticwork::IContent> aContent, std::shared_ptr<Ticwork::IEventManager> aEventManager);
    // Drops the bus subscriptions and the countdown, empties the marks and the reward.
    void Clear();
    // Opens the event dialog for the current event.
    void OnRewardSelected();

    virtual void OnMilestoneCompleted(Ticwork::MilestoneCompletedPlayerEvent& completed);
    virtual void OnStageInitialized(Ticwork::StageInitializedEvent& initialized);
    virtual void OnCurrencyChanged(Ticwork::CurrencyChangedEvent& changed);

    // The marks and the bar.
    void UpdateProgression(bool milestoneCompleted);
    void UpdateCurrentMilestoneProgress();
    // Not awaited by its callers.
    Engine::Task<void> UpdateReward();

    // Nothing active: an empty bar; every milestone done: full, no maximum; otherwise the
    // milestones up to the active one, with the active one's share done.
    static BarValues MilestoneBar(const std::vector<std::shared_ptr<Ticwork::IMilestone>>& milestones,
                                  const Ticwork::IMilestone* activeMilestone, bool allCompleted, double eventProgress);

    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventContent>& EventContent() const { return eventContent; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<MilestoneProgressView>& fields);

    ENGINE_JSON_BASE(MilestoneProgressView, MilestoneProgressList, ActiveMilestoneProgressBar, RewardView,
                     MilestoneCompletePlayable, EventTimerText, RewardButton)

protected:
    void OnTeardown() override;

private:
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> CurrentEventSettings() const;
    void SubscribeBus(bool subscribe);
    void SubscribeCurrency(bool subscribe);
    void OnActiveMilestoneSet();
    void RefreshTimeText();
    static Engine::Task<void> UpdateRewardAsync(Engine::Ref<MilestoneProgressView> self);

    std::shared_ptr<Ticwork::IEventManager> eventManager;
    std::shared_ptr<Ticwork::IRewardManager> rewardManager;
    std::shared_ptr<Ticwork::ICurrencyManager> currencyManager;
    std::shared_ptr<Ticwork::ILoaderService> loaderService;
    std::shared_ptr<Ticwork::IContent> content;
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventContent> eventContent;
    Engine::Ref<CindervaleMain> main;
    std::shared_ptr<Ticwork::ICurrency> _targetCurrency;
    Engine::Ref<TicworkService> ticworkService;
    std::shared_ptr<Brasswick::Core::RandomService> randomService;
    Engine::Ref<Brasswick::UI::UIService> uiService;
    std::shared_ptr<Ticwork::ITimerService> timerService;
    std::shared_ptr<Ticwork::Cindervale::PromoDealTimer> _timer;
    bool _messageListening = false;
};
ENGINE_CLASS(MilestoneProgressView, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
