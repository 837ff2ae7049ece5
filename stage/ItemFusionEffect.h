#pragma once
// A flare-and-sparkle burst sized by an item value: the value picks which flares and
// starbursts show (the others are hidden) and how many sparkles the first burst emits.
#include "kernel/BaseBehaviour.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

#include <vector>

namespace Cindervale {

class ItemFusionEffect : public Engine::ComponentImpl<ItemFusionEffect, Brasswick::Core::BaseBehaviour> {
public:
    enum class ePart { Flare, FlareTiny, FlareSmall, FlareMedium, FlareBig, Starburst, StarburstSmall, StarburstBig };
    struct Look {
        std::vector<ePart> shown;
        int sparkles = 0;
    };

    Engine::GameObject* _flare = nullptr;
    Engine::GameObject* _flareTiny = nullptr;
    Engine::GameObject* _flareSmall = nullptr;
    Engine::GameObject* _flareMedium = nullptr;
    Engine::GameObject* _flareBig = nullptr;
    Engine::GameObject* _starburst = nullptr;
    Engine::GameObject* _starburstSmall = nullptr;
    Engine::GameObject* _starburstBig = nullptr;
    Engine::Ref<Engine::ParticleSystem> _sparkles;
    ENGINE_JSON_BASE(ItemFusionEffect, _flare, _flareTiny, _flareSmall, _flareMedium, _flareBig, _starburst,
                     _starburstSmall, _starburstBig, _sparkles)

    static Look LookFor(int itemValue);
    void Initialize(int itemValue);
    // Waits frame by frame until the sparkles stop playing, then deactivates the effect.
    Engine::Task<void> CompletionCheck();

private:
    Engine::GameObject* Part(ePart part) const;
};
ENGINE_CLASS(ItemFusionEffect, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
