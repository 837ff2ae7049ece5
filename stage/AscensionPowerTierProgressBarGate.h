#pragma once
// A gate of the ascension power-tier bar: the tier of one stack of riches, paired with the
// dragon of the same index, with a complete mark and an effect countdown for tiers that pay
// a reward.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "kernel/InjectAttribute.h"
#include "ui/widgets/CountDownTimer.h"
#include "ui/widgets/LayoutTools.h"

namespace Cindervale {

class CindervaleImageService;
class DragonInstance;
class RichesInstance;

struct AscensionPowerTierGateInfo : Brasswick::UI::GatedProgressBarGateInfo {
    Engine::Ref<::Cindervale::RichesInstance> RichesInstance;
    Engine::Ref<::Cindervale::DragonInstance> DragonInstance;
    int32_t TierIndex = 0;
    bool ShowReward = false;
    bool IsLastReward = false;
};

class AscensionPowerTierProgressBarGate
    : public Engine::ComponentImpl<AscensionPowerTierProgressBarGate, Brasswick::UI::GatedProgressBarGate> {
public:
    Engine::Ref<Brasswick::UI::CountDownTimer> CountDownTimer;
    Engine::Ref<Engine::Image> CompleteImage;
    Engine::Ref<Engine::Image> DragonImage;

    // The bound value, when it is a tier's information.
    const AscensionPowerTierGateInfo* GateInfo() const { return ListObject().As<AscensionPowerTierGateInfo>(); }

    // The complete mark hidden; the dragon's portrait shown when there is one.
    void Initialize() override;
    void SetComplete();
    // With a reward to show: the callback when the effect countdown ends; otherwise at once.
    void PlayEffect(std::function<void()> onEffectComplete);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionPowerTierProgressBarGate>& fields);

    ENGINE_JSON_FIELDS(AscensionPowerTierProgressBarGate, Brasswick::UI::GatedProgressBarGate, CountDownTimer,
                       CompleteImage, DragonImage)

protected:
    // Places the slider from the tier's information.
    void OnObjectSet() override;

private:
    std::shared_ptr<CindervaleImageService> imageService;
};
ENGINE_CLASS(AscensionPowerTierProgressBarGate);

} // namespace Cindervale
