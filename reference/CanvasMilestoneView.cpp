/*
 * Binds one row to a milestone and paints it from two sources: the saved progress once at set-up,
 * then the amount carried by each MilestoneProgressEvent. Both go through UpdateMilestone. The
 * stored milestone and event manager also identify the subscription, so Initialize replaces them
 * only after Cleanup has used them.
 */
#include "reference/CanvasMilestoneView.h"

#include <algorithm>
#include <string>

#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/IEventContent.h"

namespace Ticwork::Tools::Common {

CanvasMilestoneView::CanvasMilestoneView(const CanvasMilestoneView& other)
    : ComponentImpl(other), _milestoneTitle(other._milestoneTitle), _milestoneReward(other._milestoneReward),
      _progressSlider(other._progressSlider), _progressText(other._progressText) {}

void CanvasMilestoneView::Initialize(std::shared_ptr<IMilestone> milestone,
                                     std::shared_ptr<IEventManager> eventManager) {
    // A row set up again follows only its new milestone.
    Cleanup();
    _milestone = std::move(milestone);
    _eventManager = std::move(eventManager);
    if (_eventManager && _milestone)
        _eventManager->Subscribe<MilestoneProgressEvent>(
            Engine::MakeDelegate(this, &CanvasMilestoneView::OnMilestoneProgress), _milestone);
    // A null milestone leaves the labels and slider as they were; only the old subscription is
    // gone.
    if (!_milestone)
        return;
    const std::shared_ptr<IMilestoneData> data = _milestone->milestoneData();
    if (Engine::Label* title = _milestoneTitle.Get())
        title->SetText(data ? data->id() : std::string());
    if (Engine::Label* reward = _milestoneReward.Get())
        reward->SetText("Reward ID: milestone reward removed for cindervale");
    // Without saved data the row is first painted at 0.
    const std::shared_ptr<IMilestoneSavedData> saved = _milestone->milestoneSavedData();
    UpdateMilestone(saved ? saved->progress() : 0);
}

void CanvasMilestoneView::OnMilestoneProgress(MilestoneProgressEvent& milestoneProgressEvent) {
    UpdateMilestone(milestoneProgressEvent.currentProgression());
}

void CanvasMilestoneView::UpdateMilestone(double currentProgression) {
    if (!_milestone)
        return;
    // The slider reads the milestone's own normalized value, so the argument affects only the
    // text.
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(_milestone->normalizedProgress());
    const std::shared_ptr<IMilestoneData> data = _milestone->milestoneData();
    // Missing data gives a target of 0. With a target of 100, a progress of 130 goes to the
    // formatter as 100, while 40 stays 40.
    const double target = data ? data->targetAmount() : 0;
    if (Engine::Label* text = _progressText.Get())
        text->SetText(NumberFormatter::FormatDouble(std::min(currentProgression, target), false) + " / " +
                      NumberFormatter::FormatDouble(target, false));
}

// Both members stay set, so milestone() still returns the last milestone after this.
void CanvasMilestoneView::Cleanup() {
    if (_eventManager && _milestone)
        _eventManager->Unsubscribe<MilestoneProgressEvent>(
            Engine::MakeDelegate(this, &CanvasMilestoneView::OnMilestoneProgress), _milestone);
}

void CanvasMilestoneView::OnDestroy() { Cleanup(); }

ENGINE_COMPONENT(CanvasMilestoneView);

} // namespace Ticwork::Tools::Common
