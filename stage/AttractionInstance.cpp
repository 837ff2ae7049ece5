#include "stage/AttractionInstance.h"

#include <optional>

#include "economy/IProducerEntities.h"
#include "engine/core/GameObject.h"
#include "game/content/CindervaleContent.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/IContent.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"

namespace Cindervale {

using Brasswick::Core::SceneObjectUtility;
using Brasswick::Core::Objects::UnitInstanceBase;

namespace {

bool HasDragonBelow(const PedestalInstance& pedestal) {
    return !pedestal.GetComponentsInChildren<DragonInstance>(true).empty();
}

} // namespace

void AttractionInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionInstance>& fields) {
    fields.Inject("ticworkService", &AttractionInstance::ticworkService, {.isPrivate = true, .optional = true});
}

void AttractionInstance::Awake() {
    CommanderInstanceBase::Awake();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

std::shared_ptr<AttractionInstanceParams> AttractionInstance::AttractionParams() const {
    return std::dynamic_pointer_cast<AttractionInstanceParams>(InstanceParams);
}

AttractionInstance::eAttractionType AttractionInstance::AttractionType() const {
    const auto params = AttractionParams();
    return params ? params->AttractionType : eAttractionType::Regular;
}

bool AttractionInstance::IsLeft() const {
    const auto params = AttractionParams();
    return params && params->IsLeft;
}

bool AttractionInstance::IsPurchased() const {
    const auto params = AttractionParams();
    return params && params->Generator && params->Generator->IsBought();
}

bool AttractionInstance::CanPurchase() const {
    const auto params = AttractionParams();
    return params && params->Generator && params->Generator->CanBuy();
}

IStageChoreography* AttractionInstance::Choreography() const {
    auto service = Brasswick::Core::DiContainer::Instance()
                       ? Brasswick::Core::DiContainer::Resolve<Brasswick::Core::GameplayService>(false)
                       : nullptr;
    return service && service->Choreographer ? dynamic_cast<IStageChoreography*>(service->Choreographer.Get())
                                             : nullptr;
}

Engine::Task<void> AttractionInstance::SpawnUnits() {
    dragons.clear();
    co_await CommanderInstanceBase::SpawnUnits();
}

void AttractionInstance::AddUnit(UnitInstanceBase& unit) {
    CommanderInstanceBase::AddUnit(unit);
    auto* dragon = dynamic_cast<DragonInstance*>(&unit);
    if (dragon == nullptr) return;
    for (const auto& known : dragons)
        if (known.Get() == dragon) return;
    dragons.emplace_back(dragon);
}

PedestalInstance* AttractionInstance::FirstFreePedestal() const {
    for (const auto& pedestal : Pedestals)
        if (pedestal && !HasDragonBelow(*pedestal)) return pedestal.Get();
    return nullptr;
}

void AttractionInstance::SeatOn(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal) {
    SceneObjectUtility::SetActiveSafe(pedestal.gameObject(), !pedestal.HiddenPedestal);
    dragon.transform()->SetParent(pedestal.transform(), false);
    dragon.PedestalParent = Engine::Ref<PedestalInstance>(&pedestal);
    SetDragonFacing(pedestal, dragon, mirrorPedestal);
}

void AttractionInstance::ParentUnit(UnitInstanceBase& unit) {
    auto* dragon = dynamic_cast<DragonInstance*>(&unit);
    if (dragon == nullptr) {
        CommanderInstanceBase::ParentUnit(unit);
        return;
    }
    if (PedestalInstance* pedestal = FirstFreePedestal()) SeatOn(*pedestal, *dragon, true);
}

void AttractionInstance::SetDragonFacing(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal) {
    if (pedestal.transform()->position().x < 0.0f) {
        dragonFacing = eFacing::Right;
    } else {
        if (mirrorPedestal) SceneObjectUtility::FlipTransformOnX(pedestal.transform());
        dragonFacing = eFacing::Left;
    }
    dragon.SetFacing(dragonFacing);
}

void AttractionInstance::SetName() {
    const auto params = AttractionParams();
    if (!params || !params->AttractionData) return;
    std::string name = params->AttractionData->MetadataId;
    if (params->Generator) name = name + ":" + params->Generator->instanceId() + "-";
    gameObject()->SetName(name);
}

void AttractionInstance::DestoryUnits() {
    CommanderInstanceBase::DestoryUnits();
    dragons.clear();
}

void AttractionInstance::WarpDragonsToPedestals() {
    const bool purchased = IsPurchased();
    const bool purchasable = CanPurchase();
    for (const auto& unit : std::vector(SpawnedUnits)) {
        auto* dragon = dynamic_cast<DragonInstance*>(unit.Get());
        if (dragon == nullptr) continue;
        dragon->WarpToPedestal();
        bool commonEgg = false;
        if (purchasable && dragon->IsEgg()) {
            const auto card = dragon->Card();
            const auto data = card ? card->currencyData() : nullptr;
            const auto rarity = data ? CategoryEnums::TryParseRarity(data->rarityId()) : std::nullopt;
            commonEgg = rarity && static_cast<int32_t>(*rarity) == 0;
        }
        dragon->ShowModel(purchased || commonEgg, false);
    }
}

void AttractionInstance::SendDragonsToPedestals(bool showGameplay) {
    IStageChoreography* choreography = Choreography();
    if (choreography == nullptr) return;
    if (showGameplay) choreography->FocusOnTransform(transform(), true, false, false, true);
    for (const auto& unit : std::vector(SpawnedUnits)) {
        auto* dragon = dynamic_cast<DragonInstance*>(unit.Get());
        if (dragon == nullptr) continue;
        PendingDragonChoreography request;
        request.DragonInstance = Engine::Ref<DragonInstance>(dragon);
        request.OverrideCamera = false;
        request.ShowGameplayView = showGameplay;
        choreography->QueuePendingDragonChoreo(std::move(request));
    }
}

// ---- green-dragon nest and lagoon ------------------------------------------------------

Engine::Task<void> AttractionInstanceAscension::Initialize() {
    Pedestals.clear();
    for (PedestalInstance* pedestal : GetComponentsInChildren<PedestalInstance>(true))
        Pedestals.emplace_back(pedestal);
    PreparePedestals();
    co_await AttractionInstance::Initialize();
}

void AttractionInstanceAscension::PreparePedestals() {
    const float hover = Brasswick::Core::GameplayTuning::Config().YHeightOffPedestalForHoverAscension;
    for (const auto& pedestal : Pedestals) {
        if (!pedestal) continue;
        pedestal->SetHoverHeight(hover);
        pedestal->LandingParticleType = pedestal->transform()->position().x < 0.0f
                                            ? PedestalInstance::eParticleType::Skeleton_SceneObject_VFXTrail_Entrance_Left
                                            : PedestalInstance::eParticleType::Skeleton_SceneObject_VFXTrail_Entrance_Right;
    }
    SceneObjectUtility::SetActiveSafe(NightTimeObject.Get(), false);
}

void AttractionInstanceLagoon::PreparePedestals() {}

void AttractionInstanceAscension::ParentUnit(UnitInstanceBase& unit) {
    auto* dragon = dynamic_cast<DragonInstance*>(&unit);
    if (dragon == nullptr) {
        CommanderInstanceBase::ParentUnit(unit);
        return;
    }
    PedestalInstance* candidate = nullptr;
    for (const auto& pedestal : Pedestals)
        if (pedestal && pedestal->HiddenPedestal) {
            candidate = pedestal.Get();
            break;
        }
    if (candidate != nullptr) dragon->transform()->SetParent(candidate->transform(), false);

    // Only a dragon of the main world without a slot of this kind is parked out of sight.
    // Slots come with the dragon collection: until it is there no dragon holds one.
    std::shared_ptr<Ticwork::IContent> content =
        ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    auto* gameContent = dynamic_cast<Ticwork::Cindervale::CindervaleContent*>(content.get());
    const bool eventWorld = gameContent == nullptr || gameContent->IsEvent();
    if (eventWorld) candidate = FirstFreePedestal();
    if (candidate != nullptr) SeatOn(*candidate, *dragon, false);
}

void AttractionInstanceAscension::SetName() { gameObject()->SetName("Ascension_attraction"); }

void AttractionInstanceLagoon::SetName() { gameObject()->SetName("Lagoon_attraction"); }

} // namespace Cindervale
