#pragma once
// Closes a day. Once the gacha level ("gacha_001") has loaded, the service shows the reward
// screen, pays the gem bonus and opens the level with its establishing shot; the gacha
// cut-scene graph then lets the active dragon present the granted rewards one by one and
// ends in OnGachaComplete, after which the reward screen lists them all and, when the stage's
// modifiers give a bonus, pans over the gem dragons. The next button ends the day:
// AdvanceStage advances the framework's stage, or, the first time the next day reaches the
// download day, marks the user record and restarts the app in place (the day advance stays
// pending and the start-up carries it out).
//
// The gem bonus is paid once per day end: the user record marks it paid together with the
// payment, so neither the gacha level nor a start-up that carries out a pending advance pays
// it twice, and a start-up pays one that was never paid. The day advances once, however often
// the next button is pressed.
//
// An engine component bound from its template. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/graph/StateMachineGraph.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/IDayPhaseLevels.h"
#include "ui/hud/IAscensionDialogServices.h"

namespace Ticwork {
class IModifierManager;
class IStage;
class IUpgradeableCurrency;
} // namespace Ticwork
namespace Brasswick::Core {
class CindervaleAnalyticsService;
class ConfigService;
class IAssetBundleService;
} // namespace Brasswick::Core
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AscensionRewardView;
class CindervaleGameplayService;
class CindervaleUserService;
class GachaLevelInstance;
class NISService;
class TicworkService;

class GachaService : public Engine::ComponentImpl<GachaService, Brasswick::Core::BaseBehaviour>,
                     public IGachaFlow,
                     public Brasswick::UI::IHardCurrencyBonus,
                     public IGemBonusSource {
public:
    static constexpr const char* CameraMovementCountdownName = "Begin camera movement frame delay";
    static constexpr const char* GachaCountdownName = "Begin gacha countdown timer";
    static constexpr const char* FlyToPedestalCountdownName = "Fly zurov to pedestal delay timer";
    static constexpr const char* BeginGachaGameplayMessage = "BeginGachaGameplay";
    static constexpr const char* RestartAppMessage = "RestartApp";

    // The gacha cut-scene graph.
    Engine::AssetRef<Engine::StateMachineGraph> GachaFSM;

    void SetStage(std::shared_ptr<Ticwork::IStage> stage);
    void OnLevelLoaded();
    // Pays the gem bonus of the running day end, unless it was paid already.
    void ApplyCurrencyBonus();
    // The start-up's day advance: pays the bonus worked out at the grant when it was never paid.
    void PayPendingCurrencyBonus();
    double GetTotalHardCurrencyBonus() const override;
    double GetHardCurrencyBonusForDragon(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency) const;
    // The same, as the choreographer's gem-bonus pan counts them up.
    double TotalGemBonus() const override { return GetTotalHardCurrencyBonus(); }
    double GemBonusOf(const DragonInstance& dragon) const override;
    void BeginCameraMovement();
    void OnGachaComplete() override;
    void BeginGemBonus();
    void GemBonusChorographyComplete();
    // Ends the day once; later calls for the same stage do nothing.
    void AdvanceStage();

    bool SkipGemBonus() const { return skipGemBonus; }
    // The running level, when it is the gacha level.
    GachaLevelInstance* ActiveGachaLevel() const;
    const std::shared_ptr<Ticwork::IStage>& ActiveStage() const { return activeStage; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaService>& fields);

    ENGINE_JSON_BASE(GachaService, GachaFSM)

protected:
    void Awake() override;
    // The asset archive service serves simulated archives.
    virtual bool ArchivesSimulated() const;

private:
    AscensionRewardView* RewardView() const;
    bool IsDefaultBonus(double total) const;
    // Adds the amount of hard currency; false without a currency manager.
    bool PayHardCurrency(double amount) const;
    void EndDay(bool restartForDownloads);

    std::shared_ptr<Ticwork::IModifierManager> modifierManager;
    std::shared_ptr<Ticwork::IStage> activeStage;
    bool skipGemBonus = false;
    bool gachaCompleted = false;
    bool dayAdvanceStarted = false;

protected:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<TicworkService> ticworkService;
    Engine::Ref<CindervaleGameplayService> gameplayService;
    Engine::Ref<NISService> nisService;
    std::shared_ptr<CindervaleUserService> userService;
    std::shared_ptr<Brasswick::Core::CindervaleAnalyticsService> analyticsService;
    std::shared_ptr<Brasswick::Core::ConfigService> configService;
    std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService;
};
ENGINE_CLASS(GachaService, Brasswick::Core::BaseBehaviour, IGachaFlow, Brasswick::UI::IHardCurrencyBonus, IGemBonusSource);

} // namespace Cindervale
