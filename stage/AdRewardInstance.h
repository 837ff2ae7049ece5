#pragma once
// The advertising-reward visitor: each visit carries an amount of one
// currency, rolled once per visit and kept in the user record until paid. A
// tap opens the offer; a watched video pays the amount, flies it to the HUD
// and sends the visitor away. A failed video tells so and the visitor stays.
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "stage/RecurringInstance.h"
#include "stage/TradeOverlays.h"
#include "stage/VisitorRecords.h"

namespace Brasswick::Core {
class AdService;
class CindervaleAnalyticsService;
class GameplayService;
} // namespace Brasswick::Core
namespace Ticwork {
class ICurrency;
}

namespace Cindervale {

class AdRewardInstance : public Engine::ComponentImpl<AdRewardInstance, RecurringInstance> {
public:
    std::vector<Engine::Ref<Engine::Button>> Buttons;
    ENGINE_JSON_FIELDS(AdRewardInstance, RecurringInstance, Buttons)

    std::shared_ptr<AdRewardData> Data;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AdRewardInstance>& fields);

    int64_t Duration() const override { return Data ? Data->duration : 0; }
    bool HasData() const override { return Data != nullptr; }
    void Initialize() override;
    bool AllowTrigger() override;
    using RecurringInstance::AllowTrigger;
    void Activate() override;
    void Deactivate() override;
    void OnPathComplete() override { RecurringInstance::OnPathComplete(); }

    // The visitor's button: opens the offer.
    void ShowOverlay();
    void OnWatchAdSucceeded();
    void OnWatchAdFailed();
    void GrantReward();
    // The amount of this visit; -1 while none is rolled.
    int Amount() const { return saveData ? saveData->Amount : -1; }

private:
    Engine::Task<void> PayAfterFrame();
    std::shared_ptr<Ticwork::ICurrency> RewardCurrency() const;
    bool HasReward() const;
    void ShowButtons(bool show);

    Engine::Ref<Brasswick::Core::AdService> _adService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> _analyticsService;
    bool _reportedNoReward = false;
};
ENGINE_CLASS(AdRewardInstance, RecurringInstance);

} // namespace Cindervale
