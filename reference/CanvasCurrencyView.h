#pragma once
// One line per plain currency: "<id>: <amount>", the amount shortened by the
// number formatter and rounded down. Initialize shows the row and follows the
// currency's changes; Cleanup hides it and stops following.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class CurrencyChangedEvent;
class ICurrency;
class IDependencyContainer;
class IEventManager;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasCurrencyView : public Engine::ComponentImpl<CanvasCurrencyView, CanvasView> {
public:
    CanvasCurrencyView() = default;
    // A copy keeps the layout only: no currency, nothing subscribed.
    CanvasCurrencyView(const CanvasCurrencyView& other) : ComponentImpl(other), _currencyText(other._currencyText) {}

    // Hides the row and unsubscribes.
    void Cleanup() override;
    virtual void Initialize(std::shared_ptr<ICurrency> currency,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);
    virtual void UpdateText();

    const std::shared_ptr<ICurrency>& currency() const { return _currency; }

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasCurrencyView, _currencyText)

protected:
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent);

    std::shared_ptr<ICurrency> _currency;
    std::shared_ptr<IEventManager> _eventManager;
    Engine::Ref<Engine::Label> _currencyText;

private:
    void Unsubscribe();
};
ENGINE_CLASS(CanvasCurrencyView, CanvasView);

} // namespace Ticwork::Tools::Common
