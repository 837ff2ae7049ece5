/*
 * Redraws a generator's row from the entity's current state: generatorStateType() is read again at
 * each refresh and picks the buttons, requirement list and slider to show. Initialize binds the
 * entity and subscribes to its unit purchases; from then on events lead to UpdateButtons and the
 * text methods, while Update polls progress for the sliders. Clicks only forward a request to the
 * entity. The bus and entity used for the subscription are remembered, so UnsubscribeUnits can
 * undo exactly that one before a rebind, on Cleanup and on destruction.
 */
#include "reference/CanvasGeneratorView.h"

#include "economy/CurrencyEvents.h"
#include "economy/IEconomy.h"
#include "economy/IGeneratorUnitTarget.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerPlayerEvents.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"

namespace Ticwork::Tools::Common {

namespace {

// Switches the whole GameObject, so children of the component appear and vanish with it. Null is
// accepted because a layout may leave the reference unset.
void SetShown(Engine::Component* component, bool shown) {
    if (component != nullptr)
        component->gameObject()->SetActive(shown);
}

} // namespace

// The economy, the requirement ids and the subscription pair start empty, so a copy must be
// initialized before it shows a generator, and its UnsubscribeUnits cannot remove the source's
// handler. A new layout reference has to be added to this list as well as to the JSON fields, or
// copies lose it.
CanvasGeneratorView::CanvasGeneratorView(const CanvasGeneratorView& other)
    : ComponentImpl(other), _generatorUnits(other._generatorUnits), _buyUnitButton(other._buyUnitButton),
      _buyMaxUnitsButton(other._buyMaxUnitsButton), _automateButton(other._automateButton),
      _autoProgressSlider(other._autoProgressSlider), _autoProgressSliderLines(other._autoProgressSliderLines),
      _requirementTitle(other._requirementTitle) {}

// Casts on each call, so there is no second pointer to keep in step with the base's entity.
// Callers must handle null, which also covers a row with no entity yet.
std::shared_ptr<IGeneratorEntity> CanvasGeneratorView::generatorEntity() const {
    return std::dynamic_pointer_cast<IGeneratorEntity>(_baseCollectorEntity);
}

// Click listeners are added here and not in Initialize, so a row that is initialized again does
// not handle one click twice.
void CanvasGeneratorView::Awake() {
    CanvasBaseCollectorView::Awake();
    if (Engine::Button* button = _buyUnitButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasGeneratorView::HandleBuyUnitClick));
    if (Engine::Button* button = _buyMaxUnitsButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasGeneratorView::HandleBuyMaxUnitsClick));
    if (Engine::Button* button = _automateButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasGeneratorView::HandleAutomateClick));
}

void CanvasGeneratorView::Initialize(std::shared_ptr<IBaseCollectorEntity> entity,
                                     std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // Runs before anything is rebound, so a row set up again drops the handler on its former
    // generator and does not hear two of them.
    UnsubscribeUnits();
    // Must precede the base call, which takes the container by move and leaves this pointer null.
    _economy = dependencyContainer ? dependencyContainer->Resolve<IEconomy>() : nullptr;
    CanvasBaseCollectorView::Initialize(std::move(entity), std::move(dependencyContainer));
    // Read back from the base, since the entity parameter has been moved from by now.
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    const std::shared_ptr<IGeneratorBalanceData> balance = generator ? generator->generatorBalanceData() : nullptr;
    _automateRequirementIds = balance ? RequirementIds(balance->upgradeableCurrencyAutomationRequirements())
                                      : std::vector<std::string>{};
    UpdateUnitText();
    // The generator is passed as the subscription's target, to hear about this row's purchases
    // rather than those of other generators. The same pair is stored next, because Unsubscribe
    // needs both.
    if (_eventManager && generator) {
        _eventManager->Subscribe<IncrementGeneratorUnitPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasGeneratorView::OnIncrementGeneratorUnit), generator);
        _unitsSubscribedTo = _eventManager;
        _unitsSubscribedEntity = generator;
    }
}

void CanvasGeneratorView::Cleanup() {
    UnsubscribeUnits();
    CanvasBaseCollectorView::Cleanup();
}

void CanvasGeneratorView::OnDestroy() {
    UnsubscribeUnits();
    CanvasBaseCollectorView::OnDestroy();
}

// Works from the stored bus and entity, not the current ones, which a rebind may have changed.
// Clearing them makes a second call do nothing, so Cleanup followed by OnDestroy is fine.
void CanvasGeneratorView::UnsubscribeUnits() {
    if (!_unitsSubscribedTo)
        return;
    _unitsSubscribedTo->Unsubscribe<IncrementGeneratorUnitPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasGeneratorView::OnIncrementGeneratorUnit), _unitsSubscribedEntity);
    _unitsSubscribedTo = nullptr;
    _unitsSubscribedEntity = nullptr;
}

void CanvasGeneratorView::UpdateView() {
    CanvasBaseCollectorView::UpdateView();
    UpdateUnitText();
}

// Rebuilds the buttons only when the changed currency matters to what the current state shows.
// Before purchase that is the buy currency or a buy requirement; a change in the automation
// currency is ignored then, as the automate button is hidden. An event without currency data, or a
// row without balance data, is dropped.
void CanvasGeneratorView::OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent) {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    const std::shared_ptr<IGeneratorBalanceData> balance = generator ? generator->generatorBalanceData() : nullptr;
    const std::shared_ptr<ICurrency> currency = currencyChangedEvent.currency();
    const std::shared_ptr<ICurrencyData> data = currency ? currency->currencyData() : nullptr;
    if (!balance || !data)
        return;
    const std::string& id = data->id();
    bool refresh = false;
    switch (generator->generatorStateType()) {
    case GeneratorStateType::WaitToBuy:
        refresh = id == balance->buyCurrencyId() || Contains(_buyRequirementIds, id);
        break;
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
        refresh = id == balance->generatorUnitCurrencyId() || id == balance->automateCurrencyId() ||
                  Contains(_automateRequirementIds, id);
        break;
    // Automation is done, so its currency and requirements no longer affect a visible button.
    case GeneratorStateType::AutoCollect:
        refresh = id == balance->generatorUnitCurrencyId();
        break;
    }
    if (refresh)
        UpdateButtons();
}

// Another unit can change the payout, the unit cost and the distance to the next target, so the
// three displays are refreshed together.
void CanvasGeneratorView::OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent&) {
    UpdateUnitText();
    UpdatePayoutText();
    UpdateButtons();
}

// Each state sets all five buttons and the automated slider, including those it hides. Nothing
// then carries over from the previous state, and a new state has to do the same. Without a
// generator the row is left as it was.
void CanvasGeneratorView::UpdateButtons() {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    if (!generator)
        return;
    const std::shared_ptr<IGeneratorBalanceData> balance = generator->generatorBalanceData();
    const std::string buyCurrencyId = balance ? balance->buyCurrencyId() : std::string();
    const std::string automateCurrencyId = balance ? balance->automateCurrencyId() : std::string();
    const GeneratorStateType state = generator->generatorStateType();
    switch (state) {
    case GeneratorStateType::WaitToBuy:
        SetupButton(_buyButton.Get(), generator->CanBuy(),
                    "Buy Generator (" + NumberFormatter::FormatDouble(generator->costToBuy(), false) + " " +
                        buyCurrencyId + ")");
        HideButton(_collectButton.Get());
        HideButton(_buyUnitButton.Get());
        HideButton(_buyMaxUnitsButton.Get());
        HideButton(_automateButton.Get());
        SetShown(_autoProgressSlider.Get(), false);
        break;
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect: {
        // Both states share one layout; the collect button stays visible while producing, but
        // disabled and captioned "Producing".
        const bool collectable = state == GeneratorStateType::WaitToCollect;
        HideButton(_buyButton.Get());
        SetupButton(_collectButton.Get(), collectable, collectable ? "Collect" : "Producing");
        SetupUnitButtons();
        SetupButton(_automateButton.Get(), generator->CanAutomate(),
                    "Automate (" + NumberFormatter::FormatDouble(generator->costToAutomate(), false) + " " +
                        automateCurrencyId + ")");
        SetShown(_autoProgressSlider.Get(), false);
        break;
    }
    case GeneratorStateType::AutoCollect:
        HideButton(_buyButton.Get());
        HideButton(_collectButton.Get());
        SetupUnitButtons();
        HideButton(_automateButton.Get());
        SetShown(_autoProgressSlider.Get(), true);
        break;
    }
}

int32_t CanvasGeneratorView::BatchSize() const {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    if (!generator || !_economy)
        return 0;
    const std::shared_ptr<IGeneratorEntitySavedData> saved = generator->generatorEntitySavedData();
    const std::shared_ptr<IGeneratorUnitTargetSequence> sequence = generator->generatorUnitTargetSequence();
    // The hit count is compared with the number of targets. With 3 targets and 2 hit, the batch
    // runs to the third; with 3 hit, there is no next target and the affordable maximum is used. A
    // generator without a sequence counts 0 targets, so a hit count of 0 also selects the maximum.
    const auto targets = sequence ? static_cast<int32_t>(sequence->generatorUnitTargets().size()) : 0;
    if (saved && saved->generatorUnitTargetHit() == targets)
        return _economy->GetMaxAffordableUnits(*generator, true, -1);
    return _economy->GetAffordableUnitsToNextTarget(*generator, true);
}

void CanvasGeneratorView::SetupUnitButtons() {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    if (!generator)
        return;
    const std::shared_ptr<IGeneratorBalanceData> balance = generator->generatorBalanceData();
    const std::string buyCurrencyId = balance ? balance->buyCurrencyId() : std::string();
    // The cost is worked out only for a purchase that can go ahead; otherwise the button is
    // disabled and its caption carries no price.
    if (generator->CanIncrementGeneratorUnit(1) && _economy) {
        const double cost = _economy->GetIncrementGeneratorUnitCost(1, *generator, true);
        SetupButton(_buyUnitButton.Get(), true,
                    "Buy Unit (" + NumberFormatter::FormatDouble(cost, false) + " " + buyCurrencyId + ")");
    } else {
        SetupButton(_buyUnitButton.Get(), false, "Buy Unit");
    }
    // BatchSize gives 0 without an economy, and the test for a positive batch comes first so that
    // CanIncrementGeneratorUnit is not asked about 0 units. An affordable batch of 7 is captioned
    // "Buy 7 Units" with the cost of all 7 together.
    const int32_t batch = BatchSize();
    if (batch <= 0 || !generator->CanIncrementGeneratorUnit(batch) || !_economy) {
        SetupButton(_buyMaxUnitsButton.Get(), false, "Buy Max Units");
    } else {
        const double cost = _economy->GetIncrementGeneratorUnitCost(batch, *generator, true);
        SetupButton(_buyMaxUnitsButton.Get(), true,
                    "Buy " + std::to_string(batch) + " Units (" + NumberFormatter::FormatDouble(cost, false) + " " +
                        buyCurrencyId + ")");
    }
}

void CanvasGeneratorView::UpdateUnitText() {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    const std::shared_ptr<IGeneratorEntitySavedData> saved = generator ? generator->generatorEntitySavedData() : nullptr;
    if (!saved)
        return;
    if (Engine::Label* label = _generatorUnits.Get())
        label->SetText("Units: " + std::to_string(saved->generatorUnit()) + " (Target " +
                       std::to_string(saved->generatorUnitTargetHit()) + ")");
}

// Passes a pointer to the list for the current state, or null when there is nothing to list: no
// balance data, or already automated.
void CanvasGeneratorView::UpdateRequirements() {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    const std::shared_ptr<IGeneratorBalanceData> balance = generator ? generator->generatorBalanceData() : nullptr;
    if (!balance) {
        CreateRequirementViews(nullptr);
        return;
    }
    Engine::Label* title = _requirementTitle.Get();
    switch (generator->generatorStateType()) {
    case GeneratorStateType::WaitToBuy:
        if (title != nullptr)
            title->SetText("Buy Requirements:");
        CreateRequirementViews(&balance->upgradeableCurrencyBuyRequirements());
        break;
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
        if (title != nullptr)
            title->SetText("Automation Requirements:");
        CreateRequirementViews(&balance->upgradeableCurrencyAutomationRequirements());
        break;
    case GeneratorStateType::AutoCollect:
        CreateRequirementViews(nullptr);
        break;
    }
}

// Writes to the slider that the current state uses, so the text moves to the automated slider once
// the generator is automated. Before purchase no cycle runs and the text is dropped.
void CanvasGeneratorView::UpdateSliderText(const std::string& text) {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    if (!generator)
        return;
    Engine::Label* label = nullptr;
    switch (generator->generatorStateType()) {
    case GeneratorStateType::WaitToBuy:
        return;
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
        label = FirstLabel(_progressSlider.Get());
        break;
    case GeneratorStateType::AutoCollect:
        label = FirstLabel(_autoProgressSlider.Get());
        break;
    }
    if (label != nullptr)
        label->SetText(text);
}

// Progress is polled here every frame, since no event in this class reports it.
void CanvasGeneratorView::Update() {
    const std::shared_ptr<IGeneratorEntity> generator = generatorEntity();
    if (!generator)
        return;
    const std::shared_ptr<IGeneratorState> state = generator->generatorState();
    if (!state)
        return;
    switch (generator->generatorStateType()) {
    case GeneratorStateType::WaitToBuy:
        break;
    case GeneratorStateType::Produce:
    case GeneratorStateType::WaitToCollect:
        if (Engine::Slider* slider = _progressSlider.Get())
            slider->SetValue(state->progress());
        break;
    case GeneratorStateType::AutoCollect: {
        Engine::RawImage* lines = _autoProgressSliderLines.Get();
        Engine::Slider* slider = _autoProgressSlider.Get();
        // The limit itself counts as long enough: a 150 ms cycle shows stripes, a 200 ms one shows
        // real progress. Both branches set the stripes and the slider, so a duration that crosses
        // the limit changes the display on the next frame.
        if (generator->duration() < AUTOMATED_PROGRESS_MIN_TIME) {
            // Too short to follow: a full bar with stripes scrolling a hundredth of the texture a frame.
            if (lines != nullptr) {
                lines->SetEnabled(true);
                const Engine::Rect& uv = lines->uvRect();
                // Moving 0.01 a frame shifts the stripes by one full texture width in 100 frames,
                // so their speed follows the frame rate and not the cycle's duration.
                lines->SetUVRect(Engine::Rect(uv.x - 0.01f, 0, uv.width, uv.height));
            }
            if (slider != nullptr)
                slider->SetValue(1);
        } else {
            if (lines != nullptr)
                lines->SetEnabled(false);
            if (slider != nullptr)
                slider->SetValue(state->progress());
        }
        break;
    }
    }
}

// Changes no text itself; the row is redrawn by OnIncrementGeneratorUnit when the purchase is
// announced.
void CanvasGeneratorView::HandleBuyUnitClick() {
    if (const std::shared_ptr<IGeneratorEntity> generator = generatorEntity())
        generator->IncrementGeneratorUnit(1);
}

// The batch is counted again at the click, so it reflects the balance and target at that moment
// rather than the number last written in the caption.
void CanvasGeneratorView::HandleBuyMaxUnitsClick() {
    if (const std::shared_ptr<IGeneratorEntity> generator = generatorEntity())
        generator->IncrementGeneratorUnit(BatchSize());
}

void CanvasGeneratorView::HandleAutomateClick() {
    if (const std::shared_ptr<IGeneratorEntity> generator = generatorEntity())
        generator->Automate();
}

ENGINE_COMPONENT(CanvasGeneratorView);

} // namespace Ticwork::Tools::Common
