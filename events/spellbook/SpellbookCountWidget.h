#pragma once
// The top bar's spell-book widget. When the active season gains points, completes a prize or
// completes the whole season, it waits for a quiet moment on the gameplay screen (no dialog,
// no cut-scene), plays its activation timeline while a spell-book icon flies to the spell-book
// target, animates its bar, sends a reward icon to the spell-book reward target when a prize
// was won (the spell-book badges are told 1.35 s later), and plays its deactivation timeline.
// It reads the season book and the service's saved `active` flag and changes nothing.
//
// There is no queue: each call runs its own sequence and sequences started close together run
// side by side, each waiting on its own timelines and bar. A bar wait ends when the bar's fill
// arrives, when a later sequence takes the bar's FillCompleted callback, or when the bar stops
// running; a timeline that cannot run (its object hidden) counts as played. So no sequence is
// left waiting on a notice that will not come. Sequences run as routines of the UI service (a
// component that lives as long as the screens) so a hidden top bar does not end them; they end
// when the widget goes.
#include <memory>

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/core/UIBreadCrumbBase.h"
#include "ui/widgets/FillableBar.h"

namespace Ticwork {
class ClearContentPlayerEvent;
class IEventManager;
namespace Cindervale {
class SeasonSpellBook;
class SpellBookPrizeCollectRewardEvent;
} // namespace Cindervale
} // namespace Ticwork
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class NISService;
class TicworkService;

class SpellbookCountWidget : public Engine::ComponentImpl<SpellbookCountWidget, Brasswick::Core::BaseBehaviour> {
public:
    using eTargetType = Brasswick::UI::LaunchAtTargetUIRecipient::eTargetType;
    // Scaled seconds.
    static constexpr float kPause = 0.5f;
    static constexpr float kBreadcrumbDelay = 1.35f;

    Engine::Ref<Brasswick::UI::FillableBar> progressBar;
    Engine::Ref<Engine::Timeline> InitializePlayable;
    Engine::Ref<Engine::Timeline> ActivatePlayable;
    Engine::Ref<Engine::Timeline> DeactivatePlayable;
    Engine::Ref<Engine::Timeline> PrizeCompletePlayable;
    Engine::Ref<Engine::Transform> SpellbookFromTransform;
    Engine::Ref<Engine::Transform> RewardFromTransform;
    Engine::Ref<LaunchAtTargetUIInstance> ReceiveSpellbookLaunchTemplate;
    Engine::Ref<LaunchAtTargetUIInstance> LaunchRewardLaunchTemplate;

    // The first frame: plays InitializePlayable, then injects the marked fields.
    void OnFirstFrame() override;

    // The gameplay screen is shown, no dialog is open (the permanent bars do not count) and
    // no cut-scene runs.
    bool canShow() const;

    // Fire-and-forget. Initialize only sets the bar (none: the bar is left as it is).
    void Initialize(std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book);
    void UpdateProgress(std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book);
    void CompletePrice(std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book);
    void Complete(std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book);

    Engine::Task<void> Activate();
    Engine::Task<void> Deactivate();
    // Plays the timeline and completes on the first frame check after it stopped; at once
    // without a timeline or when it cannot run.
    Engine::Task<void> AwaitPlayable(Engine::Timeline* director);
    // The bar towards the book's current prize (maximum, then value); at once without a book.
    Engine::Task<void> UpdateProgressBar(std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book);
    // The bar to its present maximum, or to 0.
    Engine::Task<void> FillProgressBar(bool max);
    // A flight from `from` to the latest target of the type; none without a target.
    void Launch(Engine::Transform* from, LaunchAtTargetUIInstance* launchTemplate, eTargetType type);
    // After kBreadcrumbDelay, every registered spell-book badge is notified.
    void NotifyBreadcrumb();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<SpellbookCountWidget>& fields);

    ENGINE_JSON_BASE(SpellbookCountWidget, progressBar, InitializePlayable,
                       ActivatePlayable, DeactivatePlayable, PrizeCompletePlayable, SpellbookFromTransform,
                       RewardFromTransform, ReceiveSpellbookLaunchTemplate, LaunchRewardLaunchTemplate)

private:
    enum class eSequence { Progress, Prize, Season };
    struct FillWait;

    void StartSequence(std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book, eSequence sequence);
    // Where the sequences run: the UI service while it is live, else the widget itself.
    Engine::Component* RoutineOwner();
    // Hands the bar's FillCompleted to a new wait; the wait it replaces ends.
    std::shared_ptr<FillWait> TakeFill();
    bool SequenceMayShow(const std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook>& book) const;

    static Engine::Task<void> Run(Engine::Ref<SpellbookCountWidget> self,
                                  std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book, eSequence sequence);
    static Engine::Task<void> Play(Engine::Ref<SpellbookCountWidget> self,
                                   std::shared_ptr<Ticwork::Cindervale::SeasonSpellBook> book, eSequence sequence);
    static Engine::Task<void> WaitForStop(Engine::Ref<Engine::Timeline> director,
                                          Engine::Timeline::Notification::Listener listener,
                                          std::shared_ptr<bool> stopped);
    static Engine::Task<void> WaitForFill(Engine::Ref<Brasswick::UI::FillableBar> bar, std::shared_ptr<FillWait> wait);
    static Engine::Task<void> NotifyLater(Engine::Ref<SpellbookCountWidget> self);

    Engine::Ref<Brasswick::UI::CindervaleUIService> _uiService;
    Engine::Ref<NISService> nisService;
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<FillWait> _fill;
};
ENGINE_CLASS(SpellbookCountWidget, Brasswick::Core::BaseBehaviour);

// The spell-book badge (the navigation bar's spell-book button): shown while the active
// season has a completed prize that is not collected; the count widget notifies it when a
// prize is won, and a collect that leaves nothing to collect consumes it.
class UIBreadCrumbSpellbook : public Engine::ComponentImpl<UIBreadCrumbSpellbook, Brasswick::UI::UIBreadCrumbBase> {
public:
    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<UIBreadCrumbSpellbook>& fields);

    // The base, the collect notices of the framework bus (one subscription), then CheckNotify.
    void Initialize() override;
    void Shutdown() override;
    // Notify while a completed prize of the active season is not collected, else Consume.
    void CheckNotify();

    ENGINE_JSON_FIELDS(UIBreadCrumbSpellbook, Brasswick::UI::UIBreadCrumbBase)

protected:
    void OnTeardown() override;

private:
    void Listen(bool listen);
    void OnSpellBookPrizeCollectReward(Ticwork::Cindervale::SpellBookPrizeCollectRewardEvent& event);

    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
};
ENGINE_CLASS(UIBreadCrumbSpellbook, Brasswick::UI::UIBreadCrumbBase);

} // namespace Cindervale
