#include "gameplay/CollectableInstanceBase.h"

#include "gameplay/UnitInstanceBase.h"

namespace Brasswick::Core::Gameplay {

void CollectableInstanceBase::OnContactBegin2D(Engine::Collider2D& self, Engine::Collider2D& other) {
    if (!self.isTrigger() && !other.isTrigger()) return;
    Objects::UnitInstanceBase* unit = other.GetComponentInParent<Objects::UnitInstanceBase>();
    if (unit == nullptr || !OnCollidedWithUnit) return;
    // The handler may destroy this collectable: keep the handler alive for the call.
    auto handler = OnCollidedWithUnit;
    handler(*unit, *this);
}

ENGINE_COMPONENT(CollectableInstanceBase);
ENGINE_COMPONENT(CollectableGroupBase);

} // namespace Brasswick::Core::Gameplay
