#pragma once
// A unit's look: the first renderer below it, whose colour the fades change (the primary
// material), the unit's root particle effect and its action effects. The unit initialises it
// (with the preview flag of its spawn) and then fades it in; the unit calls UpdateRendering
// every frame. Fades are routines of this component: they stop when its object is
// deactivated or destroyed.
//
// The engine draws without shared materials: every renderer carries its own colour. The
// primary material is therefore the renderer whose colour the fades set (PrimaryColour with
// the fade's alpha); when the template names none it is the first renderer below the component.
#include <functional>
#include <vector>

#include "engine/animation/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/render/Renderer.h"
#include "gameplay/WorldMarkers.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class RandomService;
}

namespace Brasswick::Core::Objects {

class UnitInstanceBase;

class UnitRendererBase : public Engine::ComponentImpl<UnitRendererBase, BaseBehaviour> {
public:
    using FadeCallback = std::function<void(UnitRendererBase&)>;

    float FadeInDuration = 1;
    float FadeOutDuration = 1;
    Engine::Color PrimaryColour = Engine::Color::white();
    Engine::Ref<Engine::Renderer> PrimaryMaterial;
    Engine::Ref<Engine::ParticleSystem> RootParticleSystem;
    // The owner, given by the unit.
    Engine::Ref<UnitInstanceBase> Unit;

    ENGINE_JSON_BASE(UnitRendererBase, FadeInDuration, FadeOutDuration, PrimaryColour, PrimaryMaterial,
                     RootParticleSystem)

    // Injects its services; takes the first renderer below (inactive ones too), which is also
    // the primary material when none is set; collects the action effects below; a preview hides
    // the root particle effect's object; reads the root effect's start speed.
    virtual void Initialize(bool isPreview);
    // Every frame, from the unit's update.
    virtual void UpdateRendering() {}

    // The first renderer's colour; white without one.
    Engine::Color UnitColor() const;
    Engine::Color GetColor() const { return UnitColor(); }
    void SetUnitColor(const Engine::Color& colour);
    // The primary material becomes this renderer; the first renderer is replaced by it.
    void SetMaterial(Engine::Renderer* material);
    void EnableRendering(bool enable);
    // Alpha 0 to 1 over FadeInDuration, then onComplete; only while the object is active in the
    // scene.
    void FadeIn(FadeCallback onComplete = {});
    // Alpha 1 to 0 over FadeOutDuration, then onComplete; only while active in the scene.
    void FadeOut(FadeCallback onComplete = {});
    // The root effect's start speed grows by itself times `multiplier` (calls compound).
    void UpdateParticleSpeed(float multiplier);
    // PrimaryColour becomes one of `colours`, drawn uniformly; an empty list changes nothing.
    void AssignUnitColor(const std::vector<Engine::Color>& colours);

    Engine::Renderer* FirstRenderer() const { return unitRenderer.Get(); }
    const std::vector<Engine::Ref<::Cindervale::ActionEffectInstance>>& ActionEffects() const {
        return actionEffectInstances;
    }
    float ParticleEmitSpeed() const { return speedParticleEmitSpeed; }

    static void DeclareInjectedFields(InjectedFields<UnitRendererBase>& fields);

protected:
    Engine::Task<void> Fade(float from, float to, float duration, FadeCallback onComplete);

    Engine::Ref<Engine::Renderer> unitRenderer;
    std::vector<Engine::Ref<::Cindervale::ActionEffectInstance>> actionEffectInstances;
    float speedParticleEmitSpeed = -10;
    std::shared_ptr<RandomService> randomService;
};
ENGINE_CLASS(UnitRendererBase, BaseBehaviour);

class UnitRenderer : public Engine::ComponentImpl<UnitRenderer, UnitRendererBase> {
public:
    ENGINE_JSON_FIELDS(UnitRenderer, UnitRendererBase)
};
ENGINE_CLASS(UnitRenderer, UnitRendererBase);

} // namespace Brasswick::Core::Objects
