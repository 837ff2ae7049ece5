/*
 * Drives the look of a dragon that is still an egg or a stone. Animator parameters choose its
 * motion, while the two sprites get either the dragon's portraits (SetupStone) or a tint
 * (TintEgg). The dragon first calls Initialize to fetch the services, then fills in DragonData and
 * UpgradeableCurrency, and only then calls the methods that read them.
 */
#include "stage/DragonEggInstance.h"

#include "assets/CindervaleImageService.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "kernel/DiContainer.h"
#include "stage/DragonData.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

const char* DragonEggInstance::Name(eAnimation animation) {
    switch (animation) {
    case eAnimation::Idle: return "Idle";
    case eAnimation::Land: return "Land";
    case eAnimation::Attract: return "Attract";
    }
    return "";
}

void DragonEggInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonEggInstance>& fields) {
    fields.Inject("uiService", &DragonEggInstance::uiService, {.isPrivate = true, .optional = true});
    fields.Inject("imageService", &DragonEggInstance::imageService, {.isPrivate = true, .optional = true});
    fields.Inject("databaseService", &DragonEggInstance::databaseService, {.isPrivate = true, .optional = true});
}

void DragonEggInstance::Initialize() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

void DragonEggInstance::ChooseIdle() {
    if (!Animator) return;
    // A missing card counts as one that cannot be upgraded, so the egg rests in Idle.
    const bool attract = UpgradeableCurrency && UpgradeableCurrency->CanUpgrade();
    Animator->SetBool(Name(attract ? eAnimation::Attract : eAnimation::Idle), true);
}

void DragonEggInstance::PlayAnimation(eAnimation animation) {
    if (!Animator) return;
    switch (animation) {
    case eAnimation::Idle:
        // Idle and Attract are written as a pair, so a switch leaves exactly one of them set.
        Animator->SetBool(Name(eAnimation::Idle), true);
        Animator->SetBool(Name(eAnimation::Attract), false);
        break;
    case eAnimation::Attract:
        Animator->SetBool(Name(eAnimation::Attract), true);
        Animator->SetBool(Name(eAnimation::Idle), false);
        break;
    case eAnimation::Land:
        Animator->SetTrigger(Name(eAnimation::Land));
        // Land is a trigger and names no resting state, so the bool for afterwards is chosen in
        // the same call.
        ChooseIdle();
        break;
    }
}

void DragonEggInstance::PlayHatch() {
    // This looks on the egg's own object and does not use the Animator field, which may point to
    // another object.
    if (auto* animator = gameObject()->GetComponent<Engine::Animator>()) animator->Play("EggCrack");
}

void DragonEggInstance::HatchComplete() { gameObject()->SetActive(false); }

void DragonEggInstance::SetupStone() {
    if (!DragonData) return;
    auto portrait = [this](const std::string& name) -> std::string {
        // Without the image service the portrait's name goes to the renderer unchanged; with it, a
        // portrait that is not found gives an empty name.
        if (!imageService) return name;
        const auto sprite = imageService->GetDragonPortrait(name);
        return sprite ? sprite->name : std::string();
    };
    if (StrokeRenderer) StrokeRenderer->SetSprite(portrait(DragonData->OutlinePortraitName()));
    if (EggRenderer) EggRenderer->SetSprite(portrait(DragonData->StonePortraitName()));
}

void DragonEggInstance::TintEgg(AttractionData::eAttractionType attractionType) {
    const Brasswick::UI::DragonCardColorData* map =
        uiService && uiService->DragonColorData ? uiService->DragonColorData.get() : nullptr;
    if (map == nullptr) {
        Engine::Log::Error(
            "Unable to locate the dragon card colour map - needs to be added to the Cindervale UI Service prefab");
        return;
    }
    const std::vector<Engine::Color>* colors = map->ColorsFor(static_cast<int32_t>(attractionType));
    // The check uses the higher of the two entries, so it covers the lower one too: with entries 3
    // and 5, a list of five colours is refused and one of six is accepted.
    if (colors == nullptr || colors->size() <= Brasswick::UI::DragonCardColorData::kUnobtainedEggEntry) return;
    const bool obtained = !UpgradeableCurrency || UpgradeableCurrency->obtained();
    Engine::Color stroke = Engine::Color::white();
    if (!obtained) stroke.a = map->UnobtainedStrokeAlpha;
    if (EggRenderer)
        EggRenderer->SetColor((*colors)[obtained ? Brasswick::UI::DragonCardColorData::kObtainedEggEntry
                                                 : Brasswick::UI::DragonCardColorData::kUnobtainedEggEntry]);
    if (StrokeRenderer) StrokeRenderer->SetColor(stroke);
}

ENGINE_COMPONENT(DragonEggInstance);

} // namespace Cindervale
