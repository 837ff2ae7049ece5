#pragma once
// The ascension panel of the reference front-end: the stage's completed
// goals over the goals its ascension needs, and the button that begins the
// ascension once the stage allows it.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class AscensionAvailableEvent;
class ClaimGoalPlayerEvent;
class ContentInitializedEvent;
class IContent;
class IDependencyContainer;
class IEventManager;
class StageInitializedEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasAscendView : public Engine::ComponentImpl<CanvasAscendView, CanvasView> {
public:
    CanvasAscendView() = default;
    // A copy is unbound.
    CanvasAscendView(const CanvasAscendView& other);

    void Cleanup() override;
    void Awake() override;
    virtual void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer);

    ENGINE_JSON_BASE(CanvasAscendView, _ascendButton, _progressSlider, _progressText)

protected:
    virtual void OnContentInitialized(ContentInitializedEvent& contentInitializedEvent);
    virtual void OnAscensionAvailable(AscensionAvailableEvent& ascensionAvailableEvent);
    virtual void OnStageInitialized(StageInitializedEvent& stageInitializedEvent);
    virtual void OnClaimGoal(ClaimGoalPlayerEvent& claimGoalPlayerEvent);
    virtual void HandleAscendButtonClick();
    virtual void UpdateProgressSlider();

    std::shared_ptr<IContent> _content;
    std::shared_ptr<IEventManager> _eventManager;
    Engine::Ref<Engine::Button> _ascendButton;
    Engine::Ref<Engine::Slider> _progressSlider;
    Engine::Ref<Engine::Label> _progressText;
};
ENGINE_CLASS(CanvasAscendView, CanvasView);

} // namespace Ticwork::Tools::Common
