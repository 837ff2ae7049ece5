/*
 * Creates a holder object, waits out an optional delay, puts a particle or template copy into the
 * scene and reports when that is finished. Instantiate stores the parameters and calls Initialize,
 * which reaches Place at once or through the countdown in Update. Place then either completes
 * straight away or starts a flight, which StepFlight advances from Update. The flags
 * _playComplete, _flying and _completed carry the progress between frames, while _placed tells the
 * flight and the teardown whether the object is still theirs to remove.
 */
#include "gameplay/InstantiatedObject.h"

#include "kernel/DiContainer.h"
#include "kernel/SceneObjectUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Brasswick::Core::Objects {

// Stored as a weak_ptr, so the caller must keep the service alive; after its last owner lets go,
// Initialize gets null from lock().
void InstantiatedObject::SetFallbackRenderingService(std::shared_ptr<Rendering::RenderingService> service) {
    _fallbackRendering = service;
}

InstantiatedObject* InstantiatedObject::Instantiate(InstantiateObjectParams objectParams) {
    auto* holder = Engine::GameObject::Create("ParticleInstanceObject");
    if (objectParams.InstanceObjectParent != nullptr)
        holder->transform()->SetParent(objectParams.InstanceObjectParent, false);
    auto* component = holder->AddComponent<InstantiatedObject>();
    // Copied out first because objectParams is moved from below.
    std::function<void()> onComplete = objectParams.OnComplete;
    component->OnComplete = [onComplete] {
        if (onComplete) onComplete();
    };
    component->ObjectParams = std::move(objectParams);
    // Comes last because it may place at once: without a delay, OnInstantiated, and OnComplete
    // unless a flight is under way, run before the caller has the pointer.
    component->Initialize();
    return component;
}

void InstantiatedObject::Initialize() {
    if (DiContainer::Instance() != nullptr) DiContainer::ResolveDependencies(this, true);
    if (!_renderingService) _renderingService = _fallbackRendering.lock();
    gameObject()->SetName("ParticleInstanceObject");
    // A negative delay such as -1 takes the countdown branch, but is already below the threshold
    // and so places at the first Update.
    if (std::fabs(ObjectParams.StartDelay) < 0.0001f)
        Place();
    else
        _countdownToStart = ObjectParams.StartDelay;
}

ObjectPoolService* InstantiatedObject::Pools() const {
    return _objectPoolService ? _objectPoolService.Get() : ObjectPoolService::instance();
}

void InstantiatedObject::Update() {
    if (!_playComplete) {
        _countdownToStart -= Engine::Time::unscaledDeltaTime();
        if (_countdownToStart <= 0.0001f) Place();
        return;
    }
    if (_flying) StepFlight();
}

void InstantiatedObject::Place() {
    if (_playComplete) return;
    // Set before the work, so the countdown ends even if nothing can be placed.
    _playComplete = true;
    const InstantiateObjectParams& p = ObjectParams;
    Engine::Transform* parent = p.ParentUnderInstanceObject ? transform() : p.InstanceObjectParent;
    Engine::Vector3 position = Engine::Vector3::zero();
    Engine::Transform* target = nullptr;
    switch (p.InstantiateLocation) {
    case eInstantiateLocation::Origin: break;
    case eInstantiateLocation::NamedObjectInScene:
        if (auto* found = Engine::GameObject::Find(p.ParentObjectName)) {
            parent = found->transform();
            position = parent->position();
        }
        break;
    case eInstantiateLocation::LaunchAtTarget: {
        auto* source = Engine::GameObject::Find(p.ParentObjectName);
        auto* goal = Engine::GameObject::Find(p.LaunchTowardsObjectName);
        // With either end missing, target stays null: the object goes to the default parent and
        // position and completes without a flight.
        if (source != nullptr && goal != nullptr) {
            parent = source->transform();
            target = goal->transform();
            position = parent->position();
        }
        break;
    }
    case eInstantiateLocation::NamedChildOfParentObject:
        // The search starts one level above the parent. With ParentUnderInstanceObject the parent
        // is this holder, so it covers what lies under the holder's own parent.
        if (parent != nullptr && parent->parent() != nullptr) {
            if (auto* child = SceneObjectUtility::FindDeepChild(parent->parent(), p.ParentObjectName)) {
                parent = child;
                position = child->position();
            }
        }
        break;
    }

    Engine::GameObject* placed = nullptr;
    // A particle type wins over a template: with both set the template is ignored, even if no
    // rendering service exists and nothing is placed.
    if (p.ParticleType != eParticleType::None) {
        if (_renderingService)
            placed = _renderingService->RequestSpawnParticle(position, p.ParticleType, -1, nullptr, true);
        else
            Engine::Log::Error("[InstantiatedObject][Place] No rendering service for particle " +
                               Rendering::RenderingService::Name(p.ParticleType));
    } else if (p.TemplateObject != nullptr) {
        ObjectPoolService* pools = Pools();
        placed = pools != nullptr ? pools->Instantiate(p.TemplateObject)
                                  : Engine::GameObject::Instantiate(*p.TemplateObject);
    }
    if (placed != nullptr) {
        // Not every placed object is pooled (particles, or no pool service).
        _placed.Set(placed->transform(), true);
        placed->SetActive(p.SetActiveOnInstantiate);
        if (!p.InstantiatedName.empty()) placed->SetName(p.InstantiatedName);
        gameObject()->SetName(placed->name() + "_parent");
        if (parent != nullptr) placed->transform()->SetParent(parent, p.WorldPositionStays);
        // Set after parenting, which can itself move the object.
        placed->transform()->SetPosition(position);
        if (p.Lifetime > 0) {
            if (ObjectPoolService* pools = Pools())
                pools->Destroy(placed, p.Lifetime);
            else
                Engine::Object::Destroy(placed, p.Lifetime);
        }
    }
    if (p.OnInstantiated) p.OnInstantiated(*this);
    if (p.InstantiateLocation == eInstantiateLocation::LaunchAtTarget && target != nullptr && placed != nullptr) {
        _target = Engine::Ref<Engine::Transform>(target);
        placed->transform()->SetParent(target, false);
        placed->transform()->SetLocalPosition(position - target->position());
        _timeRemaining = p.Lifetime;
        // A step is a fixed share of the starting offset: 5 units away with a fixed step of 0.02 s
        // gives 0.1 per call, so 50 calls to arrive, whatever the distance.
        _stepSize = placed->transform()->localPosition().magnitude() * Engine::Time::fixedUnscaledDeltaTime();
        _flying = true;
        // Takes the first step in this frame. A lifetime of zero or less ends the flight right
        // here.
        StepFlight();
    } else {
        Complete();
    }
    if (p.Lifetime >= -0.0001f) Engine::Object::Destroy(gameObject(), std::max(0.0f, p.Lifetime));
}

void InstantiatedObject::StepFlight() {
    Engine::GameObject* placed = Instantiated();
    if (placed == nullptr) {
        _flying = false;
        Complete();
        return;
    }
    // Time ends the flight, not distance: an object that arrives early rests on the target until
    // the time is used up.
    if (_timeRemaining <= 0) {
        _flying = false;
        Complete();
        // Reset after Complete, so a listener can still reach the object through Instantiated(),
        // and before the removal, so OnTeardown does not remove it again.
        _placed.Reset();
        if (ObjectPoolService* pools = Pools())
            pools->Destroy(placed);
        else
            Engine::Object::Destroy(placed);
        return;
    }
    _timeRemaining -= Engine::Time::fixedDeltaTime();
    Engine::Transform* t = placed->transform();
    const Engine::Vector3 local = t->localPosition();
    const float distance = local.magnitude();
    // Capped to avoid overshooting: with 0.04 left and a step of 0.1 it moves 0.04 and lands on
    // the target.
    const float move = std::min(distance, _stepSize);
    t->SetLocalPosition(distance > 0 ? local - local / distance * move : local);
}

Engine::GameObject* InstantiatedObject::Instantiated() {
    Engine::Transform* placed = _placed.Get();
    return placed != nullptr ? placed->gameObject() : nullptr;
}

void InstantiatedObject::Complete() {
    if (_completed) return;
    // Set before the callback, so a listener that causes another Complete does not get called
    // twice.
    _completed = true;
    if (OnComplete) OnComplete();
}

void InstantiatedObject::OnTeardown() {
    Engine::GameObject* placed = Instantiated();
    if (placed == nullptr) return;
    Complete();
    _placed.Reset();
    if (ObjectPoolService* pools = Pools()) pools->Destroy(placed);
}

} // namespace Brasswick::Core::Objects
