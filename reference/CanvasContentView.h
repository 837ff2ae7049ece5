#pragma once
// The content panel of the reference front-end: one row per plain currency,
// per levelled currency (kept sorted: can upgrade, available, obtained, id),
// per boost and per collector of the loaded content. It learns the content
// from the framework's content events; boost rows wait for the stage.
//
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class ClearContentPlayerEvent;
class ContentInitializedEvent;
class CurrencyChangedEvent;
class ICurrencyManager;
class IContent;
class IDependencyContainer;
class IEventManager;
class IModifierManager;
class StageSelectedEvent;
class ToggleAvailablePlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasBoostView;
class CanvasCollectorView;
class CanvasCurrencyView;
class CanvasUpgradeableCurrencyView;

class CanvasContentView : public Engine::ComponentImpl<CanvasContentView, CanvasView> {
public:
    CanvasContentView() = default;
    // A copy is a fresh panel: no content, no rows, nothing subscribed.
    CanvasContentView(const CanvasContentView& other) : ComponentImpl(other) {}

    void Cleanup() override;
    virtual void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer);

    const std::vector<CanvasCurrencyView*>& currencyViews() const { return _currencyViews; }
    const std::vector<CanvasUpgradeableCurrencyView*>& upgradeableCurrencyViews() const {
        return _upgradeableCurrencyViews;
    }
    const std::vector<CanvasBoostView*>& boostViews() const { return _boostViews; }
    const std::vector<CanvasCollectorView*>& collectorViews() const { return _collectorViews; }

    ENGINE_JSON_BASE(CanvasContentView)

protected:
    virtual void OnContentInitialized(ContentInitializedEvent& contentInitializedEvent);
    virtual void OnContentCleared(ClearContentPlayerEvent& clearContentPlayerEvent);
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent);
    virtual void OnCurrencyAvailable(ToggleAvailablePlayerEvent& toggleAvailablePlayerEvent);
    virtual void OnStageSelected(StageSelectedEvent& stageSelectedEvent);
    virtual void PopulateCurrencyViews();
    virtual void PopulateUpgradeableCurrencyViews();
    virtual void PopulateBoostViews();
    virtual void PopulateCollectorViews();
    virtual void ReorderUpgradeableCurrencies();

    std::shared_ptr<IContent> _content;
    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IModifierManager> _modifierManager;
    std::shared_ptr<IEventManager> _eventManager;
    std::vector<CanvasCurrencyView*> _currencyViews;
    std::vector<CanvasUpgradeableCurrencyView*> _upgradeableCurrencyViews;
    std::vector<CanvasBoostView*> _boostViews;
    std::vector<CanvasCollectorView*> _collectorViews;

private:
    void UnsubscribeCurrencies();
};
ENGINE_CLASS(CanvasContentView, CanvasView);

} // namespace Ticwork::Tools::Common
