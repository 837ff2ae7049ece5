#pragma once
// The reference front-end's welcome-back summary. While the framework
// replays the time spent away it adds up what the automatically collecting
// generators paid, per currency, and shows the away time and the gains once
// the replay ends. The box opens with the first collection of a replay and
// stays open until its button (or CleanUp) hides it; gains collected while
// it stays open add up across replays, the away time is the latest one.
//
// Its owner calls Initialize after the framework services exist and before
// offline progress is evaluated, and CleanUp before the services go.
// Main thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Ticwork {
class CollectFromGeneratorPlayerEvent;
class IDependencyContainer;
class IEventManager;
class IGeneratorEntity;
class OfflineProgressEndEvent;
class OfflineProgressEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasWelcomeBackDialog : public Engine::ComponentImpl<CanvasWelcomeBackDialog> {
public:
    CanvasWelcomeBackDialog() = default;
    // A copy is unbound: no bus, no gains.
    CanvasWelcomeBackDialog(const CanvasWelcomeBackDialog& other);

    virtual void Initialize(std::shared_ptr<IDependencyContainer> container, Engine::Delegate<void()> onClose);
    virtual void CleanUp();
    virtual void Hide();

    // The first part of the summary.
    std::string bodyPrefix = "Welcome back!";

    ENGINE_JSON_BASE(CanvasWelcomeBackDialog, _dialog, _bg, _bodyText, _button, bodyPrefix)

protected:
    virtual void UpdateText();
    virtual void OnCollect(CollectFromGeneratorPlayerEvent& playerEvent);
    virtual void OnOfflineProgress(OfflineProgressEvent& offlineProgressEvent);
    virtual void OnOfflineProgressEnd(OfflineProgressEndEvent& offlineProgressEndEvent);

    Engine::Delegate<void()> _onClose;
    Engine::Ref<Engine::GameObject> _dialog;
    Engine::Ref<Engine::GameObject> _bg;
    Engine::Ref<Engine::Label> _bodyText;
    Engine::Ref<Engine::Button> _button;
    std::shared_ptr<IEventManager> _eventManager;
    // Per currency id, in the order the currencies were first gained.
    std::vector<std::pair<std::string, double>> _gains;
    int64_t _timeOffline = 0;
    std::vector<std::shared_ptr<IGeneratorEntity>> _targetGenerators;

private:
    void SetShown(bool shown);
};
ENGINE_CLASS(CanvasWelcomeBackDialog);

} // namespace Ticwork::Tools::Common
