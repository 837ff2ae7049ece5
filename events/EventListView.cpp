/*
 * Builds one button per list object, either a way back to a content or a live event, and keeps the
 * event kind up to date. Initialize picks the kind and, for an event, starts a timer whose
 * callback, OnTimerEnded, redraws caption, countdown and highlight. LoadEvent reads the list
 * object afresh on a tap and either switches content or opens a dialog. The timer callback holds a
 * bare pointer to the item, so ClearItem and OnDestroy both drop the timer.
 */
#include "events/EventListView.h"

#include "assets/CindervaleImageService.h"
#include "engine/core/GameObject.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "idle/TimerService.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/rewards/CurrencyReward.h"
#include "stage/AscensionUiSteps.h"
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "stage/DragonData.h"
#include "store/promotions/PromoDealOverlay.h"
#include "events/EventRewardOverlay.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/Visibility.h"
#include "ui/core/UIService.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::UI::SetVisible;

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::RichTextExtension;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::PromoDealTimer;

// All of these are optional, so a missing service leaves its member null and the methods below
// test for that before use.
void EventListViewItem::DeclareInjectedFields(Brasswick::Core::InjectedFields<EventListViewItem>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &EventListViewItem::_ticworkService, optional);
    fields.Inject("_imageService", &EventListViewItem::_imageService, optional);
    fields.Inject("_uiService", &EventListViewItem::_uiService, optional);
    fields.Inject("_liveEventService", &EventListViewItem::_liveEventService, optional);
    fields.Inject("_databaseService", &EventListViewItem::_databaseService, optional);
}

// Tries the concrete settings type first, then the base type and the interface, because the list
// object may hold the same settings under any of these pointer types. The casts give null for
// settings of another class, which callers treat as no event.
std::shared_ptr<CindervaleEventSettings> EventListViewItem::Event() const {
    if (auto settings = ListObject().Shared<CindervaleEventSettings>()) return settings;
    if (auto settings = ListObject().Shared<Ticwork::EventSettings>())
        return std::dynamic_pointer_cast<CindervaleEventSettings>(settings);
    return std::dynamic_pointer_cast<CindervaleEventSettings>(ListObject().Shared<Ticwork::IEventSettings>());
}

void EventListViewItem::Initialize() {
    ComponentListItem::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    Engine::BindClick(Button.Get(), this, &EventListViewItem::LoadEvent);
    // Comes before the early return, so an item initialized again with another value does not keep
    // the countdown of its former event.
    StopTimer();
    const std::shared_ptr<CindervaleEventSettings> event = Event();
    const std::string* contentId = MainGameContentId();
    if (!event && contentId == nullptr) return;

    SetVisible(MainGameParent.Get(), contentId != nullptr);
    SetVisible(EventParent.Get(), event != nullptr);
    SetVisible(StarBurst.Get(), event != nullptr);

    if (contentId != nullptr) {
        // Spell-book rewards earned inside an event fly to the button back to the main game.
        auto* target = gameObject()->GetOrAddComponent<CindervaleLaunchAtTargetUIRecipient>();
        // GetOrAddComponent reuses a recipient that is already there, so repeated initialization
        // does not stack them. Without a MainGameParent the item's own transform is the target.
        target->LaunchTargetTransform = MainGameParent ? MainGameParent->transform() : transform();
        target->SetType(Brasswick::UI::LaunchAtTargetUIRecipient::eTargetType::SpellbookRewardInEvent);
        _spellBookRewardTarget = Engine::Ref<CindervaleLaunchAtTargetUIRecipient>(target);
        // A content button needs no timer, content or reward image. Past this point event is not
        // null, because the check above let through only items with an event or a content id.
        return;
    }

    TicworkService* bridge = _ticworkService.Get();
    _timer = PromoDealTimer::Start(bridge ? bridge->ResolveFromTicwork<Ticwork::ITimerService>() : nullptr,
                                   [this] { OnTimerEnded(0); });
    SetVisible(StarBurst.Get(), !event->IsComingSoon());
    _content = bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    SetRewardImage();
}

std::string EventListViewItem::CurrentContentId() const { return _content ? _content->staticDataId() : std::string(); }

// First puts the labels back to the countdown layout, then lets the first matching state adjust
// them. The reset matters because the same item passes through several states: a claimable event
// hides TimeText and shows ClaimRewardsText, and the next run must start from neutral again. The
// count is not used, so the timer callback simply passes 0.
void EventListViewItem::OnTimerEnded(int64_t count) {
    (void)count;
    const std::shared_ptr<CindervaleEventSettings> event = Event();
    if (!event) return;
    SetVisible(ClaimRewardsText.Get(), false);
    SetVisible(TimeText.Get(), true);
    SetVisible(StarBurst.Get(), !event->IsComingSoon());
    if (event->isActive()) {
        RichTextExtension::SetLocalizedText(Text.Get(), ScriptLocalization::Get("TXT_EVENT"));
        CindervaleLiveEventService::UpdateTimeText(TimeText.Get(), event);
    } else if (event->CanClaimRewards(CurrentContentId())) {
        RichTextExtension::SetLocalizedText(Text.Get(), ScriptLocalization::Get("TXT_EVENT_FINISHED"));
        SetVisible(ClaimRewardsText.Get(), true);
        SetVisible(TimeText.Get(), false);
    } else if (event->IsComingSoon()) {
        RichTextExtension::SetLocalizedText(Text.Get(), ScriptLocalization::Get("TXT_EVENT_COMINGSOON"));
        CindervaleLiveEventService::UpdateTimeText(TimeText.Get(), event);
    }
}

void EventListViewItem::LoadEvent() {
    if (const std::string* contentId = MainGameContentId()) {
        // The empty settings id asks for a plain content switch, with no event world to enter.
        if (_liveEventService) _liveEventService->LoadContent(*contentId, std::string());
        return;
    }
    const std::shared_ptr<CindervaleEventSettings> event = Event();
    Brasswick::UI::UIService* ui = _uiService.Get();
    if (!event || ui == nullptr || !CanShowEventOverlay()) return;
    // Decided at the moment of the tap, not taken from the last timer run, so an event that became
    // claimable in between already opens the completion dialog.
    const bool claimable = event->CanClaimRewards(CurrentContentId());
    using Overlay = CindervaleUIService::eOverlayTypes;
    Brasswick::UI::OverlayBase* overlay = AscensionUiSteps::TryShowOverlay(
        ui, CindervaleUIService::Name(claimable ? Overlay::OverlayEventComplete : Overlay::OverlayEventRewards));
    // The cast gives null both when no overlay was shown and when it is of another class; the
    // event is then not handed over.
    if (auto* dialog = dynamic_cast<EventRewardOverlay*>(overlay)) dialog->SetEvent(event, false);
}

bool EventListViewItem::CanShowEventOverlay() const {
    const Brasswick::UI::UIService* ui = _uiService.Get();
    using Overlay = CindervaleUIService::eOverlayTypes;
    // Without a UI service nothing can be open, so this answers true; LoadEvent has already turned
    // back in that case. Both dialogs are checked, so an open rewards dialog also blocks the
    // completion dialog.
    return ui == nullptr || (!ui->CheckOverlay(CindervaleUIService::Name(Overlay::OverlayEventRewards)) &&
                             !ui->CheckOverlay(CindervaleUIService::Name(Overlay::OverlayEventComplete)));
}

void EventListViewItem::SetRewardImage() {
    const std::shared_ptr<CindervaleEventSettings> event = Event();
    // The conditional yields a temporary shared pointer, and binding it to a const reference keeps
    // it alive until the method ends.
    const std::shared_ptr<Ticwork::CurrencyRewardData>& prize = event ? event->TopPrizeRewardData() : nullptr;
    std::shared_ptr<DragonData> dragon =
        prize && _databaseService ? _databaseService->DragonDataFromCurrency(prize->currencyId()) : nullptr;
    // The portrait is found in steps: top prize, its currency id, the dragon of that currency, its
    // head shot name. If a step before the portrait fails, both images stay as they are.
    if (!dragon || !_imageService) return;
    const CindervaleImageService::Sprite sprite = _imageService->GetDragonPortrait(dragon->HeadShotName());
    // The template may set either image field or both, and each is handled on its own. When the
    // portrait itself is missing, the image is hidden.
    if (Brasswick::Core::StrokedImage* stroked = StrokedRewardImage.Get()) {
        stroked->SetImage(sprite, std::string());
        SetVisible(stroked, sprite.has_value());
    }
    if (Engine::Image* image = RewardImage.Get()) {
        if (sprite) image->SetSprite(sprite->qualifiedName());
        SetVisible(image, sprite.has_value());
    }
}

void EventListViewItem::StopTimer() { PromoDealTimer::Drop(_timer); }

void EventListViewItem::ClearItem() {
    StopTimer();
    if (CindervaleLaunchAtTargetUIRecipient* target = _spellBookRewardTarget.Get()) Engine::Object::Destroy(target);
    // Clearing the reference keeps a second ClearItem from destroying the recipient again, and
    // lets the next Initialize set a new one.
    _spellBookRewardTarget = {};
    ComponentListItem::ClearItem();
}

void EventListViewItem::OnDestroy() {
    // Covers an item destroyed without ClearItem, whose timer would otherwise call into a deleted
    // object.
    StopTimer();
    ComponentListItem::OnDestroy();
}

ENGINE_COMPONENT(EventListViewItem);
ENGINE_COMPONENT(EventListView);

} // namespace Cindervale
