#pragma once
// The game's particle effects: at initialisation one effect template per particle type is
// loaded from "Prefabs/Gameplay/Effects/<type name>"; effects are then spawned by type from
// the object pool and, with a lifetime, handed back to it after that many seconds. Also
// converts positions between the reference screen (1080x1920) and the UI canvas.
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/ObjectPoolService.h"
#include "ui/core/UICanvas.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Transform;
class Template;
} // namespace Engine

namespace Brasswick::Core::Rendering {

class RenderingService : public IInitializable {
public:
    enum class eParticleType : int32_t {
        None = -1,
        Unlock_VFX = 0,
        BottleSmash_Hit = 1,
        LowPolyCrashFX = 2,
        FX_Puke = 3,
        FX_Eating = 4,
        FX_Twinkle_Burst = 5,
        FX_CollectAvailableParticles = 6,
        FX_OnCollectParticles = 7,
        FX_OpenEgg = 8,
        FX_Automate = 9,
        FX_DragonTrail = 10,
        FX_Twinkle_Burst_Gacha = 11,
        FX_Hearts = 12,
        Skeleton_SceneObject_VFXTrail_Entrance_Left = 13,
        Skeleton_SceneObject_VFXTrail_Entrance_Right = 14,
        Skeleton_SceneObject_VFXTrail_TakeOff = 15,
        FX_Heart = 16,
        Skeleton_SceneObject_VFXTrail_Egg = 17,
        Skeleton_SceneObject_VFX_GemPuke_Left = 18,
        Skeleton_SceneObject_VFX_GemPuke_Right = 19,
        FX_CollectFlyToTarget = 20,
        FX_TappyHand = 21,
    };
    static constexpr int32_t ParticleTypeCount = 22;
    static constexpr const char* EffectsFolder = "Prefabs/Gameplay/Effects/";
    static constexpr float DefaultScreenWidth = 1080;
    static constexpr float DefaultScreenHeight = 1920;

    // The type's name (its template's file name); a value outside the list gives its number.
    static std::string Name(eParticleType type);

    // Loads the templates; a missing one is logged and skipped.
    Engine::Task<void> Initialize() override;
    void PreWarm();

    // A pooled effect at `location` (under the parent when given), or null (logged) without
    // its template. With lifetime > 0 the pool takes it back after that many seconds.
    Engine::GameObject* RequestSpawnParticle(const Engine::Vector3& location, eParticleType name, float lifetime,
                                             Engine::Transform* parentTransform = nullptr,
                                             bool worldPositionStays = true);
    Engine::GameObject* RequestParticleTemplate(eParticleType name) const;
    // Each axis scaled by the smaller of the reference and canvas sizes over the larger.
    Engine::Vector2 ConvertAspectRatio(const Engine::Vector2& position) const;
    size_t PreWarmedCount() const { return _preWarmedParticles.size(); }

    static void DeclareInjectedFields(InjectedFields<RenderingService>& fields) {
        INJECT_PRIVATE_FIELD(fields, RenderingService, _objectPoolService);
        // Without a root canvas positions convert unchanged.
        fields.Inject("_uiCanvas", &RenderingService::_uiCanvas,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }
    // For composition without a container.
    void SetDependencies(Engine::Ref<ObjectPoolService> objectPoolService, Engine::Ref<UI::UICanvas> uiCanvas);

private:
    // The effects' templates, held so a release of unused assets keeps their prototypes.
    std::map<eParticleType, std::shared_ptr<const Engine::Template>> _preWarmedParticles;
    Engine::Ref<ObjectPoolService> _objectPoolService;
    Engine::Ref<UI::UICanvas> _uiCanvas;
};
ENGINE_CLASS(RenderingService, IInitializable);

} // namespace Brasswick::Core::Rendering
