#pragma once
// What the producer rows of the reference front-end share: the entity's id,
// the payout text, the buy and collect buttons, the production slider and
// the requirement rows (CanvasUpgradeableCurrencyRequirementView) under
// _requirementContainer. Initialize follows the producer through the bus
// (its initialisation, state and payout, and every currency change and
// upgrade) until Cleanup; the rows only call the entity's own commands,
// which decide by themselves whether an action is allowed.
//
// The derived rows decide the buttons, the requirement list and where the
// payout text goes. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "economy/IProducerData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasUpgradeableCurrencyRequirementView.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class BaseCollectorInitializedEvent;
class BaseCollectorPayoutChangedEvent;
class BaseCollectorStateChangedEvent;
class CurrencyChangedEvent;
class IBaseCollectorEntity;
class IDependencyContainer;
class IEventManager;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasBaseCollectorView : public Engine::ComponentImpl<CanvasBaseCollectorView, CanvasView> {
public:
    CanvasBaseCollectorView() = default;
    // A copy keeps the layout only: no entity, nothing subscribed.
    CanvasBaseCollectorView(const CanvasBaseCollectorView& other);

    // Unsubscribes the bus handlers, cleans the requirement rows and hides
    // their container; the row itself stays shown and keeps its entity.
    void Cleanup() override;
    void Awake() override;
    virtual void Initialize(std::shared_ptr<IBaseCollectorEntity> entity,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);

    const std::shared_ptr<IBaseCollectorEntity>& baseCollectorEntity() const { return _baseCollectorEntity; }
    const std::vector<CanvasUpgradeableCurrencyRequirementView*>& requirementViews() const {
        return _requirementViews;
    }

    virtual void HandleBuyButtonClick();
    virtual void HandleCollectClick();

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasBaseCollectorView, _idText, _buyButton, _collectButton, _progressSlider,
                     _requirementContainer)

protected:
    virtual void OnInitialized(BaseCollectorInitializedEvent& initializedEvent);
    virtual void OnStateChanged(BaseCollectorStateChangedEvent& stateChangedEvent);
    virtual void OnPayoutChanged(BaseCollectorPayoutChangedEvent& payoutChangedEvent);
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent);
    virtual void OnUpgradeCurrency(UpgradeCurrencyPlayerEvent& upgradeCurrencyPlayerEvent);
    virtual void UpdateView();
    virtual void UpdatePayoutText();
    // Cleans the rows of the previous call, then sets up one row per requirement.
    virtual void CreateRequirementViews(const UpgradeableCurrencyRequirements* requirements);
    // Shows the button, sets whether it can be pressed and the text of its first label.
    virtual void SetupButton(Engine::Button* button, bool interactable, const std::string& text);
    virtual void HideButton(Engine::Button* button);
    virtual void UpdateButtons() = 0;
    virtual void UpdateRequirements() = 0;
    virtual void UpdateSliderText(const std::string& text) = 0;

    // The first label among the children of `owner` (inactive ones included).
    static Engine::Label* FirstLabel(const Engine::Component* owner);
    static bool Contains(const std::vector<std::string>& ids, const std::string& id);
    static std::vector<std::string> RequirementIds(const UpgradeableCurrencyRequirements& requirements);

    std::shared_ptr<IBaseCollectorEntity> _baseCollectorEntity;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::vector<std::string> _buyRequirementIds;
    std::vector<CanvasUpgradeableCurrencyRequirementView*> _requirementViews;
    Engine::Ref<Engine::Label> _idText;
    Engine::Ref<Engine::Button> _buyButton;
    Engine::Ref<Engine::Button> _collectButton;
    Engine::Ref<Engine::Slider> _progressSlider;
    Engine::Ref<Engine::GameObject> _requirementContainer;

private:
    void Unsubscribe();
    void CleanupRequirementViews();
    // The bus and entity the handlers are subscribed on, while they are.
    std::shared_ptr<IEventManager> _subscribedTo;
    std::shared_ptr<IBaseCollectorEntity> _subscribedEntity;
};
ENGINE_CLASS(CanvasBaseCollectorView, CanvasView);

} // namespace Ticwork::Tools::Common
