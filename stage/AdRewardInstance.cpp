/*
 * Offers a currency reward in exchange for watching an ad. Activate rolls the amount once and
 * shows the buttons; a click runs ShowOverlay, whose success callback starts the ad. A watched ad
 * leads through PayAfterFrame to GrantReward, which pays and deactivates the offer, while a failed
 * one opens the failure overlay. HasReward guards both the offer and the payment.
 */
#include "stage/AdRewardInstance.h"

#include "device/AdService.h"
#include "device/AnalyticsService.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/CategoryEnums.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/RandomService.h"
#include "game/content/RewardData.h"
#include "stage/IStageChoreography.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

void AdRewardInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<AdRewardInstance>& fields) {
    // Optional, so the object still works without ads or analytics; each use checks for null, and
    // a missing ad service counts as a failed ad.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_adService", &AdRewardInstance::_adService, optional);
    fields.Inject("_analyticsService", &AdRewardInstance::_analyticsService, optional);
}

void AdRewardInstance::Initialize() {
    // Injection comes before the rest because the lines below read the injected services.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    RecurringInstance::Initialize();
    Data = databaseService ? databaseService->ActiveAdRewardData() : nullptr;
    for (const auto& button : Buttons) Engine::BindClick(button.Get(), this, &AdRewardInstance::ShowOverlay);
    // The buttons stay hidden until Activate finds the instance active.
    ShowButtons(false);
    if (userService && userService->DragonUserData())
        CheckCreateSaveData(userService->DragonUserData()->AdRewardContentSaveData);
}

bool AdRewardInstance::AllowTrigger() {
    // Event content skips the stage threshold. Otherwise the bound is inclusive: with a minimum of
    // 3, index 3 may trigger and index 2 may not.
    return IsEventContent() || AbsoluteStageIndex() >= Brasswick::Core::GameplayTuning::Config().MinDayIndexForAdRewards;
}

void AdRewardInstance::Activate() {
    // A negative amount means not rolled yet. The roll is saved at once, so later activations keep
    // the same amount instead of drawing a new one; 0 counts as rolled, but HasReward then refuses
    // the offer.
    if (saveData && saveData->Amount < 0 && Data && randomService) {
        saveData->Amount = randomService->Range(Data->rewardMin, Data->rewardMax);
        SaveUser();
    }
    RecurringInstance::Activate();
    // Reads Active after the base call, so the buttons follow the state the base class settled on.
    ShowButtons(Active);
}

void AdRewardInstance::Deactivate() {
    RecurringInstance::Deactivate();
    ShowButtons(false);
}

std::shared_ptr<Ticwork::ICurrency> AdRewardInstance::RewardCurrency() const {
    const TicworkService* bridge = ticworkService.Get();
    if (bridge == nullptr || !Data) return nullptr;
    return bridge->GetCurrencyFromTag(static_cast<CategoryEnums::eTagCategory>(Data->RewardTag));
}

// An offer needs the data, a rolled amount above 0 and the currency it is paid in.
bool AdRewardInstance::HasReward() const {
    const bool ok = Data && Amount() > 0 && RewardCurrency();
    // The flag limits the warning to once per instance, as this check runs again on every click
    // and payment. The method is const, hence the cast below.
    if (!ok && !_reportedNoReward) {
        Engine::Log::Warning("[AdRewardInstance] " + (gameObject() ? gameObject()->name() : std::string()) +
                             " has no reward to offer (amount " + std::to_string(Amount()) + ").");
        const_cast<AdRewardInstance*>(this)->_reportedNoReward = true;
    }
    return ok;
}

void AdRewardInstance::ShowOverlay() {
    if (!ButtonsAllowed() || !HasReward()) return;
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    std::shared_ptr<Ticwork::ICurrency> currency = RewardCurrency();
    // The cast gives null both when no overlay came back and when it is of another type.
    auto* overlay = dynamic_cast<AdRewardOverlay*>(ui->ShowOverlay(AdRewardOverlay::OverlayName));
    if (overlay == nullptr) {
        Engine::Log::Error("[AdRewardInstance][ShowOverlay] The offer dialog could not be shown");
        return;
    }
    overlay->Initialize(currency->staticDataId(), Amount());
    // The overlay and the ad can outlast this object, so the callbacks hold a Ref and test it
    // instead of using a raw this.
    Engine::Ref<AdRewardInstance> self(this);
    overlay->OnSuccess.AddListener([self](Brasswick::UI::OverlayBase&) {
        AdRewardInstance* visitor = self.Get();
        Brasswick::Core::AdService* ads = visitor != nullptr ? visitor->_adService.Get() : nullptr;
        if (ads == nullptr) {
            if (visitor != nullptr) visitor->OnWatchAdFailed();
            return;
        }
        ads->WatchAd(
            [self] {
                if (self) self->OnWatchAdSucceeded();
            },
            {},
            [self] {
                if (self) self->OnWatchAdFailed();
            },
            Brasswick::Core::ePlacementType::currency);
    });
}

void AdRewardInstance::OnWatchAdSucceeded() { StartRoutine(PayAfterFrame()); }

Engine::Task<void> AdRewardInstance::PayAfterFrame() {
    // Payment waits for the end of the frame in which the ad reported success.
    co_await Engine::EndOfFrame();
    if (_analyticsService && Data) _analyticsService->LogAdReward(Data->Name);
    GrantReward();
}

void AdRewardInstance::OnWatchAdFailed() {
    if (Brasswick::UI::CindervaleUIService* ui = uiService.Get())
        ui->ShowOverlay(Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayAdFailed);
}

void AdRewardInstance::GrantReward() {
    // Checked again because time has passed since the offer was shown. On this or the next early
    // return the instance stays active and nothing is paid.
    if (!HasReward()) return;
    std::shared_ptr<Ticwork::ICurrency> currency = RewardCurrency();
    TicworkService* bridge = ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    if (!currencies) return;
    const std::string id = currency->instanceId();
    // The balance is credited before the reward object is built, so a missing database service or
    // a null reward skips only LaunchRewards, not the payment.
    currencies->AddCurrencyAmount(id, Amount());
    if (databaseService) {
        std::shared_ptr<RewardData> reward = RewardData::CreateReward(id, Amount(), "", currencies, databaseService);
        if (reward) LaunchRewards({reward});
    }
    Deactivate();
}

void AdRewardInstance::ShowButtons(bool show) {
    for (const auto& button : Buttons)
        if (button) button->gameObject()->SetActive(show);
}

ENGINE_COMPONENT(AdRewardInstance);

} // namespace Cindervale
