#pragma once
// The ad boost: the content's timed production boost that a watched advertisement starts.
// AdBoostView is the navigation bar's widget: it shows whether the boost runs (and how long
// it still lasts) and opens the watch-ad dialog; when the dialog reports a completed
// advertisement the widget waits a quarter of a second of frame time, counted in its
// per-frame update, then activates the boost (a second completion meanwhile restarts the
// wait, so it activates once). WatchAdConfirmation is that dialog ("OverlayWatchAd"): the
// boost's remaining time against its maximum, the watch button, and a fail notice when the
// advertisement fails. Main thread only.
#include "ui/core/ViewBase.h"
#include "ui/widgets/FillableBar.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ticwork {
class IEventManager;
class OfflineProgressEndEvent;
class TimedBoost;
} // namespace Ticwork
namespace Brasswick::Core {
class AdService;
class AnalyticsService;
} // namespace Brasswick::Core
namespace Cindervale {
class CindervaleImageService;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::UI {

class CindervaleUIService;

class AdBoostView : public Engine::ComponentImpl<AdBoostView, Core::BaseBehaviour> {
public:
    static constexpr float AdSuccessDelaySeconds = 0.25f;

    static void DeclareInjectedFields(Core::InjectedFields<AdBoostView>& fields);

    std::vector<Engine::Ref<Engine::GameObject>> BoostActiveObjects;
    std::vector<Engine::Ref<Engine::GameObject>> BoostInactiveObjects;
    Engine::Ref<Engine::Label> AdBoostTimerText;
    // The widget's tap: WatchAd.
    Engine::Ref<Engine::Button> WatchAdButton;

    // At the bar's stage set-up: the content's boost, the end of the offline catch-up and the
    // HUD set followed.
    void Initialize();
    void Clear();
    // Every frame: the remaining time while the boost runs, and the delayed activation.
    void UpdateItem();
    // Opens the watch-ad dialog with the boost.
    void WatchAd();
    // Shown exactly when the AdBoostContainer element may show and the boost is (is not) active.
    void CheckEnableFromFlags(int32_t flags);

    const std::shared_ptr<Ticwork::TimedBoost>& timedBoost() const { return _timedBoost; }
    float adSuccessDelay() const { return _adSuccessDelay; }

    ENGINE_JSON_BASE(AdBoostView, BoostActiveObjects, BoostInactiveObjects, AdBoostTimerText, WatchAdButton)

protected:
    void OnTeardown() override;

private:
    void OnOfflineProgressEnd(Ticwork::OfflineProgressEndEvent&) { CheckEnableFromFlags(0); }
    void Unsubscribe();

    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    Engine::Ref<CindervaleUIService> _uiService;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::TimedBoost> _timedBoost;
    float _adSuccessDelay = -1.0f;
};
ENGINE_CLASS(AdBoostView, Core::BaseBehaviour);

class WatchAdConfirmation : public Engine::ComponentImpl<WatchAdConfirmation, YesNoOverlay> {
public:
    static constexpr const char* kOverlayName = "OverlayWatchAd";

    static void DeclareInjectedFields(Core::InjectedFields<WatchAdConfirmation>& fields);

    // Called after a completed advertisement.
    std::function<void()> OnAdWatchedSuccessAction;

    Engine::Ref<FillableBar> TimeRemainingFillableBar;
    Engine::Ref<Engine::Label> TimerText;
    Engine::Ref<Engine::GameObject> BoostActiveContainer;
    Engine::Ref<Engine::GameObject> BoostInactiveContainer;
    Engine::Ref<Engine::GameObject> WatchAdFailContainer;
    Engine::Ref<Engine::Image> CurrencyCoinImageUnactivated;
    Engine::Ref<Engine::Image> CurrencyCoinImageActivated;

    void Initialize() override;
    using YesNoOverlay::Initialize;
    // The boost shown; without one the layout's defaults stay and updates are ignored.
    void Initialize(std::shared_ptr<Ticwork::TimedBoost> timedBoost);
    void UpdateView() override;
    // The watch button: plays the advertisement; the dialog stays open.
    void SuccessSelected() override;
    void DismissSelected() override;

    // How many times the timer text was written.
    int TimerTextWrites() const { return _timerTextWrites; }

    ENGINE_JSON_FIELDS(WatchAdConfirmation, YesNoOverlay, TimeRemainingFillableBar, TimerText, BoostActiveContainer,
                       BoostInactiveContainer, WatchAdFailContainer, CurrencyCoinImageUnactivated,
                       CurrencyCoinImageActivated)

private:
    void ShowActiveState();
    void AdCompleted();
    void AdFailed();

    std::shared_ptr<Core::AnalyticsService> _analyticsService;
    Engine::Ref<Core::AdService> _adService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    std::shared_ptr<Ticwork::TimedBoost> _timedBoost;
    std::string _timerFormatText;
    int _timerTextWrites = 0;
};
ENGINE_CLASS(WatchAdConfirmation);


} // namespace Brasswick::UI
