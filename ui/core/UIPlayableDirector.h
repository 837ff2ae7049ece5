#pragma once
// Timeline wrappers of the UI. UIPlayableDirector wraps the timeline on its own object
// as a view's opening or closing timeline and raises OnComplete whenever that timeline
// stops (at its end, on Stop(), or when its object is disabled).
// UIPlayableDirectorManager chains an opening, a looping and a closing timeline on one
// element. UIRotatingElement spins an element every frame.
#include "kernel/BaseBehaviour.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"

namespace Brasswick::UI {

class UIPlayableDirector : public Engine::ComponentImpl<UIPlayableDirector, Core::BaseBehaviour> {
public:
    enum class ePlayableType { Activate = 0, DeActivate = 1 };

    ePlayableType PlayableType = ePlayableType::Activate;
    Engine::Ref<Engine::Timeline> Director;
    // Handlers run in the order they were added.
    Engine::LocalEvent<void()> OnComplete;

    // Takes the timeline of its own object and listens to its stop event (once).
    void Initialize();
    void DirectorStopped(Engine::Timeline& director);

    void OnTeardown() override;

    ENGINE_JSON_BASE(UIPlayableDirector, PlayableType)

private:
    Engine::Ref<Engine::Timeline> _subscribed;
};

class UIPlayableDirectorManager : public Engine::ComponentImpl<UIPlayableDirectorManager, Core::BaseBehaviour> {
public:
    Engine::Ref<Engine::Timeline> ActivateDirector;
    Engine::Ref<Engine::Timeline> LoopingDirector;
    Engine::Ref<Engine::Timeline> DeactivateDirector;

    void OnEnable() override;
    void OnTeardown() override;

    // Stops the looping and closing timelines, then plays the opening one (unless it plays
    // on its own); the looping one follows it.
    void Activate();
    void ActivateDirectorStopped(Engine::Timeline& director);
    // Stops the looping timeline and plays the closing one, hiding the object at its end;
    // hides at once when inactive or without a closing timeline.
    void Deactivate();
    void DeactivateDirectorStopped(Engine::Timeline& director);

    ENGINE_JSON_BASE(UIPlayableDirectorManager, ActivateDirector, LoopingDirector, DeactivateDirector)
};

class UIRotatingElement : public Engine::ComponentImpl<UIRotatingElement, Core::BaseBehaviour> {
public:
    float _velocity = 0;
    Engine::Vector3 _direction{0, 0, 0};
    // The last step's factor: frame time x velocity.
    float smooth = 0;

    void Update() override;

    ENGINE_JSON_BASE(UIRotatingElement, _velocity, _direction)
};

} // namespace Brasswick::UI
