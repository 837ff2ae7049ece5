/*
 * Shows one power tier on the ascension bar: the slider follows the bound tier information, while
 * the portrait comes from the dragon that this information points to. Binding a value places the
 * slider, Initialize resets the marks and picks the portrait, and SetComplete and PlayEffect are
 * left for the bar's owner to call. A value of another kind gives no tier information, and each
 * method then leaves out what depends on it.
 */
#include "stage/AscensionPowerTierProgressBarGate.h"

#include "assets/CindervaleImageService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "kernel/DiContainer.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"

namespace Cindervale {

void AscensionPowerTierProgressBarGate::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<AscensionPowerTierProgressBarGate>& fields) {
    fields.Inject("imageService", &AscensionPowerTierProgressBarGate::imageService,
                  {.isPrivate = true, .optional = true});
}

void AscensionPowerTierProgressBarGate::OnObjectSet() {
    GatedProgressBarGate::OnObjectSet();
    const AscensionPowerTierGateInfo* info = GateInfo();
    // A slider assigned in the scene is kept; otherwise the one on this object is looked up once
    // and remembered.
    if (!GateSlider) GateSlider = gameObject()->GetComponent<Engine::Slider>();
    Engine::Slider* slider = GateSlider.Get();
    if (info == nullptr || slider == nullptr) return;
    // The limits go in before the value, so the value is not set against the range of a previously
    // bound tier.
    slider->SetMinValue(info->MinValue);
    slider->SetMaxValue(info->MaxValue);
    slider->SetValue(info->Value);
}

void AscensionPowerTierProgressBarGate::Initialize() {
    GatedProgressBarGate::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    if (Engine::Image* complete = CompleteImage.Get()) complete->gameObject()->SetActive(false);
    Engine::Image* portrait = DragonImage.Get();
    if (portrait == nullptr) return;
    const AscensionPowerTierGateInfo* info = GateInfo();
    const DragonInstance* dragon = info ? info->DragonInstance.Get() : nullptr;
    const std::shared_ptr<DragonData> data = dragon ? dragon->DragonData() : nullptr;
    CindervaleImageService::Sprite sprite;
    // The image service is an optional injection, so a missing service ends like a missing dragon:
    // with an empty sprite.
    if (data && imageService) sprite = imageService->GetDragonPortrait(data->PortraitName());
    if (sprite) portrait->SetSprite(sprite->name);
    // Switching the image off without a sprite keeps a reused gate from showing the portrait of
    // its former dragon.
    portrait->SetEnabled(sprite.has_value());
}

void AscensionPowerTierProgressBarGate::SetComplete() {
    if (Engine::Image* complete = CompleteImage.Get()) complete->gameObject()->SetActive(true);
}

void AscensionPowerTierProgressBarGate::PlayEffect(std::function<void()> onEffectComplete) {
    const AscensionPowerTierGateInfo* info = GateInfo();
    Brasswick::UI::CountDownTimer* timer = CountDownTimer.Get();
    if (info != nullptr && info->ShowReward && timer != nullptr) {
        timer->CountdownComplete = std::move(onEffectComplete);
        timer->StartTimer();
        return;
    }
    // With no reward or no timer the callback still runs, so a caller waiting for the effect is
    // not left hanging.
    if (onEffectComplete) onEffectComplete();
}

ENGINE_COMPONENT(AscensionPowerTierProgressBarGate);

} // namespace Cindervale
