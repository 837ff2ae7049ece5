#pragma once
// The plain missing-resources dialog of the developer tools' card view: a
// body text and accept / reject buttons. Accept performs the exchanges it
// was shown with (each a trade of one currency amount for another, through
// the bus's exchange command), then hides; reject only hides. Hiding runs
// the close callback once. Loaded once, shown many times.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Ticwork {
class IEventManager;
}

namespace Ticwork::Cindervale {

class CanvasMissingResourcesDialog : public Engine::ComponentImpl<CanvasMissingResourcesDialog> {
public:
    // One trade: the input amount is removed, the output amount added.
    struct Exchange {
        CurrencyAmount inputAmount;
        CurrencyAmount outputAmount;
    };

    // Layout.
    Engine::Ref<Engine::Label> _bodyText;
    Engine::Ref<Engine::Button> _acceptButton;
    Engine::Ref<Engine::Button> _rejectButton;

    ENGINE_JSON_BASE(CanvasMissingResourcesDialog, _bodyText, _acceptButton, _rejectButton)

    // The first call binds the buttons; the event bus and the close callback are kept.
    virtual void Load(std::shared_ptr<IEventManager> eventManager, std::function<void()> onClose);
    virtual void Show(const std::string& body, std::vector<Exchange> exchanges);
    // Deactivates, then runs the close callback (once).
    virtual void Hide();
    // Deactivates and forgets the close callback.
    virtual void Clear();
    // Dispatches the exchanges in order, then hides.
    virtual void PerformExchanges();
    virtual void FireCallback();

    bool isInitialized() const { return _isInitialized; }

private:
    std::function<void()> _onClose;
    std::shared_ptr<IEventManager> _eventManager;
    std::vector<Exchange> _exchanges;
    bool _isInitialized = false;
};
ENGINE_CLASS(CanvasMissingResourcesDialog);

} // namespace Ticwork::Cindervale
