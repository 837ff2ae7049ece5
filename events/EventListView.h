#pragma once
// The live-event buttons of the gameplay screen (its `_eventList`). The
// screen fills the list with a mixed set of values:
// - a content id (std::string): a button back to that content;
// - an event's settings: a button showing the event's state and countdown
//   (every 500 ms on the framework clock) and its top-prize dragon. States,
//   first match wins: active (in progress: caption TXT_EVENT, countdown to
//   the end, highlight), claimable (ended, joined, claimable in the current
//   content: TXT_EVENT_FINISHED, the claim hint instead of the countdown),
//   coming soon (TXT_EVENT_COMINGSOON, countdown to the start). A tap opens
//   the event dialog, "OverlayEventComplete" for a claimable event, else
//   "OverlayEventRewards"; nothing opens while either dialog is open.
// Layout fields are set in the gameplay screen's template.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/InjectAttribute.h"
#include "stage/HudGameplayView.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/hud/StrokedImage.h"

namespace Brasswick::UI {
class UIService;
}
namespace Ticwork {
class IContent;
namespace Cindervale {
class CindervaleEventSettings;
class PromoDealTimer;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class CindervaleLaunchAtTargetUIRecipient;
class CindervaleLiveEventService;
class TicworkService;

class EventListViewItem : public Engine::ComponentImpl<EventListViewItem, Brasswick::UI::ComponentListItem> {
public:
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::GameObject> MainGameParent;
    Engine::Ref<Engine::GameObject> EventParent;
    Engine::Ref<Engine::Label> Text;
    Engine::Ref<Engine::Label> TimeText;
    Engine::Ref<Engine::Label> ClaimRewardsText;
    Engine::Ref<Engine::Image> RewardImage;
    Engine::Ref<Brasswick::Core::StrokedImage> StrokedRewardImage;
    // The highlight behind an event that has started.
    Engine::Ref<Engine::GameObject> StarBurst;

    // The list object as an event's settings; null for anything else.
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> Event() const;
    // The list object as a content id; null for anything else.
    const std::string* MainGameContentId() const { return ListObject().As<std::string>(); }

    void Initialize() override;
    void ClearItem() override;
    void OnDestroy() override;
    // The state display of an event item; run every 500 ms.
    void OnTimerEnded(int64_t count);
    // The button.
    void LoadEvent();
    // Neither event dialog is open.
    bool CanShowEventOverlay() const;
    void SetRewardImage();
    // The item's countdown runs (an event item between Initialize and ClearItem).
    bool HasTimer() const { return _timer != nullptr; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<EventListViewItem>& fields);

    ENGINE_JSON_FIELDS(EventListViewItem, Brasswick::UI::ComponentListItem, Button, MainGameParent, EventParent, Text,
                       TimeText, ClaimRewardsText, RewardImage, StrokedRewardImage, StarBurst)

private:
    // The current content's data id; empty without a content.
    std::string CurrentContentId() const;
    void StopTimer();

    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleImageService> _imageService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<CindervaleLiveEventService> _liveEventService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::IContent> _content;
    std::shared_ptr<Ticwork::Cindervale::PromoDealTimer> _timer;
    Engine::Ref<CindervaleLaunchAtTargetUIRecipient> _spellBookRewardTarget;
};
ENGINE_CLASS(EventListViewItem);

class EventListView : public Engine::ComponentImpl<EventListView, Brasswick::UI::ComponentList<EventListViewItem>>,
                      public IGameplayButtonList {
public:
    // The screen refills the list whenever an event starts or ends: items are not pooled.
    void FillButtons(const std::vector<Brasswick::UI::ListObject>& entries) override { FillList(entries, true, false); }
    void ClearButtons() override { ClearList(false); }

    ENGINE_JSON_BASE(EventListView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(EventListView, IGameplayButtonList);

} // namespace Cindervale
