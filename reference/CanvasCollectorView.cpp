/*
 * Supplies the collector's part of a base row: the generator state decides which button is shown,
 * whether buy requirements are listed and whether the slider moves. The entity is held by the base
 * class and cast again on each use, so a row without a collector leaves its buttons and slider
 * value alone and gets no requirements.
 */
#include "reference/CanvasCollectorView.h"

#include "economy/IProducerEntities.h"
#include "idle/NumberFormatter.h"

namespace Ticwork::Tools::Common {

std::shared_ptr<ICollectorEntity> CanvasCollectorView::collectorEntity() const {
    return std::dynamic_pointer_cast<ICollectorEntity>(_baseCollectorEntity);
}

void CanvasCollectorView::UpdateButtons() {
    const std::shared_ptr<ICollectorEntity> collector = collectorEntity();
    if (!collector)
        return;
    Engine::Slider* slider = _progressSlider.Get();
    switch (collector->generatorStateType()) {
    case GeneratorStateType::WaitToBuy: {
        const std::shared_ptr<ICollectorBalanceData> balance = collector->collectorBalanceData();
        // The balance is needed only for the currency id. Without it the price is still shown,
        // followed by an empty currency name.
        SetupButton(_buyButton.Get(), collector->CanBuy(),
                    "Buy Collector (" + NumberFormatter::FormatDouble(collector->costToBuy(), false) + " " +
                        (balance ? balance->buyCurrencyId() : std::string()) + ")");
        HideButton(_collectButton.Get());
        break;
    }
    case GeneratorStateType::Produce:
        HideButton(_buyButton.Get());
        // The same button serves both production states: here it is set up with false and reads
        // "Producing", and in WaitToCollect it is set up with true and reads "Collect".
        SetupButton(_collectButton.Get(), false, "Producing");
        if (slider != nullptr)
            slider->gameObject()->SetActive(true);
        break;
    case GeneratorStateType::WaitToCollect:
        HideButton(_buyButton.Get());
        SetupButton(_collectButton.Get(), true, "Collect");
        if (slider != nullptr)
            slider->gameObject()->SetActive(true);
        break;
    case GeneratorStateType::AutoCollect:
        break;
    }
}

void CanvasCollectorView::UpdateRequirements() {
    const std::shared_ptr<ICollectorEntity> collector = collectorEntity();
    const std::shared_ptr<ICollectorBalanceData> balance = collector ? collector->collectorBalanceData() : nullptr;
    // A non-null balance implies a non-null collector, so the state can be read without another
    // test. The requirements are passed by address, and the local balance keeps their data alive
    // during the call.
    if (balance && collector->generatorStateType() == GeneratorStateType::WaitToBuy)
        CreateRequirementViews(&balance->upgradeableCurrencyBuyRequirements());
    else
        CreateRequirementViews(nullptr);
}

void CanvasCollectorView::UpdateSliderText(const std::string& text) {
    if (Engine::Label* label = FirstLabel(_progressSlider.Get()))
        label->SetText(text);
}

void CanvasCollectorView::Update() {
    const std::shared_ptr<ICollectorEntity> collector = collectorEntity();
    if (!collector)
        return;
    const std::shared_ptr<IGeneratorState> state = collector->generatorState();
    if (!state)
        return;
    const GeneratorStateType type = collector->generatorStateType();
    // Progress is written only in the two states whose button set-up also shows the slider. In
    // WaitToBuy and AutoCollect it keeps its last value.
    if (type != GeneratorStateType::Produce && type != GeneratorStateType::WaitToCollect)
        return;
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(state->progress());
}

ENGINE_COMPONENT(CanvasCollectorView);

} // namespace Ticwork::Tools::Common
