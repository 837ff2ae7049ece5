#pragma once
// A short-lived placer: after an unscaled delay it places a template copy or a pooled effect
// at the chosen location (the origin of its parent, a named scene object, a named child of
// its parent's parent), optionally flies it to a named target, and removes it after its
// lifetime. OnComplete runs exactly once: when placing ends (or the flight arrives), or, if
// nothing completed it before, when the component is destroyed.
#include "gameplay/RenderingService.h"

#include "kernel/BWPoolableReference.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ObjectPoolService.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Brasswick::Core::Objects {

class InstantiatedObject : public Engine::ComponentImpl<InstantiatedObject, Core::BaseBehaviour> {
public:
    enum class eInstantiateLocation : int32_t {
        Origin = 0,
        NamedObjectInScene = 1,
        LaunchAtTarget = 2,
        NamedChildOfParentObject = 3,
    };
    using eParticleType = Rendering::RenderingService::eParticleType;

    struct InstantiateObjectParams {
        Engine::Transform* InstanceObjectParent = nullptr;
        Engine::GameObject* TemplateObject = nullptr;
        eInstantiateLocation InstantiateLocation = eInstantiateLocation::Origin;
        eParticleType ParticleType = eParticleType::None;
        std::string InstantiatedName;
        // Unscaled seconds.
        float StartDelay = 0;
        // Negative: none.
        float Lifetime = -1;
        std::string ParentObjectName;
        std::string LaunchTowardsObjectName;
        bool ParentUnderInstanceObject = false;
        bool WorldPositionStays = false;
        bool SetActiveOnInstantiate = true;
        std::function<void(InstantiatedObject&)> OnInstantiated;
        std::function<void()> OnComplete;
    };

    InstantiateObjectParams ObjectParams;
    std::function<void()> OnComplete;
    // The placed object while it is still this placer's: null once it is gone, or once its pool
    // took it back or handed it out again (the placer then no longer touches it).
    Engine::GameObject* Instantiated();

    // A new placer object under the params' parent; places at once without a delay.
    static InstantiatedObject* Instantiate(InstantiateObjectParams objectParams);

    bool PlayComplete() const { return _playComplete; }
    bool Completed() const { return _completed; }
    bool Flying() const { return _flying; }

    static void DeclareInjectedFields(InjectedFields<InstantiatedObject>& fields) {
        fields.Inject("_objectPoolService", &InstantiatedObject::_objectPoolService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
        fields.Inject("_renderingService", &InstantiatedObject::_renderingService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }
    // The rendering service effects come from when no container supplies one.
    static void SetFallbackRenderingService(std::shared_ptr<Rendering::RenderingService> service);

    void Update() override;
    void OnTeardown() override;

private:
    void Initialize();
    void Place();
    void StepFlight();
    void Complete();
    ObjectPoolService* Pools() const;

    float _countdownToStart = 0;
    bool _playComplete = false;
    bool _completed = false;
    bool _flying = false;
    float _timeRemaining = 0;
    float _stepSize = 0;
    Engine::Ref<Engine::Transform> _target;
    BWPoolableReference<Engine::Transform> _placed;
    Engine::Ref<ObjectPoolService> _objectPoolService;
    std::shared_ptr<Rendering::RenderingService> _renderingService;
    static inline std::weak_ptr<Rendering::RenderingService> _fallbackRendering;
};
ENGINE_CLASS(InstantiatedObject, Core::BaseBehaviour);

} // namespace Brasswick::Core::Objects
