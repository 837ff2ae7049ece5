#pragma once
// The event dialog ("OverlayEventRewards" for an event that cannot be claimed
// where the player is, "OverlayEventComplete" for one that can): the event's
// countdown (refreshed every 500 ms on the framework clock), its title (the
// coming-soon caption until it starts), its description with the currency
// tags replaced by the event's currency names, its top prize, the list of
// milestone rewards and the buttons to enter the event and to claim its
// rewards. A page-swap button shows the description or the reward list.
//
// The opener shows the dialog and calls SetEvent right after. Claiming runs
// the settings' claim step behind one waiting dialog and then closes this
// one; a second claim tap while a claim runs is ignored. Layout fields are
// set in the templates.
#include <memory>
#include <string>

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "collection/DragonCardView.h"
#include "events/EventRewardListView.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"

namespace Brasswick::UI {
class UIService;
}
namespace Ticwork {
class IContent;
class ITimerService;
namespace Cindervale {
class CindervaleEventSettings;
class CurrencyAssetData;
class PromoDealTimer;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {

class CindervaleLiveEventService;

class EventRewardOverlay : public Engine::ComponentImpl<EventRewardOverlay, Brasswick::UI::OverlayBase> {
public:
    Engine::Ref<Engine::Timeline> InEventPlayable;
    Engine::Ref<Engine::Timeline> NotInEventPlayable;
    Engine::Ref<EventRewardListView> RewardListView;
    Engine::Ref<Engine::GameObject> DescriptionObject;
    Engine::Ref<Engine::Label> TimeText;
    Engine::Ref<Engine::Label> TopPrizeText;
    Engine::Ref<Engine::Label> SwapViewButtonText;
    Engine::Ref<Engine::Button> StartButton;
    Engine::Ref<DragonCardViewItem> TopPrizeDragon;
    // ClaimRewards and ToggleDescription.
    Engine::Ref<Engine::Button> ClaimButton;
    Engine::Ref<Engine::Button> SwapViewButton;

    // Binds the buttons.
    void Initialize() override;
    using OverlayBase::Initialize;

    void SetEvent(std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings, bool showDescription);
    // Closes the dialog; an event in progress is entered.
    void StartEvent();
    // Claims behind the waiting dialog, then closes; ignored while a claim runs.
    void ClaimRewards();
    void ToggleDescription();
    // The reward list instead of the description; the flag and the caption stay.
    void ShowRewards();
    void ShowDescription();
    // "shrd_tag_currency_game" becomes the game currency's name, then
    // "shrd_tag_currency_soft" the soft currency's.
    static void ReplaceTags(std::string& toReplace, const Ticwork::Cindervale::CurrencyAssetData* currencyAsset);
    void UpdateView() override;

    const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>& Event() const { return _event; }
    bool showingDescription = false;
    bool IsClaiming() const { return _claiming; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<EventRewardOverlay>& fields);

    ENGINE_JSON_FIELDS(EventRewardOverlay, Brasswick::UI::OverlayBase, InEventPlayable, NotInEventPlayable,
                       RewardListView, DescriptionObject, TimeText, TopPrizeText, SwapViewButtonText, StartButton,
                       TopPrizeDragon, ClaimButton, SwapViewButton)

protected:
    void OnTeardown() override;

private:
    void SetupTopPrize();
    void RefreshTimeText();
    static Engine::Task<void> ClaimRewardsAsync(Engine::Ref<EventRewardOverlay> self);

    Engine::Ref<TicworkService> _ticworkService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<CindervaleLiveEventService> _liveEventService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<CindervaleImageService> _imageService;
    std::shared_ptr<Ticwork::IContent> _content;
    std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> _event;
    // The countdown's 500 ms looping subscription on the framework clock.
    std::shared_ptr<Ticwork::Cindervale::PromoDealTimer> _timer;
    bool _claiming = false;
};
ENGINE_CLASS(EventRewardOverlay, Brasswick::UI::OverlayBase);

} // namespace Cindervale
