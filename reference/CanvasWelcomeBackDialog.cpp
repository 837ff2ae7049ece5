/*
 * Collects what generators pay out during an offline replay and lists the totals with the time
 * away. An offline progress event picks the auto-collecting generators and subscribes to their
 * collections; each collection opens the dialog and adds to the gains per currency; the end event
 * drops those subscriptions and writes the text. Hide resets the gains, text and time and calls
 * the close callback. Initialize must run first, since the handlers use the event manager it
 * stores.
 */
#include "reference/CanvasWelcomeBackDialog.h"

#include <algorithm>

#include "economy/GeneratorStates.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextFormat.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/OfflineEvents.h"
#include "reference/ReferenceTimeText.h"

namespace Ticwork::Tools::Common {

// Carries over the prefix and the scene references alone; the event manager, callback, gains and
// tracked generators start empty, so a copy needs its own Initialize.
CanvasWelcomeBackDialog::CanvasWelcomeBackDialog(const CanvasWelcomeBackDialog& other)
    : ComponentImpl(other), bodyPrefix(other.bodyPrefix), _dialog(other._dialog), _bg(other._bg),
      _bodyText(other._bodyText), _button(other._button) {}

void CanvasWelcomeBackDialog::Initialize(std::shared_ptr<IDependencyContainer> container,
                                         Engine::Delegate<void()> onClose) {
    // A second set-up starts over rather than adding its handlers twice.
    if (_eventManager)
        CleanUp();
    // The container must be non-null and supply an event manager, as both are used without a test.
    _eventManager = container->Resolve<IEventManager>();
    _onClose = std::move(onClose);
    if (Engine::Button* button = _button.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::Hide));
    _gains.clear();
    _targetGenerators.clear();
    _eventManager->Subscribe<OfflineProgressEvent>(
        Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnOfflineProgress));
    _eventManager->Subscribe<OfflineProgressEndEvent>(
        Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnOfflineProgressEnd));
}

void CanvasWelcomeBackDialog::CleanUp() {
    if (_eventManager) {
        _eventManager->Unsubscribe<OfflineProgressEvent>(
            Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnOfflineProgress));
        _eventManager->Unsubscribe<OfflineProgressEndEvent>(
            Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnOfflineProgressEnd));
        // A replay cut short leaves no collection handler behind.
        for (const std::shared_ptr<IGeneratorEntity>& generator : _targetGenerators)
            _eventManager->Unsubscribe<CollectFromGeneratorPlayerEvent>(
                Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnCollect), generator);
    }
    // Runs while _onClose is still set, so cleaning up also calls the close callback, even if the
    // dialog was not showing. Setting up again reaches this too and calls the previous callback
    // before the new one is stored.
    Hide();
    if (Engine::Button* button = _button.Get())
        button->onClick.RemoveListener(Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::Hide));
    _targetGenerators.clear();
    _gains.clear();
    _onClose = {};
    _eventManager = nullptr;
}

void CanvasWelcomeBackDialog::Hide() {
    SetShown(false);
    // The state is reset before the callback runs, so the callback finds the dialog already hidden
    // and emptied.
    _gains.clear();
    if (Engine::Label* body = _bodyText.Get())
        body->SetText("");
    _timeOffline = 0;
    if (_onClose)
        _onClose();
}

void CanvasWelcomeBackDialog::SetShown(bool shown) {
    if (Engine::GameObject* dialog = _dialog.Get())
        dialog->SetActive(shown);
    if (Engine::GameObject* bg = _bg.Get())
        bg->SetActive(shown);
}

void CanvasWelcomeBackDialog::OnOfflineProgress(OfflineProgressEvent& offlineProgressEvent) {
    std::vector<std::shared_ptr<IGeneratorEntity>> generators;
    // Timer listeners of other kinds fail the cast and are skipped, as are states without a
    // generator.
    for (const std::shared_ptr<ITimerListener>& listener : offlineProgressEvent.timerListeners())
        if (auto state = std::dynamic_pointer_cast<AutoCollectState>(listener))
            if (std::shared_ptr<IGeneratorEntity> generator = state->generatorEntity())
                generators.push_back(std::move(generator));
    // An event without auto-collecting generators leaves the recorded time untouched.
    if (generators.empty())
        return;
    _timeOffline = offlineProgressEvent.timeOffline();
    for (std::shared_ptr<IGeneratorEntity>& generator : generators) {
        // Keeps one entry and one subscription per generator, even if several listeners or several
        // progress events name it.
        if (std::find(_targetGenerators.begin(), _targetGenerators.end(), generator) != _targetGenerators.end())
            continue;
        _eventManager->Subscribe<CollectFromGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnCollect), generator);
        // The move empties the local pointer, so it has to follow the Subscribe call that still
        // uses it.
        _targetGenerators.push_back(std::move(generator));
    }
}

void CanvasWelcomeBackDialog::OnCollect(CollectFromGeneratorPlayerEvent& playerEvent) {
    SetShown(true);
    std::shared_ptr<IGeneratorEntity> generator = playerEvent.generatorEntity();
    if (!generator)
        return;
    const std::string& currencyId = generator->generatorBalanceData()->payoutCurrencyId();
    // One event can stand for several collections, hence the multiplication: a payout of 5
    // collected 12 times adds 60. If another generator then adds 30 of the same currency, that
    // entry becomes 90. Entries keep the order in which the currencies were first collected.
    const double gain = generator->payout() * static_cast<double>(playerEvent.count());
    auto entry = std::find_if(_gains.begin(), _gains.end(),
                              [&](const std::pair<std::string, double>& gained) { return gained.first == currencyId; });
    if (entry == _gains.end())
        _gains.emplace_back(currencyId, gain);
    else
        entry->second += gain;
}

// The subscriptions are removed before the list is cleared, because the list is the record of
// which generators were followed. Later collections then no longer open the dialog or change the
// totals.
void CanvasWelcomeBackDialog::OnOfflineProgressEnd(OfflineProgressEndEvent&) {
    for (const std::shared_ptr<IGeneratorEntity>& generator : _targetGenerators)
        _eventManager->Unsubscribe<CollectFromGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasWelcomeBackDialog::OnCollect), generator);
    _targetGenerators.clear();
    UpdateText();
}

// Fills the label without showing the dialog; OnCollect does that. If nothing was collected, the
// text holds just the prefix and the away time.
void CanvasWelcomeBackDialog::UpdateText() {
    std::string text = bodyPrefix + "\n Away Time: " + FormatHoursMinutesSeconds(_timeOffline, true);
    for (const auto& [currencyId, amount] : _gains)
        text += "\n" + currencyId + ": " + Engine::TextFormat::Number(amount);
    if (Engine::Label* body = _bodyText.Get())
        body->SetText(std::move(text));
}

ENGINE_COMPONENT(CanvasWelcomeBackDialog);

} // namespace Ticwork::Tools::Common
