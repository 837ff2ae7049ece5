#pragma once
// One requirement row of a producer row: an upgradeable currency and the
// level it must reach. Initialize looks the currency up, shows the row and
// follows the currency's amount and upgrades; Cleanup hides the row and
// stops following. The text reads "<id>: <level>/<required> ✔" (or ✗), or
// "<id>: Locked ✗" while the currency is not available or not obtained (or
// names no upgradeable currency); the background shows met or unmet.
//
// Main thread only.
#include <memory>

#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class CurrencyChangedEvent;
class ICurrencyManager;
class IDependencyContainer;
class IEventManager;
class IUpgradeableCurrency;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasUpgradeableCurrencyRequirementView
    : public Engine::ComponentImpl<CanvasUpgradeableCurrencyRequirementView, CanvasView> {
public:
    CanvasUpgradeableCurrencyRequirementView() = default;
    // A copy keeps the layout only: no requirement, nothing subscribed.
    CanvasUpgradeableCurrencyRequirementView(const CanvasUpgradeableCurrencyRequirementView& other);

    // Hides the row and unsubscribes both handlers.
    void Cleanup() override;
    virtual void Initialize(const UpgradeableCurrencyRequirement& requirement,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);
    virtual void UpdateText();

    const UpgradeableCurrencyRequirement& requirement() const { return _requirement; }
    const std::shared_ptr<IUpgradeableCurrency>& currency() const { return _currency; }

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasUpgradeableCurrencyRequirementView, _text, _background, _metColor, _unmetColor)

protected:
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent);
    virtual void OnUpgradeCurrency(UpgradeCurrencyPlayerEvent& upgradeCurrencyPlayerEvent);

    UpgradeableCurrencyRequirement _requirement;
    std::shared_ptr<IUpgradeableCurrency> _currency;
    std::shared_ptr<IEventManager> _eventManager;
    Engine::Ref<Engine::Label> _text;
    Engine::Ref<Engine::Image> _background;
    Engine::Color _metColor = Engine::Color::green();
    Engine::Color _unmetColor = Engine::Color::red();

private:
    void Unsubscribe();
};
ENGINE_CLASS(CanvasUpgradeableCurrencyRequirementView, CanvasView);

} // namespace Ticwork::Tools::Common
