#include "stage/LaunchAtTargetUIInstance.h"

#include "kernel/DiContainer.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"

namespace Cindervale {

void LaunchAtTargetUIInstance::Initialize(const std::string& amountText, const std::string& sprite,
                                          Engine::Camera* gameplayCamera, Engine::Transform* targetTransform,
                                          bool destroyOnArrival) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    if (AmountText) AmountText->SetText(amountText);
    if (ObjectIcon) {
        if (!_templateSprite) _templateSprite = ObjectIcon->sprite();
        ObjectIcon->SetSprite(sprite.empty() ? *_templateSprite : sprite);
    }
    const bool canFly = Launcher && gameplayCamera != nullptr && targetTransform != nullptr;
    if (CanvasGroup && FadeOverTime) {
        Engine::Tween::KillAll(CanvasGroup.Get());
        CanvasGroup->SetAlpha(1);
        if (canFly) Engine::Tween::Fade(CanvasGroup.Get(), 0.0f, Launcher->LaunchDuration);
    }
    if (destroyOnArrival && Launcher) {
        const auto hook = Engine::MakeDelegate(this, &LaunchAtTargetUIInstance::ReturnToPool);
        Launcher->OnTargetReached.Remove(hook);
        Launcher->OnTargetReached.Add(hook);
    }
    if (canFly) {
        Launcher->TargetTransform = Engine::Ref<Engine::Transform>(targetTransform);
        Launcher->Launch();
    } else if (destroyOnArrival) {
        // Nowhere to fly: arrive where it is instead of staying on screen.
        if (Launcher)
            Launcher->OnTargetReached(gameObject());
        else
            ReturnToPool(gameObject());
    }
}

void LaunchAtTargetUIInstance::ReturnToPool(Engine::GameObject*) {
    if (CanvasGroup) Engine::Tween::KillAll(CanvasGroup.Get());
    Brasswick::Core::ObjectPoolService* pools =
        _objectPoolService ? _objectPoolService.Get() : Brasswick::Core::ObjectPoolService::instance();
    if (pools != nullptr)
        pools->Destroy(gameObject());
    else
        Engine::Object::Destroy(gameObject());
}

ENGINE_COMPONENT(LaunchAtTargetUIInstance);

} // namespace Cindervale
