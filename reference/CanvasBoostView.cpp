/*
 * Ties a row of widgets to one boost and branches on whether that boost casts to TimedBoost.
 * Initialize stores the boost, writes its id and sets the visibility, and only a timed boost goes
 * on to the slider, the toggle subscription and the refresh in Update. A null _timedBoost
 * therefore turns off both Update and Unsubscribe. The deactivate handler only calls the boost and
 * leaves the row's visibility to OnToggleBoost, which reads isActive again.
 */
#include "reference/CanvasBoostView.h"

#include <cstdint>

#include "economy/Boost.h"
#include "economy/BoostData.h"
#include "economy/BoostEvents.h"
#include "economy/IBoost.h"
#include "engine/core/GameObject.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "reference/ReferenceTimeText.h"

namespace Ticwork::Tools::Common {

// The boost, the container and the event manager are left out of the list and start null, so
// Unsubscribe on a copy does nothing and the source row keeps its subscription.
CanvasBoostView::CanvasBoostView(const CanvasBoostView& other)
    : ComponentImpl(other), _boostText(other._boostText), _infoButton(other._infoButton),
      _deactivateButton(other._deactivateButton), _progressSlider(other._progressSlider),
      _timeRemainingText(other._timeRemainingText), _modifierView(other._modifierView) {}

void CanvasBoostView::Awake() {
    if (Engine::Button* info = _infoButton.Get())
        info->onClick.AddListener(Engine::MakeDelegate(this, &CanvasBoostView::HandleInfoButtonClick));
    if (Engine::Button* deactivate = _deactivateButton.Get())
        deactivate->onClick.AddListener(Engine::MakeDelegate(this, &CanvasBoostView::HandleDeactivateButtonClick));
}

void CanvasBoostView::Initialize(std::shared_ptr<IBoost> boost,
                                 std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A row set up again drops what it followed before.
    Unsubscribe();
    // These members may be replaced only after Unsubscribe, which needs the old event manager and
    // the old boost to name the subscription it removes.
    _dependencyContainer = std::move(dependencyContainer);
    _eventManager = _dependencyContainer ? _dependencyContainer->Resolve<IEventManager>() : nullptr;
    _boost = std::move(boost);
    if (Engine::Label* label = _boostText.Get())
        label->SetText(_boost && _boost->boostData() ? _boost->boostData()->id() : std::string());
    gameObject()->SetActive(_boost && _boost->isActive());
    // The cast gives null for a missing boost as well as for a plain one, so the single test below
    // covers both. It also stops Update for a row that goes from a timed boost to a plain one.
    _timedBoost = std::dynamic_pointer_cast<TimedBoost>(_boost);
    Engine::Slider* slider = _progressSlider.Get();
    if (!_timedBoost) {
        if (slider != nullptr)
            slider->gameObject()->SetActive(false);
        return;
    }
    _timedBoost->Initialize();
    if (slider != nullptr) {
        slider->gameObject()->SetActive(true);
        // Update writes a share of the maximum duration, so the slider's full end has to be 1.
        slider->SetMaxValue(1);
    }
    // Unsubscribe passes the same handler and the same boost, so the two calls have to be changed
    // together.
    if (_eventManager)
        _eventManager->Subscribe<ToggleTimedBoostPlayerEvent>(Engine::MakeDelegate(this, &CanvasBoostView::OnToggleBoost),
                                                              _boost);
}

void CanvasBoostView::Cleanup() { Unsubscribe(); }

void CanvasBoostView::OnDestroy() { Unsubscribe(); }

void CanvasBoostView::Unsubscribe() {
    // The test is on _timedBoost and not on _boost because Initialize subscribes for timed boosts
    // only. No member is cleared here, so after Cleanup the row still holds its boost and Update
    // goes on refreshing it.
    if (_eventManager && _timedBoost)
        _eventManager->Unsubscribe<ToggleTimedBoostPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasBoostView::OnToggleBoost), _boost);
}

void CanvasBoostView::OnToggleBoost(ToggleTimedBoostPlayerEvent&) {
    gameObject()->SetActive(_boost && _boost->isActive());
}

void CanvasBoostView::HandleDeactivateButtonClick() {
    if (_boost)
        _boost->Deactivate();
}

void CanvasBoostView::HandleInfoButtonClick() {
    CanvasModifierView* panel = _modifierView.Get();
    if (panel == nullptr || !_boost)
        return;
    std::shared_ptr<IModifier> modifier = _boost;
    // A click while the panel is already open on this boost closes it. A hidden panel, or one open
    // on another modifier, falls through and is set up for this boost instead.
    if (panel->gameObject()->activeSelf() && panel->modifier() &&
        EventInstance(panel->modifier()) == EventInstance(modifier)) {
        panel->Cleanup();
        return;
    }
    panel->Initialize(std::move(modifier), _dependencyContainer);
}

void CanvasBoostView::Update() {
    if (!_timedBoost)
        return;
    const int64_t remaining = _timedBoost->timeRemaining();
    const int64_t maxDuration = _timedBoost->timedBoostData() ? _timedBoost->timedBoostData()->maxDuration() : 0;
    // Both values are converted before dividing, since integer division would give 0 until the
    // full duration: 45 left of 60 gives 0.75. A missing or zero maximum gives 0 and avoids the
    // division.
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(maxDuration > 0 ? static_cast<float>(remaining) / static_cast<float>(maxDuration) : 0.f);
    if (Engine::Label* label = _timeRemainingText.Get())
        label->SetText(FormatHoursMinutesSeconds(remaining, true));
}

ENGINE_COMPONENT(CanvasBoostView);

} // namespace Ticwork::Tools::Common
