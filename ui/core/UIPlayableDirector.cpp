/*
 * Sequences UI timelines through their stopped events. UIPlayableDirector passes its timeline's
 * stop on to OnComplete. In the manager, enabling the object plays the opening timeline, whose
 * stop starts the looping one; Deactivate plays the closing one, whose stop switches the object
 * off. Teardown removes the handlers, so a timeline that outlives the component doesn't call into
 * it.
 */
#include "ui/core/UIPlayableDirector.h"

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brasswick::UI {

void UIPlayableDirector::Initialize() {
    Director = gameObject()->GetComponent<Engine::Timeline>();
    Engine::Timeline* timeline = Director.Get();
    // A repeated call with the same timeline adds no second handler, so one stop raises OnComplete
    // once. A different timeline moves the subscription over.
    if (timeline == nullptr || _subscribed.Get() == timeline) return;
    if (Engine::Timeline* old = _subscribed.Get())
        old->stopped.RemoveListener(Engine::MakeDelegate(this, &UIPlayableDirector::DirectorStopped));
    timeline->stopped.AddListener(Engine::MakeDelegate(this, &UIPlayableDirector::DirectorStopped));
    _subscribed = timeline;
}

void UIPlayableDirector::DirectorStopped(Engine::Timeline& director) {
    (void)director;
    OnComplete.Invoke();
}

void UIPlayableDirector::OnTeardown() {
    if (Engine::Timeline* timeline = _subscribed.Get())
        timeline->stopped.RemoveListener(Engine::MakeDelegate(this, &UIPlayableDirector::DirectorStopped));
}

void UIPlayableDirectorManager::OnEnable() { Activate(); }

void UIPlayableDirectorManager::OnTeardown() {
    if (Engine::Timeline* opening = ActivateDirector.Get())
        opening->stopped.RemoveListener(
            Engine::MakeDelegate(this, &UIPlayableDirectorManager::ActivateDirectorStopped));
    if (Engine::Timeline* closing = DeactivateDirector.Get())
        closing->stopped.RemoveListener(
            Engine::MakeDelegate(this, &UIPlayableDirectorManager::DeactivateDirectorStopped));
}

void UIPlayableDirectorManager::Activate() {
    for (Engine::Timeline* timeline : {LoopingDirector.Get(), DeactivateDirector.Get()}) {
        if (timeline == nullptr) continue;
        timeline->_playOnAwake = false;
        timeline->Stop();
    }
    Engine::Timeline* opening = ActivateDirector.Get();
    if (opening == nullptr || opening->_playOnAwake) return;
    const auto handler = Engine::MakeDelegate(this, &UIPlayableDirectorManager::ActivateDirectorStopped);
    // Removing the handler first leaves a single subscription however often the object is enabled.
    opening->stopped.RemoveListener(handler);
    opening->stopped.AddListener(handler);
    opening->Play();
}

void UIPlayableDirectorManager::ActivateDirectorStopped(Engine::Timeline& director) {
    (void)director;
    if (Engine::Timeline* looping = LoopingDirector.Get()) looping->Play();
}

void UIPlayableDirectorManager::Deactivate() {
    if (Engine::Timeline* looping = LoopingDirector.Get()) looping->Stop();
    Engine::Timeline* closing = DeactivateDirector.Get();
    // Clearing the object's own flag matters even when only a parent is inactive: otherwise the
    // element would reappear with that parent.
    if (!gameObject()->activeInHierarchy() || closing == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    const auto handler = Engine::MakeDelegate(this, &UIPlayableDirectorManager::DeactivateDirectorStopped);
    closing->stopped.RemoveListener(handler);
    closing->stopped.AddListener(handler);
    closing->Play();
}

void UIPlayableDirectorManager::DeactivateDirectorStopped(Engine::Timeline& director) {
    (void)director;
    // Being inactive also rearms the element: the next time it is enabled, OnEnable runs Activate
    // and the sequence starts again.
    gameObject()->SetActive(false);
}

void UIRotatingElement::Update() {
    // Scaling by frame time makes the speed independent of the frame rate: a velocity of 90 over a
    // 0.02 s frame gives 1.8, so a direction of (0, 0, 1) rotates by (0, 0, 1.8).
    smooth = Engine::Time::deltaTime() * _velocity;
    transform()->Rotate(_direction * smooth);
}

ENGINE_COMPONENT(UIPlayableDirector);
ENGINE_COMPONENT(UIPlayableDirectorManager);
ENGINE_COMPONENT(UIRotatingElement);

} // namespace Brasswick::UI
