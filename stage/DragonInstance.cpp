#include "stage/DragonInstance.h"

#include "assets/AudioService.h"
#include "economy/ICurrency.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/SkeletonAnimatorBase.h"
#include "economy/ICharacter.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/IAssetBundleService.h"
#include "stage/DragonData.h"

namespace Cindervale {

using Brasswick::Core::Objects::eControlType;
using Brasswick::Core::Objects::UnitInstanceBase;

namespace {

const Brasswick::Core::GameplayConfig& Tuning() { return Brasswick::Core::GameplayTuning::Config(); }

bool IsLegendary(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
    if (!card || !card->currencyData()) return false;
    return CategoryEnums::RarityFromString(card->currencyData()->rarityId()) ==
           CategoryEnums::eCharacterRarityCategory::shrd_character_legendary;
}

} // namespace

// ---- module ----------------------------------------------------------------------------

void DragonActionModule::Initialize(Brasswick::Core::Gameplay::IActionUnit* unitInstance) {
    ActionModuleBase::Initialize(unitInstance);
    dragonInstance = dynamic_cast<DragonInstance*>(unitInstance);
}

void DragonActionModule::UpdateModule(ActionModuleUpdateParams& updateParams) {
    ActionModuleBase::UpdateModule(updateParams);
    if (dragonInstance == nullptr) {
        RequestedAction = ActiveIdle;
        return;
    }
    DragonInstance& d = *dragonInstance;
    // One request a frame, the first pending in this order; the rest wait.
    const std::pair<bool DragonInstance::*, eAction> order[] = {
        {&DragonInstance::CollectRequested, eAction::Collected},
        {&DragonInstance::UpgradeRequested, eAction::Upgrade},
        {&DragonInstance::EntranceRequested, eAction::Entrance},
        {&DragonInstance::PukeRequested, eAction::Puke},
        {&DragonInstance::Landing, eAction::Land},
        {&DragonInstance::HatchFromEggRequested, eAction::HatchFromEgg},
        {&DragonInstance::EatRequested, eAction::Eat},
        {&DragonInstance::TakeOffRequested, eAction::TakeOff},
        {&DragonInstance::TalkRequested, eAction::Talking},
    };
    for (const auto& [flag, action] : order) {
        if (d.*flag) {
            d.*flag = false;
            RequestedAction = action;
            return;
        }
    }
    RequestedAction = ActiveIdle;
}

// ---- dragon ----------------------------------------------------------------------------

void DragonInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonInstance>& fields) {
    fields.Inject("renderingService", &DragonInstance::renderingService, {.isPrivate = true, .optional = true});
    fields.Inject("audioService", &DragonInstance::audioService, {.isPrivate = true, .optional = true});
    fields.Inject("cindervaleDatabase", &DragonInstance::cindervaleDatabase, {.isPrivate = true, .optional = true});
    fields.Inject("cindervaleGameplay", &DragonInstance::cindervaleGameplay, {.isPrivate = true, .optional = true});
}

void DragonInstance::Awake() {
    UnitInstanceBase::Awake();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

std::shared_ptr<DragonData> DragonInstance::DragonData() const {
    return std::dynamic_pointer_cast<::Cindervale::DragonData>(UnitData ? UnitData
                                                               : UnitSpawnParams ? UnitSpawnParams->UnitData
                                                                                 : nullptr);
}

std::shared_ptr<DragonInstanceParams> DragonInstance::DragonParams() const {
    return std::dynamic_pointer_cast<DragonInstanceParams>(UnitSpawnParams);
}

std::shared_ptr<Ticwork::IUpgradeableCurrency> DragonInstance::Card() const {
    const auto params = DragonParams();
    return params ? params->UpgradeableCurrency : nullptr;
}

bool DragonInstance::IsEgg() const {
    const auto card = Card();
    return card && card->level() == 0;
}

bool DragonInstance::IsObtained() const {
    const auto card = Card();
    return !card || card->obtained();
}

std::shared_ptr<const LaunchTuningParams> DragonInstance::FlightParams(eFlightType type) const {
    return LaunchTuningParams::Find(FlightTunings, type);
}

void DragonInstance::SetObjectActive(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

Engine::Task<Engine::Ref<Engine::GameObject>> DragonInstance::SpawnModel() {
    const auto data = DragonData();
    const std::string templateName = data && data->ModelData ? data->ModelData->TemplateName : std::string();
    Engine::Ref<Engine::GameObject> rig;
    std::shared_ptr<Engine::GameObject> rigTemplate;
    if (assetBundleService)
        rigTemplate = co_await assetBundleService->GetAsset<Engine::GameObject>(ModelBundleName, templateName, true);
    else
        Engine::Log::Error("[DragonInstance][SpawnModel] No asset bundle service to load model " + templateName);
    if (rigTemplate && rigTemplate->GetComponentInChildren<Brasswick::Core::Gameplay::UnitAnimatorBase>(true)) {
        Engine::GameObject* made = Engine::GameObject::Instantiate(*rigTemplate, transform(), false);
        rig = Engine::Ref<Engine::GameObject>(made);
        skeletonAnimator = Engine::Ref<Brasswick::Core::Gameplay::UnitAnimatorBase>(
            made->GetComponentInChildren<Brasswick::Core::Gameplay::UnitAnimatorBase>(true));
    } else {
        Engine::Log::Error("Unable to find dragon model " + templateName);
    }
    if (EggTemplate && EggParent) {
        const DragonEggInstance* chosen = IsLegendary(Card()) && StoneTemplate ? StoneTemplate.Get() : EggTemplate.Get();
        eggModel = Engine::Ref<DragonEggInstance>(Engine::GameObject::Instantiate(*chosen, EggParent.Get(), false));
    }
    UnitModel = rig;
    ShowModel(!Card(), false);
    co_return rig;
}

void DragonInstance::SetupActionModule(eControlType) {
    dragonActionModule = std::make_shared<DragonActionModule>();
    dragonActionModule->Initialize(this);
    ActionModule = dragonActionModule;
}

void DragonInstance::TintOrStone() {
    if (!eggModel) return;
    const auto data = DragonData();
    if (IsLegendary(Card()))
        eggModel->SetupStone();
    else
        eggModel->TintEgg(data ? data->AttractionType : AttractionData::eAttractionType::Regular);
}

Engine::Task<Engine::Ref<UnitInstanceBase>> DragonInstance::Initialize(eControlType controlType) {
    co_await UnitInstanceBase::Initialize(controlType);
    const auto data = DragonData();
    const auto card = Card();
    if (IsEgg() && eggModel) {
        eggModel->Initialize();
        eggModel->DragonData = data;
        eggModel->UpgradeableCurrency = card;
        eggModel->ChooseIdle();
        TintOrStone();
    }
    if (!landingTimer) {
        landingTimer = Engine::Ref<Brasswick::UI::CountDownTimer>(gameObject()->AddComponent<Brasswick::UI::CountDownTimer>());
        landingTimer->Duration = Tuning().DelayToFireDragonLandingOnEntrance;
    }
    AllowTap = true;
    launchAtTarget = Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget>(
        gameObject()->GetComponent<Brasswick::Core::Physics::LaunchAtTarget>());
    const auto params = DragonParams();
    const bool registerInstance = !params || params->RegisterInstanceWithDatabase;
    if (data && !data->MetadataId.empty() && registerInstance && cindervaleDatabase) {
        cindervaleDatabase->RegisterDragonInstance(data->MetadataId, Engine::Ref<Engine::Component>(this));
        registeredWithDatabase = true;
    }
    if (params && params->CharacterData) gameObject()->SetName("DragonInstance_" + params->CharacterData->id());
    if (data && data->HatchOnInitialize && IsEgg() && card && card->CanUpgrade()) card->Upgrade();
    co_return Engine::Ref<UnitInstanceBase>(this);
}

void DragonInstance::OnTeardown() {
    UnitInstanceBase::OnTeardown();
    const auto data = DragonData();
    if (registeredWithDatabase && cindervaleDatabase && data) cindervaleDatabase->UnRegisterDragonInstance(data->MetadataId);
    registeredWithDatabase = false;
}

void DragonInstance::ShowModel(bool obtained, bool forceShowDragon) {
    const bool egg = IsEgg();
    if (eggModel) SetObjectActive(eggModel->gameObject(), obtained && egg && !forceShowDragon);
    const bool showRig = forceShowDragon || (obtained && !egg);
    if (UnitModel) SetObjectActive(UnitModel.Get(), showRig);
    if (ParticleParent) SetObjectActive(ParticleParent->gameObject(), showRig);
}

void DragonInstance::HatchEgg() {
    if (eggModel) SetObjectActive(eggModel->gameObject(), false);
}

void DragonInstance::EggHatchComplete() {
    if (eggModel) SetObjectActive(eggModel->gameObject(), false);
}

void DragonInstance::PlayAnimationFromAction(eAction action, bool forceLoop) {
    DragonActionModule* module = dragonActionModule.get();
    auto loop = [module](eAction idle) {
        if (module != nullptr) module->SetActiveIdle(idle);
    };
    switch (action) {
    case eAction::ReadyToCollect:
    case eAction::Idle:
    case eAction::Fly:
    case eAction::Automated:
    case eAction::ReadyToPuke:
    case eAction::Full:
    case eAction::Sleeping: loop(action); break;
    case eAction::Puke: PukeRequested = true; break;
    case eAction::Eat:
        loop(eAction::Idle);
        EatRequested = true;
        break;
    case eAction::Land:
        loop(eAction::Idle);
        Landing = true;
        if (IsEgg() && eggModel) eggModel->PlayAnimation(DragonEggInstance::eAnimation::Land);
        break;
    case eAction::Collected:
        loop(eAction::Idle);
        CollectRequested = true;
        break;
    case eAction::Talking: TalkRequested = true; break;
    case eAction::Upgrade: UpgradeRequested = true; break;
    case eAction::Entrance:
        loop(eAction::Idle);
        EntranceRequested = true;
        if (PedestalParent) PedestalParent->TriggerLandingFX();
        break;
    case eAction::TakeOff: TakeOffRequested = true; break;
    case eAction::HatchFromEgg:
        loop(eAction::Fly);
        HatchFromEggRequested = true;
        break;
    default: break;
    }
    if (forceLoop) loop(action);
}

void DragonInstance::SetPukeRequested(bool relaxAfterPuke) {
    PlayAnimationFromAction(relaxAfterPuke ? eAction::Full : eAction::ReadyToPuke);
    PukeRequested = true;
}

void DragonInstance::SetGemPukeRequested() {
    PlayAnimationFromAction(eAction::Full);
    PukeRequested = true;
    if (!PedestalParent || !renderingService) return;
    const Engine::Vector3 at = PedestalParent->transform()->position();
    renderingService->RequestSpawnParticle(at,
                                           at.x < 0 ? eParticleType::Skeleton_SceneObject_VFX_GemPuke_Left
                                                    : eParticleType::Skeleton_SceneObject_VFX_GemPuke_Right,
                                           kEffectSeconds, PedestalParent->transform(), false);
}

void DragonInstance::SetFacing(eFacing facing) {
    if (auto* skeletal = dynamic_cast<Brasswick::Core::Gameplay::SkeletonAnimatorBase*>(skeletonAnimator.Get()))
        skeletal->SetFacing(facing);
}

void DragonInstance::FlyToTransform(Engine::Transform* target, FlightCallback onFlightComplete,
                                    std::shared_ptr<const LaunchTuningParams> flightParams, bool playLandOnArrival) {
    PlayAnimationFromAction(eAction::Fly);
    if (target == nullptr) {
        Engine::Log::Error("Attempt to launch dragon at target but target is null");
        return;
    }
    if (!launchAtTarget) {
        launchAtTarget = Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget>(
            gameObject()->GetComponent<Brasswick::Core::Physics::LaunchAtTarget>());
        if (!launchAtTarget) {
            Engine::Log::Error("[DragonInstance][FlyToTransform] " + gameObject()->name() + " has no launcher");
            return;
        }
    }
    launchAtTarget->TargetTransform = Engine::Ref<Engine::Transform>(target);
    launchAtTarget->OnTargetReached.Clear();
    if (onFlightComplete)
        launchAtTarget->OnTargetReached += [onFlightComplete](Engine::GameObject*) { onFlightComplete(); };
    Engine::Ref<DragonInstance> self(this);
    launchAtTarget->OnTrajectoryPctComplete = playLandOnArrival ? std::function<void()>([self]() {
        if (self) self->PlayAnimationFromAction(eAction::Land);
    })
                                                                : std::function<void()>();
    if (flightParams) {
        launchAtTarget->SpeedCurve = flightParams->SpeedCurve;
        launchAtTarget->LaunchHeight = flightParams->LaunchHeight;
        if (launchAtTarget->Controller) launchAtTarget->Controller->Speed = flightParams->BaseSpeed;
        else if (auto* controller = gameObject()->GetComponent<Brasswick::Core::Physics::ParabolaController>())
            controller->Speed = flightParams->BaseSpeed;
    }
    launchAtTarget->Launch();
}

void DragonInstance::FlyToPedestal(FlightCallback onFlightComplete,
                                   std::shared_ptr<const LaunchTuningParams> tuningParams) {
    if (!PedestalParent) {
        Engine::Log::Error("Attempt to launch dragon at pedestal but dragon has no pedestal assigned");
        return;
    }
    if (IsEgg()) {
        if (renderingService)
            renderingService->RequestSpawnParticle(PedestalParent->transform()->position(),
                                                   eParticleType::Skeleton_SceneObject_VFXTrail_Egg, kEffectSeconds,
                                                   PedestalParent->transform(), false);
        if (audioService) audioService->PlaySFX(ActionEnum::Name(eAction::Land), 1.0f, Tuning().EggDropLandingDelay);
        FlyToTransform(PedestalParent->transform(), std::move(onFlightComplete), std::move(tuningParams), true);
        return;
    }
    transform()->SetPosition(PedestalParent->transform()->position());
    if (landingTimer) {
        landingTimer->CountdownComplete = [onFlightComplete]() {
            if (onFlightComplete) onFlightComplete();
        };
        landingTimer->StartTimer();
    }
    PlayAnimationFromAction(eAction::Entrance);
}

void DragonInstance::HoverOverPedestal(eFlightType flightType) {
    if (!PedestalParent) return;
    FlyToTransform(PedestalParent->HoverTransform(), {}, FlightParams(flightType), false);
}

void DragonInstance::WarpToPedestal() {
    if (!PedestalParent) {
        Engine::Log::Error("Attempt to launch dragon at pedestal but dragon has no pedestal assigned");
        return;
    }
    PlayAnimationFromAction(eAction::Idle);
    if (launchAtTarget && launchAtTarget->LaunchActive) launchAtTarget->Cancel();
    transform()->SetPosition(PedestalParent->transform()->position());
}

void DragonInstance::UpdateUnit(const std::vector<Engine::Ref<UnitInstanceBase>>& opponents) {
    if (!gameObject()->activeInHierarchy()) return;
    UpdateActionModule(opponents);
    lastPlayedAction = dragonActionModule ? dragonActionModule->RequestedAction : eAction::None;
    if (skeletonAnimator) skeletonAnimator->SetState(lastPlayedAction);
}

} // namespace Cindervale
