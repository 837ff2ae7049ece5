#pragma once
// The reference front-end's row of one generator: buy it, collect its
// payout, buy units (one, or the affordable batch up to the next unit
// target; the uncapped affordable maximum once every target is reached) and
// automate it. The requirement rows list the buy requirements before it is
// bought and the automation requirements until it is automated. Automated,
// a second slider shows the cycle; a cycle shorter than
// AUTOMATED_PROGRESS_MIN_TIME shows a full slider with scrolling stripes
// (a RawImage) instead, since its progress would only flicker.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasBaseCollectorView.h"

namespace Ticwork {
class IEconomy;
class IGeneratorEntity;
class IncrementGeneratorUnitPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasGeneratorView : public Engine::ComponentImpl<CanvasGeneratorView, CanvasBaseCollectorView> {
public:
    // Automated cycles shorter than this (ms) show stripes rather than progress.
    static constexpr int64_t AUTOMATED_PROGRESS_MIN_TIME = 200;

    CanvasGeneratorView() = default;
    // A copy keeps the layout only.
    CanvasGeneratorView(const CanvasGeneratorView& other);

    // The entity as a generator; none when it is not one.
    std::shared_ptr<IGeneratorEntity> generatorEntity() const;

    void Awake() override;
    void Initialize(std::shared_ptr<IBaseCollectorEntity> entity,
                    std::shared_ptr<IDependencyContainer> dependencyContainer) override;
    void Cleanup() override;
    void Update() override;
    void OnDestroy() override;

    virtual void HandleBuyUnitClick();
    virtual void HandleBuyMaxUnitsClick();
    virtual void HandleAutomateClick();

    ENGINE_JSON_FIELDS(CanvasGeneratorView, CanvasBaseCollectorView, _generatorUnits, _buyUnitButton,
                       _buyMaxUnitsButton, _automateButton, _autoProgressSlider, _autoProgressSliderLines,
                       _requirementTitle)

protected:
    void UpdateView() override;
    void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent) override;
    void UpdateButtons() override;
    void UpdateRequirements() override;
    void UpdateSliderText(const std::string& text) override;
    virtual void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& incrementGeneratorUnitPlayerEvent);
    virtual void SetupUnitButtons();
    virtual void UpdateUnitText();

    // The units the batch button buys now: up to the next unit target, or the
    // uncapped affordable maximum once every target is reached.
    int32_t BatchSize() const;

    std::shared_ptr<IEconomy> _economy;
    std::vector<std::string> _automateRequirementIds;
    Engine::Ref<Engine::Label> _generatorUnits;
    Engine::Ref<Engine::Button> _buyUnitButton;
    Engine::Ref<Engine::Button> _buyMaxUnitsButton;
    Engine::Ref<Engine::Button> _automateButton;
    Engine::Ref<Engine::Slider> _autoProgressSlider;
    Engine::Ref<Engine::RawImage> _autoProgressSliderLines;
    Engine::Ref<Engine::Label> _requirementTitle;

private:
    void UnsubscribeUnits();
    std::shared_ptr<IEventManager> _unitsSubscribedTo;
    std::shared_ptr<IGeneratorEntity> _unitsSubscribedEntity;
};
ENGINE_CLASS(CanvasGeneratorView, CanvasBaseCollectorView);

} // namespace Ticwork::Tools::Common
