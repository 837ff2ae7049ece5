#pragma once
// The egg (or, for a legendary card, the stone) a dragon shows while its card
// is at level 0: an animator with the bools Idle and Attract and the trigger
// Land, a body sprite and an outline sprite tinted by the kind of nest the
// dragon lives in.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/AttractionData.h"

namespace Ticwork {
class IUpgradeableCurrency;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleImageService;
class CindervaleDatabaseService;
class DragonData;

class DragonEggInstance : public Engine::ComponentImpl<DragonEggInstance, Brasswick::Core::BaseBehaviour> {
public:
    // Also the names of the animator's parameters.
    enum class eAnimation : int32_t { Idle = 0, Land = 1, Attract = 2 };
    static const char* Name(eAnimation animation);

    std::shared_ptr<Ticwork::IUpgradeableCurrency> UpgradeableCurrency;
    std::shared_ptr<::Cindervale::DragonData> DragonData;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<Engine::SpriteRenderer> StrokeRenderer;
    Engine::Ref<Engine::SpriteRenderer> EggRenderer;

    void Initialize();
    // Attract when the card can be upgraded, otherwise Idle; the other bool keeps its value.
    void ChooseIdle();
    void PlayAnimation(eAnimation animation);
    // The animator state "EggCrack" on the egg's own animator.
    void PlayHatch();
    void HatchComplete();
    // The outline and stone portraits of the dragon.
    void SetupStone();
    // Entry 3 of the kind's colours for a missing or obtained card, entry 5 and a faded
    // stroke otherwise. A list too short for both entries leaves the sprites as they are.
    void TintEgg(AttractionData::eAttractionType attractionType);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonEggInstance>& fields);

    ENGINE_JSON_BASE(DragonEggInstance, Animator, StrokeRenderer, EggRenderer)

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<CindervaleImageService> imageService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
};
ENGINE_CLASS(DragonEggInstance, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale
