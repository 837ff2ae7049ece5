#include "stage/ItemFusionEffect.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>

namespace Cindervale {

ItemFusionEffect::Look ItemFusionEffect::LookFor(int itemValue) {
    using P = ePart;
    switch (itemValue) {
    case 2: return {{}, 1};
    case 3: return {{}, 2};
    case 4: return {{}, 3};
    case 5: return {{P::FlareTiny}, 3};
    case 6: return {{P::Flare, P::FlareSmall}, 3};
    case 7: return {{P::Flare, P::FlareSmall, P::StarburstSmall}, 6};
    case 8: return {{P::FlareSmall, P::FlareMedium, P::Starburst}, 6};
    case 9: return {{P::FlareSmall, P::FlareMedium, P::StarburstBig}, 6};
    case 10: return {{P::FlareSmall, P::FlareBig, P::StarburstBig}, 6};
    default: return {{}, itemValue <= 1 ? 0 : 6};
    }
}

Engine::GameObject* ItemFusionEffect::Part(ePart part) const {
    switch (part) {
    case ePart::Flare: return _flare;
    case ePart::FlareTiny: return _flareTiny;
    case ePart::FlareSmall: return _flareSmall;
    case ePart::FlareMedium: return _flareMedium;
    case ePart::FlareBig: return _flareBig;
    case ePart::Starburst: return _starburst;
    case ePart::StarburstSmall: return _starburstSmall;
    case ePart::StarburstBig: return _starburstBig;
    }
    return nullptr;
}

void ItemFusionEffect::Initialize(int itemValue) {
    const Look look = LookFor(itemValue);
    constexpr std::array all{ePart::Flare,       ePart::FlareTiny, ePart::FlareSmall,     ePart::FlareMedium,
                             ePart::FlareBig,    ePart::Starburst, ePart::StarburstSmall, ePart::StarburstBig};
    for (ePart part : all) {
        Engine::GameObject* object = Part(part);
        if (object == nullptr) continue;
        object->SetActive(std::find(look.shown.begin(), look.shown.end(), part) != look.shown.end());
    }
    if (Engine::ParticleSystem* sparkles = _sparkles.Get()) {
        sparkles->_burstCount = look.sparkles;
        sparkles->_burstCountMax = look.sparkles;
        sparkles->Play();
    }
}

Engine::Task<void> ItemFusionEffect::CompletionCheck() {
    while (_sparkles && _sparkles->IsPlaying()) co_await Engine::NextFrame();
    gameObject()->SetActive(false);
}

ENGINE_COMPONENT(ItemFusionEffect);

} // namespace Cindervale
