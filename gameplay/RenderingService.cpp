/*
 * Loads the particle effects up front and spawns them through the object pool, and scales
 * positions to the canvas size. PreWarm fills a map from type to loaded template, and every spawn
 * reads only from that map, so a type that was not loaded cannot be spawned. Spawning falls back
 * to the global pool service when none was set, and failures are logged and return null.
 */
#include "gameplay/RenderingService.h"

#include "ui/core/UICanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"

#include <array>
#include <string_view>

namespace Brasswick::Core::Rendering {
namespace {

// Indexed by the numeric value of eParticleType, so the order here must follow the enum; a swapped
// pair would load each other's effects.
constexpr std::array<std::string_view, RenderingService::ParticleTypeCount> ParticleNames{
    "Unlock_VFX",
    "BottleSmash_Hit",
    "LowPolyCrashFX",
    "FX_Puke",
    "FX_Eating",
    "FX_Twinkle_Burst",
    "FX_CollectAvailableParticles",
    "FX_OnCollectParticles",
    "FX_OpenEgg",
    "FX_Automate",
    "FX_DragonTrail",
    "FX_Twinkle_Burst_Gacha",
    "FX_Hearts",
    "Skeleton_SceneObject_VFXTrail_Entrance_Left",
    "Skeleton_SceneObject_VFXTrail_Entrance_Right",
    "Skeleton_SceneObject_VFXTrail_TakeOff",
    "FX_Heart",
    "Skeleton_SceneObject_VFXTrail_Egg",
    "Skeleton_SceneObject_VFX_GemPuke_Left",
    "Skeleton_SceneObject_VFX_GemPuke_Right",
    "FX_CollectFlyToTarget",
    "FX_TappyHand",
};

void ReportMissing(RenderingService::eParticleType type) {
    Engine::Log::Error(std::string("Unable to find particle ") + RenderingService::EffectsFolder +
                       RenderingService::Name(type));
}

} // namespace

std::string RenderingService::Name(eParticleType type) {
    const auto index = static_cast<int32_t>(type);
    // Index 1 gives BottleSmash_Hit, while a value outside the table gives its digits, so the
    // error log can still name it.
    if (type == eParticleType::None) return "None";
    if (index >= 0 && index < ParticleTypeCount) return std::string(ParticleNames[static_cast<size_t>(index)]);
    return std::to_string(index);
}

void RenderingService::SetDependencies(Engine::Ref<ObjectPoolService> objectPoolService,
                                       Engine::Ref<UI::UICanvas> uiCanvas) {
    _objectPoolService = std::move(objectPoolService);
    _uiCanvas = std::move(uiCanvas);
}

Engine::Task<void> RenderingService::Initialize() {
    // Runs to the end before the coroutine finishes, with no suspension of its own, so the
    // templates are in place once the task completes.
    PreWarm();
    co_return;
}

void RenderingService::PreWarm() {
    // Starts over on each call, so an effect that no longer loads does not keep its old entry.
    _preWarmedParticles.clear();
    for (int32_t i = 0; i < ParticleTypeCount; ++i) {
        const auto type = static_cast<eParticleType>(i);
        const std::string path = EffectsFolder + Name(type);
        std::shared_ptr<const Engine::Template> loaded =
            Engine::Resources::Exists(path) ? Engine::Template::Load(path) : nullptr;
        // A missing effect is reported and skipped, and the others still load.
        if (!loaded || loaded->root() == nullptr) {
            ReportMissing(type);
            continue;
        }
        _preWarmedParticles[type] = std::move(loaded);
    }
}

Engine::GameObject* RenderingService::RequestParticleTemplate(eParticleType name) const {
    auto it = _preWarmedParticles.find(name);
    // The pointer is borrowed from the template held in the map, so do not keep it across another
    // PreWarm. It is the shared prototype: change the spawned instance, not this object.
    return it == _preWarmedParticles.end() ? nullptr : const_cast<Engine::GameObject*>(it->second->root());
}

Engine::GameObject* RenderingService::RequestSpawnParticle(const Engine::Vector3& location, eParticleType name,
                                                           float lifetime, Engine::Transform* parentTransform,
                                                           bool worldPositionStays) {
    Engine::GameObject* prototype = RequestParticleTemplate(name);
    if (prototype == nullptr) {
        ReportMissing(name);
        return nullptr;
    }
    ObjectPoolService* pools = _objectPoolService.Get();
    if (pools == nullptr) pools = ObjectPoolService::instance();
    if (pools == nullptr) {
        Engine::Log::Error("[RenderingService][RequestSpawnParticle] No object pool service for " + Name(name));
        return nullptr;
    }
    Engine::GameObject* instance = pools->Instantiate(prototype);
    if (instance == nullptr) return nullptr;
    // Parent first, then position: location has the last word whatever worldPositionStays did to
    // the instance.
    if (parentTransform != nullptr) instance->transform()->SetParent(parentTransform, worldPositionStays);
    instance->transform()->SetPosition(location);
    // With a lifetime of 0 or less no removal is scheduled, and the caller has to end the effect.
    if (lifetime > 0) pools->Destroy(instance, lifetime);
    return instance;
}

Engine::Vector2 RenderingService::ConvertAspectRatio(const Engine::Vector2& position) const {
    const UI::UICanvas* canvas = _uiCanvas.Get();
    const Engine::RectTransform* rect = canvas != nullptr ? canvas->RectTransform() : nullptr;
    if (rect == nullptr) return position;
    const float w = rect->rect().width;
    const float h = rect->rect().height;
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes,
    // before the divisions below.
    if (!(w > 0) || !(h > 0)) return position;
    // The smaller width over the larger, so the factor never exceeds 1: a canvas twice the default
    // width and one half as wide both give 0.5.
    const float xFactor = DefaultScreenWidth < w ? DefaultScreenWidth / w : w / DefaultScreenWidth;
    const float yFactor = DefaultScreenHeight < h ? DefaultScreenHeight / h : h / DefaultScreenHeight;
    return {position.x * xFactor, position.y * yFactor};
}

} // namespace Brasswick::Core::Rendering
