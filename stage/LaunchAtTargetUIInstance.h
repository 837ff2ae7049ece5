#pragma once
// A flying reward icon: an optional amount label, an icon image and a launcher that flies it
// to its HUD counter, fading from opaque to transparent over the flight when FadeOverTime,
// and (with destroyOnArrival) handed back to the object pool on arrival. Without a gameplay
// camera the icon cannot be aimed: with destroyOnArrival it counts as arrived at once (the
// launcher's listeners hear of it and it goes back to the pool); otherwise it stays put.
#include "gameplay/LaunchAtTarget.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "kernel/ObjectPoolService.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <optional>
#include <string>

namespace Cindervale {

class LaunchAtTargetUIInstance : public Engine::ComponentImpl<LaunchAtTargetUIInstance, Brasswick::Core::BaseBehaviour> {
public:
    Engine::Ref<Engine::Label> AmountText;
    Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget> Launcher;
    Engine::Ref<Engine::Image> ObjectIcon;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
    bool FadeOverTime = true;
    ENGINE_JSON_BASE(LaunchAtTargetUIInstance, AmountText, Launcher, ObjectIcon, CanvasGroup, FadeOverTime)

    // `sprite` shows on the icon; empty: the icon its template gives (a pooled icon that flew
    // another sprite before goes back to it).
    void Initialize(const std::string& amountText, const std::string& sprite, Engine::Camera* gameplayCamera,
                    Engine::Transform* targetTransform, bool destroyOnArrival);
    // Back to the pool (or destroyed when not pooled).
    void ReturnToPool(Engine::GameObject* launched);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<LaunchAtTargetUIInstance>& fields) {
        fields.Inject("_objectPoolService", &LaunchAtTargetUIInstance::_objectPoolService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }

private:
    Engine::Ref<Brasswick::Core::ObjectPoolService> _objectPoolService;
    // The icon's sprite before the first flight set one.
    std::optional<std::string> _templateSprite;
};
ENGINE_CLASS(LaunchAtTargetUIInstance, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
