/*
 * Runs one nest on the stage: it creates the background, panel and model, seats the dragons on
 * pedestals and keeps the look in step with the nest's generator. Initialize picks the templates
 * for the nest's side, builds the parts, subscribes to economy events and then hands over to the
 * base class. From there, panel clicks, events and the regular update act on the generator and set
 * the model's state, while camera work and dragon entrances are passed to the choreographer. The
 * instance params carry the generator and the side; without them the methods fall back to defaults
 * or do nothing. Cleanup undoes the subscriptions at teardown. The ascension and lagoon variants
 * use pedestals already in their hierarchy.
 */
#include "stage/AttractionInstance.h"

#include "ui/hud/BreadCrumbs.h"

#include <algorithm>
#include <optional>

#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "device/AnalyticsService.h"
#include "economy/CurrencyEvents.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CurrencyAssetData.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/RenderingService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "kernel/CameraService.h"
#include "kernel/CategoryEnums.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "stage/IDragonSlots.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/AttractionListViewItem.h"
#include "stage/CindervaleChoreographer.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/IDayPhaseLevels.h"
#include "stage/IStageChoreography.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::Core::MessageConstants;
using Brasswick::Core::Messenger;
using Brasswick::Core::SceneObjectUtility;
using Brasswick::Core::Objects::UnitInstanceBase;
using Brasswick::UI::CindervaleUIService;
using eParticleType = Brasswick::Core::Rendering::RenderingService::eParticleType;

namespace {

// Occupancy is not stored anywhere but read from the hierarchy: parenting a dragon under a
// pedestal is what takes it.
bool HasDragonBelow(const PedestalInstance& pedestal) {
    return !pedestal.GetComponentsInChildren<DragonInstance>(true).empty();
}

eParticleType LandingEffectFor(const PedestalInstance& pedestal) {
    // The sign of x decides the side: -0.5 gives the left trail, while 0 and above give the right
    // one. SetDragonFacing splits at the same point.
    return pedestal.transform()->position().x < 0.0f ? eParticleType::Skeleton_SceneObject_VFXTrail_Entrance_Left
                                                     : eParticleType::Skeleton_SceneObject_VFXTrail_Entrance_Right;
}

} // namespace

void AttractionInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionInstance>& fields) {
    // Not private: the green-dragon nest and the lagoon read them too.
    const Engine::InjectOptions hidden{.optional = true};
    fields.Inject("cameraService", &AttractionInstance::cameraService, hidden);
    fields.Inject("databaseService", &AttractionInstance::databaseService, hidden);
    fields.Inject("imageService", &AttractionInstance::imageService, hidden);
    fields.Inject("renderingService", &AttractionInstance::renderingService, hidden);
    fields.Inject("ticworkService", &AttractionInstance::ticworkService, hidden);
    fields.Inject("audioService", &AttractionInstance::audioService, hidden);
    fields.Inject("uiService", &AttractionInstance::uiService, hidden);
    fields.Inject("assetBundleService", &AttractionInstance::assetBundleService, hidden);
    fields.Inject("userService", &AttractionInstance::userService, hidden);
    fields.Inject("analyticsService", &AttractionInstance::analyticsService, hidden);
}

void AttractionInstance::Awake() {
    CommanderInstanceBase::Awake();
    // Without a container the services stay null. Each one is also injected as optional, which is
    // why the methods below test a service before using it.
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

void AttractionInstance::OnTeardown() {
    CommanderInstanceBase::OnTeardown();
    Cleanup();
}

std::shared_ptr<AttractionInstanceParams> AttractionInstance::AttractionParams() const {
    // Gives null both for missing params and for params of another type. The getters below turn
    // that into a regular nest on the right side without a generator.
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

std::shared_ptr<Ticwork::IGeneratorEntity> AttractionInstance::Generator() const {
    const auto params = AttractionParams();
    return params ? params->Generator : nullptr;
}

bool AttractionInstance::IsPurchased() const {
    const auto generator = Generator();
    // A nest without a generator counts as neither purchased nor purchasable, so its dragons stay
    // hidden in WarpDragonsToPedestals.
    return generator && generator->IsBought();
}

bool AttractionInstance::CanPurchase() const {
    const auto generator = Generator();
    return generator && generator->CanBuy();
}

// The list keeps the order in which AddUnit received the dragons, so the common dragon has to be
// added first.
DragonInstance* AttractionInstance::GetCommonDragon() const { return dragons.empty() ? nullptr : dragons.front().Get(); }

IStageChoreography* AttractionInstance::Choreography() const {
    // Looked up on each call and not kept, so a choreographer that is set or replaced later is
    // found. Null is a normal result, and callers then skip the staging.
    auto service = Brasswick::Core::DiContainer::Instance()
                       ? Brasswick::Core::DiContainer::Resolve<Brasswick::Core::GameplayService>(false)
                       : nullptr;
    return service && service->Choreographer ? dynamic_cast<IStageChoreography*>(service->Choreographer.Get())
                                             : nullptr;
}

// ---- creation --------------------------------------------------------------------------

Engine::Task<void> AttractionInstance::Initialize() {
    const auto params = AttractionParams();
    // The event manager fetched here is needed by RegisterGeneratorEvents further down; without
    // the service the nest is still built but receives no events.
    if (ticworkService) {
        _dependencyContainer = ticworkService->TicworkDependencyContainer();
        _currencyManager = ticworkService->ResolveFromTicwork<Ticwork::ICurrencyManager>();
        _eventManager = ticworkService->ResolveFromTicwork<Ticwork::IEventManager>();
    }
    const bool left = IsLeft();
    // These choices are cleared first and must be complete before InstantiateComponents, which
    // reads them. Without params both templates stay null.
    chosenPanel = nullptr;
    chosenBackground = nullptr;
    if (params) {
        // An override panel wins on either side; otherwise the side picks the template. A left
        // nest without an override gets UITemplateLeft.
        chosenPanel = params->UIOverrideTemplate ? params->UIOverrideTemplate.Get()
                      : left                     ? UITemplateLeft.Get()
                                                 : UITemplateRight.Get();
        chosenBackground = left ? params->BackgroundTemplateLeft.Get() : params->BackgroundTemplateRight.Get();
    }
    chosenPanelParent = left ? LeftUIParent : RightUIParent;
    chosenModelParent = left ? LeftModelParent : RightModelParent;
    co_await InstantiateComponents();

    // Runs after the components exist, since the pedestals come with the model, and before the
    // mirroring below, so the sides are taken from the positions as loaded.
    for (const auto& pedestal : Pedestals)
        if (pedestal) pedestal->LandingParticleType = LandingEffectFor(*pedestal);
    // Models are built for the left side; a nest on the right shows the same model mirrored.
    if (!left && AttractionModel) SceneObjectUtility::FlipTransformOnX(AttractionModel->transform());
    // Subscribing waits until the panel and model have been created, as the handlers update both.
    RegisterGeneratorEvents();
    co_await CommanderInstanceBase::Initialize();
}

Engine::Task<void> AttractionInstance::InstantiateComponents() {
    const auto params = AttractionParams();
    if (params && params->SpawnBackground && chosenBackground != nullptr)
        chosenBackground->Instantiate(BackgroundParent ? BackgroundParent.Get() : transform());
    if (params && params->SpawnUI) InstantiateUI(params->GeneratorData, chosenPanel, chosenPanelParent.Get());
    // The model must be finished before pedestals are collected, because they are searched for
    // beneath its parent.
    co_await InstantiateModel(chosenModelParent.Get());
    if (chosenModelParent) CollectPedestals(chosenModelParent.Get());
}

void AttractionInstance::CollectPedestals(Engine::Transform* root) {
    // Emptied first, so collecting again after a new model gives no duplicates and no references
    // to the old model's pedestals.
    Pedestals.clear();
    for (PedestalInstance* pedestal : root->gameObject()->GetComponentsInChildren<PedestalInstance>(true))
        Pedestals.emplace_back(pedestal);
}

void AttractionInstance::InstantiateUI(const std::shared_ptr<Ticwork::IGeneratorData>& generatorData,
                                       const Engine::Template* panelTemplate, Engine::Transform* panelParent) {
    // A missing template is logged and ends only the panel's creation; the nest goes on without
    // one, and later code tests UIInstance for that reason.
    if (panelTemplate == nullptr) {
        Engine::Log::Error("[AttractionInstance][InstantiateUI] No panel template for " + gameObject()->name());
        return;
    }
    Engine::GameObject* made = panelTemplate->Instantiate(panelParent ? panelParent : transform());
    UIInstance = Engine::Ref<AttractionListViewItemGameplay>(
        made != nullptr ? made->GetComponentInChildren<AttractionListViewItemGameplay>(true) : nullptr);
    if (!UIInstance) {
        Engine::Log::Error("[AttractionInstance][InstantiateUI] The panel template has no nest panel");
        return;
    }
    // The coin flight of a collection uses the content's material when it has one.
    const auto currencyAssets = imageService ? imageService->ActiveCurrencyAssetData() : nullptr;
    // One flight is spawned ahead of time to serve as the template for later collections, then
    // switched off so that it does not play now. With no material in the content, the panel keeps
    // the launch template it already has.
    if (currencyAssets && !currencyAssets->CoinCollectFlyToTargetMaterial.empty() && renderingService) {
        Engine::GameObject* flight = renderingService->RequestSpawnParticle(
            {99999.0f, 99999.0f, 0.0f}, eParticleType::FX_CollectFlyToTarget, -1.0f,
            UICanvas ? UICanvas->transform() : transform(), true);
        if (flight != nullptr) {
            if (auto* launch = flight->GetComponentInChildren<LaunchAtTargetUIInstance>(true))
                UIInstance->CollectLaunchTemplate = Engine::Ref<LaunchAtTargetUIInstance>(launch);
            flight->SetActive(false);
        }
    }
    // The panel is given its generator data before Initialize runs, so that it is not set up
    // without an object.
    UIInstance->SetListObject(Brasswick::UI::ListObject::Of(generatorData));
    UIInstance->Initialize();
    const auto params = AttractionParams();
    // Without RegisterListeners the panel shows the nest but its clicks do not reach this object.
    if (params && params->RegisterListeners) {
        // The callbacks hold a Ref and test it, so a click that arrives after the nest is gone
        // does nothing. A plain this pointer would dangle.
        Engine::Ref<AttractionInstance> self(this);
        UIInstance->OnCollectClicked = [self]() {
            if (self) self->OnCollected();
        };
        UIInstance->OnBuyAttractionClicked = [self]() {
            if (self) self->PurchaseAttraction();
        };
        UIInstance->OnUpgradeClicked = [self]() {
            if (self) self->OnUpgradeAttraction();
        };
    }
}

Engine::Task<void> AttractionInstance::InstantiateModel(Engine::Transform* modelParent) {
    // Both sides are emptied, not just the one in use, so models left by an earlier creation or
    // placed there beforehand go too. The loop counts down so that removing a child cannot shift
    // the ones still to be visited.
    for (Engine::Transform* parent : {LeftModelParent.Get(), RightModelParent.Get()}) {
        if (parent == nullptr) continue;
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
    }
    const auto params = AttractionParams();
    if (!params || !params->AttractionData) co_return;
    const std::string name =
        params->AttractionData->ModelData ? params->AttractionData->ModelData->TemplateName : std::string();
    std::shared_ptr<Engine::GameObject> model;
    // A missing service, a failed load and an asset without the model component all end in the
    // same error below, and the nest then goes on without a new model.
    if (assetBundleService) model = co_await assetBundleService->GetAsset<Engine::GameObject>(kModelBundleName, name, true);
    ::Cindervale::AttractionModel* component =
        model ? model->GetComponentInChildren<::Cindervale::AttractionModel>(true) : nullptr;
    if (component == nullptr) {
        Engine::Log::Error("Unable to load attraction instance: " + name);
        co_return;
    }
    Engine::GameObject* made =
        Engine::GameObject::Instantiate(*model, modelParent != nullptr ? modelParent : transform(), false);
    // The component is looked up again on the copy. The one found above belongs to the loaded
    // asset, and changing that would affect other users of the asset.
    AttractionModel = Engine::Ref<::Cindervale::AttractionModel>(
        made->GetComponentInChildren<::Cindervale::AttractionModel>(true));
    Engine::Ref<AttractionInstance> self(this);
    // Set before Initialize, so a state animation that ends during the setup is still reported.
    AttractionModel->OnStateAnimationComplete = [self](eAttractionState state) {
        if (self) self->OnStateAnimationComplete(state);
    };
    AttractionModel->Initialize(IsLeft());
}

// ---- dragons ---------------------------------------------------------------------------

Engine::Task<void> AttractionInstance::SpawnUnits() {
    // Emptied before the base class spawns, since AddUnit refills it. The model state comes last
    // because it depends on the common dragon, which is known only after spawning.
    dragons.clear();
    co_await CommanderInstanceBase::SpawnUnits();
    SetModelState(Generator());
}

void AttractionInstance::AddUnit(UnitInstanceBase& unit) {
    CommanderInstanceBase::AddUnit(unit);
    auto* dragon = dynamic_cast<DragonInstance*>(&unit);
    if (dragon == nullptr) return;
    // Adding a dragon twice keeps its first place, so the front entry, the common dragon, does not
    // change. Units of other kinds go to the base class only.
    for (const auto& known : dragons)
        if (known.Get() == dragon) return;
    dragons.emplace_back(dragon);
}

PedestalInstance* AttractionInstance::FirstFreePedestal() const {
    // The order of Pedestals decides the seating: the first one with no dragon below it is used,
    // and null means that all are taken.
    for (const auto& pedestal : Pedestals)
        if (pedestal && !HasDragonBelow(*pedestal)) return pedestal.Get();
    return nullptr;
}

void AttractionInstance::SeatOn(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal) {
    // A pedestal marked hidden is switched off, yet it still takes the dragon as its child and so
    // counts as occupied.
    SceneObjectUtility::SetActiveSafe(pedestal.gameObject(), !pedestal.HiddenPedestal);
    dragon.transform()->SetParent(pedestal.transform(), false);
    dragon.PedestalParent = Engine::Ref<PedestalInstance>(&pedestal);
    // Comes after the parenting, so the dragon is turned once it already sits under the pedestal
    // that decides its direction.
    SetDragonFacing(pedestal, dragon, mirrorPedestal);
}

void AttractionInstance::ParentUnit(UnitInstanceBase& unit) {
    auto* dragon = dynamic_cast<DragonInstance*>(&unit);
    if (dragon == nullptr) {
        CommanderInstanceBase::ParentUnit(unit);
        return;
    }
    // With no free pedestal the dragon keeps its present parent and gets no PedestalParent.
    if (PedestalInstance* pedestal = FirstFreePedestal()) SeatOn(*pedestal, *dragon, true);
}

void AttractionInstance::SetDragonFacing(PedestalInstance& pedestal, DragonInstance& dragon, bool mirrorPedestal) {
    // Dragons face the middle of the stage: at x = -2 one looks right, at x = 3 it looks left. On
    // the right the pedestal is mirrored as well if asked; the ascension nest passes false and
    // keeps its pedestals as placed.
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
    // With MetadataId "mg01_generator01" and an instance id of "7", the object is named
    // "mg01_generator01:7-". Without a generator the name is the MetadataId alone.
    if (params->Generator) name = name + ":" + params->Generator->instanceId() + "-";
    gameObject()->SetName(name);
}

void AttractionInstance::DestoryUnits() {
    CommanderInstanceBase::DestoryUnits();
    // The list refers to the units just destroyed, so it must be emptied along with them;
    // otherwise GetCommonDragon would look at a stale entry.
    dragons.clear();
}

void AttractionInstance::WarpDragonsToPedestals() {
    const bool purchased = IsPurchased();
    const bool purchasable = CanPurchase();
    // Walks a copy, so a change to SpawnedUnits during the warp cannot break the loop.
    for (const auto& unit : std::vector(SpawnedUnits)) {
        auto* dragon = dynamic_cast<DragonInstance*>(unit.Get());
        if (dragon == nullptr) continue;
        dragon->WarpToPedestal();
        bool commonEgg = false;
        if (purchasable && dragon->IsEgg()) {
            const auto card = dragon->Card();
            const auto data = card ? card->currencyData() : nullptr;
            const auto rarity = data ? CategoryEnums::TryParseRarity(data->rarityId()) : std::nullopt;
            // Before the purchase, only an egg whose rarity has the value 0 may show, and only
            // while the nest can be bought. A missing card, missing data or an unknown rarity
            // leaves the dragon hidden.
            commonEgg = rarity && static_cast<int32_t>(*rarity) == 0;
        }
        // In a purchased nest each dragon is shown, whatever its rarity; in one that is neither
        // purchased nor purchasable none is.
        dragon->ShowModel(purchased || commonEgg, false);
    }
}

void AttractionInstance::SendDragonsToPedestals(bool showGameplay) {
    IStageChoreography* choreography = Choreography();
    // Without a choreographer not even the view changes, as nobody would bring the dragons in.
    if (choreography == nullptr) return;
    if (showGameplay) {
        if (uiService) uiService->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
        choreography->FocusOnTransform(transform(), true, false, false, true);
    }
    for (const auto& unit : std::vector(SpawnedUnits)) {
        auto* dragon = dynamic_cast<DragonInstance*>(unit.Get());
        if (dragon == nullptr) continue;
        PendingDragonChoreography request;
        request.DragonInstance = Engine::Ref<DragonInstance>(dragon);
        // The camera has already been aimed at the whole nest above when the gameplay view is
        // wanted, so the single entrances leave it alone.
        request.OverrideCamera = false;
        request.ShowGameplayView = showGameplay;
        choreography->QueuePendingDragonChoreo(std::move(request));
    }
}

// ---- model -----------------------------------------------------------------------------

void AttractionInstance::SetModelState(const std::shared_ptr<Ticwork::IGeneratorEntity>& generator) {
    if (!generator || !AttractionModel) return;
    // Automation is tested before the purchase, so a generator that is both gets the Automate
    // state and not Idle.
    if (generator->IsAutomated()) {
        for (auto it = dragons.rbegin(); it != dragons.rend(); ++it)
            if (*it) (*it)->PlayAnimationFromAction(ActionEnum::eAction::Automated);
        AttractionModel->SetState(eAttractionState::Automate);
    } else if (generator->IsBought()) {
        AttractionModel->SetState(eAttractionState::Idle);
    } else {
        DragonInstance* common = GetCommonDragon();
        AttractionModel->SetState(common == nullptr || common->IsEgg() ? eAttractionState::NotStartedNoEgg
                                                                      : eAttractionState::NotStartedHasEgg);
    }
}

void AttractionInstance::DragonEggLanded(DragonInstance& dragon) {
    // Compares addresses: another dragon of the nest landing leaves the model as it is.
    if (&dragon == GetCommonDragon() && AttractionModel) AttractionModel->SetState(eAttractionState::NotStartedHasEgg);
}

void AttractionInstance::OnStateAnimationComplete(eAttractionState state) {
    // The second half of opening a nest: SetModelState asks for Idle, and when that animation ends
    // the dragons are sent to their places without a change of view.
    if (state == eAttractionState::Idle) SendDragonsToPedestals(false);
}

void AttractionInstance::UpdateCommander() {
    const auto generator = Generator();
    // The state object is tested before its type is read, as a generator may not have one yet.
    // While a collection is waiting, the action is requested again on each update, but only for
    // dragons already on their pedestal.
    if (generator && generator->generatorState() &&
        generator->generatorStateType() == Ticwork::GeneratorStateType::WaitToCollect)
        for (auto it = dragons.rbegin(); it != dragons.rend(); ++it)
            if (*it && (*it)->IsOnPedestal) (*it)->PlayAnimationFromAction(ActionEnum::eAction::ReadyToCollect);
    CommanderInstanceBase::UpdateCommander();
    if (UIInstance) UIInstance->UpdateItem();
    if (AttractionModel) {
        // The look follows the generator every frame: a nest also unlocks when another is bought.
        if (generator) AttractionModel->SetLook(::Cindervale::AttractionModel::LookOf(*generator));
        AttractionModel->UpdateModel();
    }
}

// ---- requests from the panel -----------------------------------------------------------

void AttractionInstance::OnCollected() {
    const auto generator = Generator();
    // Collecting comes before the animations, and these also play when there is no generator to
    // collect from.
    if (generator) generator->Collect(1);
    for (auto it = dragons.rbegin(); it != dragons.rend(); ++it)
        if (*it) (*it)->PlayAnimationFromAction(ActionEnum::eAction::Collected);
    if (AttractionModel) AttractionModel->SetState(eAttractionState::Collect);
}

void AttractionInstance::PurchaseAttraction() {
    const auto generator = Generator();
    if (!generator) return;
    generator->Buy();
    if (analyticsService) analyticsService->LogNestOpened(generator->instanceId());
    DragonInstance* common = GetCommonDragon();
    // The egg hatches with the purchase only when its card can take the upgrade now; otherwise
    // the nest opens with the egg on it, to be hatched from its own dialog later.
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = common != nullptr ? common->Card() : nullptr;
    if (common != nullptr && common->IsObtained() && common->IsEgg() && card && card->CanUpgrade()) {
        using eOverlay = CindervaleUIService::eOverlayTypes;
        Brasswick::UI::OverlayBase* overlay = nullptr;
        if (uiService) {
            // An overlay that already exists is used again; a new one is shown only when there is
            // none. A failure while showing it counts as having no dialog, so the purchase, which
            // is already made, still leads to an open nest.
            overlay = uiService->GetOverlay(eOverlay::OverlayNewDragonPresentation);
            try {
                if (overlay == nullptr) overlay = uiService->ShowOverlay(eOverlay::OverlayNewDragonPresentation);
            } catch (const std::exception& failure) {
                Engine::Log::Error(std::string("[AttractionInstance][PurchaseAttraction] ") + failure.what());
                overlay = nullptr;
            }
        }
        // An overlay that cannot present a hatch gives null here and takes the same way out as a
        // missing one.
        if (auto* dialog = dynamic_cast<IHatchDragonDialog*>(overlay)) {
            Engine::Ref<AttractionInstance> self(this);
            // The model waits for the dialog: its state is set in this callback and not at the
            // purchase. The generator is captured by shared pointer, so it is still there when the
            // callback runs.
            dialog->PresentHatch(*common, [self, generator]() {
                if (self) self->SetModelState(generator);
            });
            return;
        }
        // Without the dialog the egg stays an egg and the nest opens as one without.
        Engine::Log::Error("[AttractionInstance][PurchaseAttraction] Unable to open the hatch dialog for " +
                           common->gameObject()->name());
    }
    // The way without a dialog: the model changes at once and the choreographer stages the
    // opening.
    SetModelState(generator);
    if (IStageChoreography* choreography = Choreography()) choreography->PurchaseAttraction(*this);
}

void AttractionInstance::OnUpgradeAttraction() {
    if (IStageChoreography* choreography = Choreography()) choreography->UpgradeAttraction(*this);
}

// ---- events ----------------------------------------------------------------------------

void AttractionInstance::RegisterGeneratorEvents() {
    const auto generator = Generator();
    // subscribedGenerator doubles as the mark that subscriptions exist, so a second call adds none
    // and events are not handled twice.
    if (!_eventManager || !generator || subscribedGenerator) return;
    subscribedGenerator = generator;
    _eventManager->Subscribe<Ticwork::GeneratorUnitTargetHitEvent>(
        Engine::MakeDelegate(this, &AttractionInstance::OnGeneratorTargetHit), Ticwork::EventInstance(generator));
    _eventManager->Subscribe<Ticwork::AutomateGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &AttractionInstance::OnAutomateGenerator), Ticwork::EventInstance(generator));
    // Unlike the two above, this subscription is not bound to the generator. It hears changes of
    // other currencies too, and the handler has to sort them out.
    _eventManager->Subscribe<Ticwork::CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &AttractionInstance::OnCurrencyChanged));
}

void AttractionInstance::Cleanup() {
    // Unsubscribes with the generator remembered at registration, so it matches even if the params
    // have changed since. The reset below makes a second call leave the event manager alone and
    // lets the nest register again.
    if (_eventManager && subscribedGenerator) {
        _eventManager->Unsubscribe<Ticwork::GeneratorUnitTargetHitEvent>(
            Engine::MakeDelegate(this, &AttractionInstance::OnGeneratorTargetHit),
            Ticwork::EventInstance(subscribedGenerator));
        _eventManager->Unsubscribe<Ticwork::AutomateGeneratorPlayerEvent>(
            Engine::MakeDelegate(this, &AttractionInstance::OnAutomateGenerator),
            Ticwork::EventInstance(subscribedGenerator));
        _eventManager->Unsubscribe<Ticwork::CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &AttractionInstance::OnCurrencyChanged));
    }
    subscribedGenerator.reset();
    if (UIInstance) UIInstance->Cleanup();
}

void AttractionInstance::OnGeneratorTargetHit(Ticwork::GeneratorUnitTargetHitEvent& event) {
    const auto modifier = event.modifier();
    const auto collection = modifier ? modifier->modifierDataCollection() : nullptr;
    // Just the first entry of the modifier's data is shown, even when the collection holds
    // several.
    const std::shared_ptr<Ticwork::IModifierData> data =
        collection && !collection->modifierDatas().empty() ? collection->modifierDatas().front() : nullptr;
    if (data) {
        const std::vector<double>& amounts = data->amounts();
        const auto count = static_cast<int32_t>(amounts.size());
        // The event counts targets from 1 and the amounts from 0. The amounts are running totals,
        // so the step is a quotient: with {2, 4, 12}, going from 2 to 3 gives a = 1, b = 2 and 12
        // / 4 = 3. Reaching target 1 gives b = 0 and the plain amount 2.
        const int32_t a = std::max(0, event.previousIndex() - 1);
        const int32_t b = std::max(0, event.newIndex() - 1);
        // An index beyond the amounts skips the pop-up and the broadcast; the sound below plays in
        // either case.
        if (a < count && b < count) {
            const double multiplier = b == 0 ? amounts[static_cast<size_t>(b)]
                                             : amounts[static_cast<size_t>(b)] / amounts[static_cast<size_t>(a)];
            if (UIInstance) UIInstance->UnitTargetHit(multiplier, data);
            Messenger::Broadcast(MessageConstants::eMessageConstant::CustomerThresholdAchieved);
        }
    }
    if (audioService) audioService->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::CustomerTargetHit);
}

void AttractionInstance::OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent& event) {
    if (AttractionModel) AttractionModel->SetState(eAttractionState::Automate);
    // Adds the dragons' part: with an automated generator SetModelState also plays their Automated
    // action. It returns at once for a null generator, while the state set above stands.
    SetModelState(event.generatorEntity());
    if (IStageChoreography* choreography = Choreography()) choreography->AutomateAttraction(*this);
}

void AttractionInstance::OnCurrencyChanged(Ticwork::CurrencyChangedEvent& event) {
    // The top-up's own change is no new arrival.
    if (toppingUp) return;
    const auto generator = Generator();
    // Nothing to do unless the nest is still waiting to be bought and can be bought now; the egg
    // is introduced at that moment.
    if (!generator || !generator->generatorState() ||
        generator->generatorStateType() != Ticwork::GeneratorStateType::WaitToBuy || !generator->CanBuy())
        return;
    const auto changed = event.currency();
    // A changed card matters only if it belongs to this nest. Other currencies pass, since a gain
    // of coins, for instance, can be what makes the nest affordable.
    if (std::dynamic_pointer_cast<Ticwork::IUpgradeableCurrency>(changed)) {
        const auto generatorData = generator->generatorData();
        if (!generatorData) return;
        const auto& cards = generatorData->associatedUpgradeableCurrencyIds();
        if (std::find(cards.begin(), cards.end(), changed->staticDataId()) == cards.end()) return;
    }
    DragonInstance* common = GetCommonDragon();
    const auto card = common != nullptr ? common->Card() : nullptr;
    // Level 0 means the common dragon has not been hatched; from level 1 on there is no egg left
    // to announce.
    if (!card || card->level() != 0) return;
    // Done before the badges are told, so they find an egg that can already be hatched if the
    // top-up went through.
    if (!card->CanUpgrade()) TopUpCommonEgg(*common);

    if (Brasswick::UI::CindervaleUIService* ui = uiService.Get())
        for (Brasswick::UI::UIBreadCrumbDragonCollection* badge :
             ui->GetBreadcrumbsOfType<Brasswick::UI::UIBreadCrumbDragonCollection>())
            badge->ShowHatchableEgg();
    if (!userService) return;
    const auto data = common->DragonData();
    if (!data) return;
    auto& viewed = userService->ViewedDragonIntros;
    // The introduction is played once per dragon and user. Its id is recorded before the request
    // is queued, so further currency changes while it waits do not queue a second one.
    if (std::find(viewed.begin(), viewed.end(), data->MetadataId) != viewed.end()) return;
    viewed.push_back(data->MetadataId);
    IStageChoreography* choreography = Choreography();
    if (choreography == nullptr) return;
    PendingDragonChoreography request;
    request.DragonInstance = Engine::Ref<DragonInstance>(common);
    // Here the camera is meant to follow the single egg, in contrast to SendDragonsToPedestals.
    request.OverrideCamera = true;
    request.ShowGameplayView = true;
    Engine::Ref<AttractionInstance> self(this);
    // Landing is what lets the model show the egg; the Ref covers a nest that is gone by then.
    request.OnLanded = [self](DragonInstance& dragon) {
        if (self) self->DragonEggLanded(dragon);
    };
    choreography->QueuePendingDragonChoreo(std::move(request));
}

void AttractionInstance::TopUpCommonEgg(DragonInstance& common) {
    const auto card = common.Card();
    const auto generator = Generator();
    if (!card || !generator || !_currencyManager) return;
    const std::string nest = generator->instanceId();
    // The gift is given once per nest, kept by the generator's instance id in the user's data.
    // Without a user service that limit is not applied.
    if (userService && userService->ToppedUpEggNests.count(nest) != 0) return;
    const std::vector<Ticwork::UpgradeRequirement>* requirements = card->GetNextUpgradeRequirement();
    if (requirements == nullptr) return;
    const std::string cardId = card->staticDataId();
    // The upgrade may ask for several currencies; only the requirement for the card itself is
    // topped up, the others are left to the player.
    const auto own = std::find_if(requirements->begin(), requirements->end(),
                                  [&](const Ticwork::UpgradeRequirement& r) { return r.requirementId() == cardId; });
    if (own == requirements->end()) return;
    // Recorded before the amount is worked out, so a nest that lacked nothing has used its turn
    // too.
    if (userService) userService->ToppedUpEggNests.insert(nest);
    // Only what the first upgrade still lacks: the cards held already count.
    const double lacking = std::max(0.0, own->requiredAmount() - _currencyManager->GetCurrencyAmount(cardId));
    if (lacking <= 0.0) return;
    // Adding currency can raise CurrencyChangedEvent before the call returns. The flag makes
    // OnCurrencyChanged ignore that one, which would otherwise enter this path again from within
    // itself.
    toppingUp = true;
    _currencyManager->AddCurrencyAmount(cardId, lacking);
    toppingUp = false;
}

// ---- panel and layers ------------------------------------------------------------------

void AttractionInstance::ShowUI(bool show) {
    if (!UIInstance) return;
    SceneObjectUtility::SetActiveSafe(UIInstance->gameObject(), show);
    // The animation starts after the panel has been switched on; hiding has none.
    if (show) UIInstance->PlayAppearAnim();
}

void AttractionInstance::SetSortingLayer(bool promote) {
    for (const auto& dragon : dragons)
        if (dragon)
            CindervaleChoreographer::SetSortingLayer(dragon->gameObject(), dragon->PromotionSortingLayerName, nullptr,
                                                     promote, false);
    // Promoted, the canvas and the model share one layer; demoted, each returns to its own, so the
    // panel keeps its order against the model. Dragons bring their own promotion layer name.
    if (UICanvas) UICanvas->SetSortingLayerName(promote ? PromotionSortingLayerName : DemotionSortingLayerUIName);
    if (AttractionModel) AttractionModel->SetSortingLayer(promote ? PromotionSortingLayerName : DemotionSortingLayerName);
}

// ---- green-dragon nest and lagoon ------------------------------------------------------

Engine::Task<void> AttractionInstanceAscension::InstantiateComponents() {
    // Replaces the base steps: no background, panel or model is created, since the pedestals
    // already stand beneath this object. The co_return makes the function a coroutine although it
    // awaits nothing.
    CollectPedestals(transform());
    PreparePedestals();
    co_return;
}

void AttractionInstanceAscension::PreparePedestals() {
    const float hover = Brasswick::Core::GameplayTuning::Config().YHeightOffPedestalForHoverAscension;
    for (const auto& pedestal : Pedestals) {
        if (!pedestal) continue;
        pedestal->SetHoverHeight(hover);
        pedestal->LandingParticleType = LandingEffectFor(*pedestal);
    }
    // The nest starts in its daytime look until SetTimeOfDay says otherwise.
    SceneObjectUtility::SetActiveSafe(NightTimeObject.Get(), false);
}

// The lagoon's pedestals keep the hover height they came with, and no night object is touched
// here.
void AttractionInstanceLagoon::PreparePedestals() {}

void AttractionInstanceAscension::SetTimeOfDay(bool isDay) { SceneObjectUtility::SetActiveSafe(NightTimeObject.Get(), !isDay); }

void AttractionInstanceAscension::ParentUnit(UnitInstanceBase& unit) {
    auto* dragon = dynamic_cast<DragonInstance*>(&unit);
    if (dragon == nullptr) {
        CommanderInstanceBase::ParentUnit(unit);
        return;
    }
    PedestalInstance* candidate = nullptr;
    // Takes the first hidden pedestal without asking whether it is free, so several parked dragons
    // can share it.
    for (const auto& pedestal : Pedestals)
        if (pedestal && pedestal->HiddenPedestal) {
            candidate = pedestal.Get();
            break;
        }
    // Parking comes first even for a dragon that gets a seat below: it makes the hidden pedestal
    // count as occupied, so FirstFreePedestal does not offer it as a visible place.
    if (candidate != nullptr) dragon->transform()->SetParent(candidate->transform(), false);

    // Only a dragon of the main world without a slot of this kind is parked out of sight.
    std::shared_ptr<Ticwork::IContent> content =
        ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    auto* gameContent = dynamic_cast<Ticwork::Cindervale::CindervaleContent*>(content.get());
    // Missing or unknown content is treated like an event world, where slots are not asked for and
    // dragons go to free pedestals.
    const bool eventWorld = gameContent == nullptr || gameContent->IsEvent();
    const auto slots = Brasswick::Core::DiContainer::Instance()
                           ? Brasswick::Core::DiContainer::Resolve<IDragonSlots>(false)
                           : nullptr;
    const auto data = dragon->DragonData();
    const bool slotted = slots && data && slots->IsDragonInSlot(AttractionType(), data->MetadataId);
    // Replaces the hidden pedestal even when no free one is found. The null then skips SeatOn, and
    // the dragon stays parked where it was put above.
    if (eventWorld || slotted) candidate = FirstFreePedestal();
    // A dragon without a slot is seated on the hidden pedestal itself, which SeatOn switches off.
    if (candidate != nullptr) SeatOn(*candidate, *dragon, false);
}

// A fixed name, so neither params nor a generator are needed as they are in the base version.
void AttractionInstanceAscension::SetName() { gameObject()->SetName("Ascension_attraction"); }

void AttractionInstanceLagoon::SetName() { gameObject()->SetName("Lagoon_attraction"); }

ENGINE_COMPONENT(AttractionInstance);
ENGINE_COMPONENT(AttractionInstanceAscension);
ENGINE_COMPONENT(AttractionInstanceLagoon);

} // namespace Cindervale
