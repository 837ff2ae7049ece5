#pragma once
// A spot inside a nest's model where one dragon stands, with a hover point
// above it ("HoverTransform", made on demand) and the landing effect of its
// side of the stage. A hidden pedestal parks a dragon out of sight.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/RenderingService.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Cindervale {

class PedestalInstance : public Engine::ComponentImpl<PedestalInstance, Brasswick::Core::BaseBehaviour> {
public:
    using eParticleType = Brasswick::Core::Rendering::RenderingService::eParticleType;

    eParticleType LandingParticleType = eParticleType::Skeleton_SceneObject_VFXTrail_Entrance_Left;
    bool HiddenPedestal = false;

    // The hover point, made (at the tuning's hover height) when missing.
    Engine::Transform* HoverTransform();
    void SetHoverHeight(float y);
    // The landing effect at the pedestal for 4 s, parented to it.
    void TriggerLandingFX();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<PedestalInstance>& fields);

    ENGINE_JSON_BASE(PedestalInstance, LandingParticleType, HiddenPedestal)

protected:
    void Awake() override;

private:
    // Makes the hover point when missing; in every case puts it at the tuning's hover height.
    void CreateHoverTransform();

    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> renderingService;
    Engine::Ref<Engine::Transform> hoverTransform;
};
ENGINE_CLASS(PedestalInstance, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
