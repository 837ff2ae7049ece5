/*
 * Runs one dragon on the stage, from loading its rig and egg through animation, flights, taps and
 * card events to teardown. Callers ask for actions through PlayAnimationFromAction, which changes
 * the resting loop, raises a one-shot flag or does both; DragonActionModule then turns one flag
 * per update into RequestedAction. Whether the card is at level 0 decides between egg and grown
 * dragon in nearly all of these paths. Lambdas that call back into the dragon capture an
 * Engine::Ref and test it, and the card subscriptions are removed in OnTeardown.
 */
#include "stage/DragonInstance.h"

#include "kernel/AudioService.h"
#include "collection/DragonAttractionEntityPair.h"
#include "economy/CurrencyEvents.h"
#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/RandomService.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/AscensionRichesInstance.h"
#include "stage/DragonActorView.h"
#include "stage/DragonData.h"
#include "stage/DragonSkeletonAnimator.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardListViewItem.h"

namespace Cindervale {

using Brasswick::Core::Objects::eControlType;
using Brasswick::Core::Objects::UnitInstanceBase;

namespace {

const Brasswick::Core::GameplayConfig& Tuning() { return Brasswick::Core::GameplayTuning::Config(); }

// A missing card or missing card data counts as not legendary, so such a dragon gets the egg
// rather than the stone.
bool IsLegendary(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card) {
    if (!card || !card->currencyData()) return false;
    return CategoryEnums::RarityFromString(card->currencyData()->rarityId()) ==
           CategoryEnums::eCharacterRarityCategory::shrd_character_legendary;
}

// The component a riches interface belongs to, for a handle that follows its life.
Engine::Ref<IDragonRiches> RichesRef(IDragonRiches* riches) {
    if (riches == nullptr) return {};
    // The handle needs an Engine::Object to follow, which the interface is not, so the cast goes
    // through the concrete object. An implementation that is no engine object gives an empty
    // handle.
    if (const auto* owner = dynamic_cast<const Engine::Object*>(riches)) return Engine::Ref<IDragonRiches>(riches, *owner);
    return {};
}

} // namespace

// ---- module ----------------------------------------------------------------------------

void DragonActionModule::Initialize(Brasswick::Core::Gameplay::IActionUnit* unitInstance) {
    ActionModuleBase::Initialize(unitInstance);
    // The cast gives null for a unit that is not a DragonInstance; UpdateModule then stays with
    // the resting action.
    dragonInstance = dynamic_cast<DragonInstance*>(unitInstance);
}

void DragonActionModule::UpdateModule(ActionModuleUpdateParams& updateParams) {
    // The base runs first, so the RequestedAction written below is the one that stands when this
    // method returns.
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
    // With EatRequested and UpgradeRequested both set, this update gives Upgrade, the next Eat,
    // and the one after that ActiveIdle. Each flag is a single bool, so two requests for the same
    // action before an update merge into one.
    for (const auto& [flag, action] : order) {
        if (d.*flag) {
            d.*flag = false;
            RequestedAction = action;
            return;
        }
    }
    RequestedAction = ActiveIdle;
}

// ---- dragon: data ----------------------------------------------------------------------

const std::vector<DragonInstance::eAction>& DragonInstance::RandomActions() {
    // Full, Idle, ReadyToPuke, ReadyToCollect and Automated replace the resting loop when picked
    // and so last; the others play once.
    static const std::vector<eAction> actions = {eAction::Eat,         eAction::Full,           eAction::Idle,
                                                 eAction::Puke,        eAction::Upgrade,        eAction::ReadyToPuke,
                                                 eAction::ReadyToCollect, eAction::Collected,   eAction::Automated,
                                                 eAction::Talking};
    return actions;
}

const std::vector<DragonInstance::eAction>& DragonInstance::RandomIdleActions() {
    // Of these, Automated becomes the new loop, Collected puts the loop back to Idle, and Talking
    // leaves it as it was.
    static const std::vector<eAction> actions = {eAction::Collected, eAction::Automated, eAction::Talking};
    return actions;
}

void DragonInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonInstance>& fields) {
    // All services are optional: one that is not bound leaves its field empty, which is why the
    // methods below test each service before using it.
    const Engine::InjectOptions hidden{.isPrivate = true, .optional = true};
    fields.Inject("renderingService", &DragonInstance::renderingService, hidden);
    fields.Inject("audioService", &DragonInstance::audioService, hidden);
    fields.Inject("cindervaleDatabase", &DragonInstance::cindervaleDatabase, hidden);
    fields.Inject("cindervaleGameplay", &DragonInstance::cindervaleGameplay, hidden);
    fields.Inject("ticworkService", &DragonInstance::ticworkService, hidden);
    fields.Inject("uiService", &DragonInstance::uiService, hidden);
    fields.Inject("randomService", &DragonInstance::randomService, hidden);
}

void DragonInstance::Awake() {
    UnitInstanceBase::Awake();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

std::shared_ptr<DragonData> DragonInstance::DragonData() const {
    // The unit's own data wins over that of the spawn parameters; the result is null when neither
    // is set or the data is of another type. The leading :: is needed because this method's name
    // hides the class inside DragonInstance.
    return std::dynamic_pointer_cast<::Cindervale::DragonData>(UnitData ? UnitData
                                                               : UnitSpawnParams ? UnitSpawnParams->UnitData
                                                                                 : nullptr);
}

std::shared_ptr<DragonInstanceParams> DragonInstance::DragonParams() const {
    // Null when there are no parameters or they are of another type. Callers read null as the
    // default, which is to make the view, register the dragon and subscribe to its card.
    return std::dynamic_pointer_cast<DragonInstanceParams>(UnitSpawnParams);
}

std::shared_ptr<Ticwork::IUpgradeableCurrency> DragonInstance::Card() const {
    const auto params = DragonParams();
    return params ? params->UpgradeableCurrency : nullptr;
}

// Without a card the dragon is not an egg, and IsObtained counts it as owned, so it is handled as
// a grown dragon.
bool DragonInstance::IsEgg() const {
    const auto card = Card();
    return card && card->level() == 0;
}

bool DragonInstance::IsObtained() const {
    const auto card = Card();
    return !card || card->obtained();
}

std::optional<std::string> DragonInstance::CharacterDataId() const {
    const auto params = DragonParams();
    if (!params || !params->CharacterData) return std::nullopt;
    return params->CharacterData->id();
}

std::shared_ptr<const LaunchTuningParams> DragonInstance::FlightParams(eFlightType type) const {
    return LaunchTuningParams::Find(FlightTunings, type);
}

void DragonInstance::SetObjectActive(Engine::GameObject* object, bool active) {
    // Skips the call when the object's own flag already has the wanted value; activeSelf does not
    // depend on the parents.
    if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

// ---- spawn and initialisation ----------------------------------------------------------

Engine::Task<Engine::Ref<Engine::GameObject>> DragonInstance::SpawnModel() {
    Engine::Ref<DragonInstance> self(this);
    const auto data = DragonData();
    const std::string templateName = data && data->ModelData ? data->ModelData->TemplateName : std::string();
    Engine::Ref<Engine::GameObject> rig;
    std::shared_ptr<Engine::GameObject> rigTemplate;
    if (assetBundleService) {
        // The local copy keeps the service alive while the load is suspended, even if the dragon
        // and its member go in the meantime.
        std::shared_ptr<Brasswick::Core::IAssetBundleService> archives = assetBundleService;
        rigTemplate = co_await archives->GetAsset<Engine::GameObject>(ModelBundleName, templateName, true);
        // The dragon can be destroyed during the load. Everything below touches its members, so
        // the check has to come directly after the await.
        if (!self) co_return Engine::Ref<Engine::GameObject>();
    } else {
        Engine::Log::Error("[DragonInstance][SpawnModel] No asset bundle service to load model " + templateName);
    }
    // A template without a DragonSkeletonAnimator is treated like a missing one, because the
    // unit's animator is taken from that component.
    if (rigTemplate && rigTemplate->GetComponentInChildren<DragonSkeletonAnimator>(true)) {
        Engine::Transform* parent = ModelParent ? ModelParent.Get() : transform();
        Engine::GameObject* made = Engine::GameObject::Instantiate(*rigTemplate, parent, false);
        rig = Engine::Ref<Engine::GameObject>(made);
        skeletonAnimator = Engine::Ref<DragonSkeletonAnimator>(made->GetComponentInChildren<DragonSkeletonAnimator>(true));
        UnitAnimator = Engine::Ref<Brasswick::Core::Gameplay::UnitAnimatorBase>(skeletonAnimator.Get());
    } else {
        Engine::Log::Error("Unable to find dragon model " + templateName);
    }
    if (EggTemplate && EggParent) {
        // The stone replaces the egg only for a legendary card and only when a StoneTemplate is
        // set. The object is made whatever the card's level; ShowModel decides whether it is seen.
        const DragonEggInstance* chosen = IsLegendary(Card()) && StoneTemplate ? StoneTemplate.Get() : EggTemplate.Get();
        eggModel = Engine::Ref<DragonEggInstance>(Engine::GameObject::Instantiate(*chosen, EggParent.Get(), false));
    }
    UnitModel = rig;
    // UnitModel has to be set before this call, which switches it. A dragon with a card starts
    // with egg and rig both hidden until a later ShowModel; one without a card shows its rig at
    // once.
    ShowModel(!Card(), false);
    co_return rig;
}

void DragonInstance::SetupActionModule(eControlType) {
    // The control type plays no part: a dragon gets this module in any case. It is kept under two
    // pointers, the base's ActionModule and a typed one through which PlayAnimationFromAction sets
    // the resting loop.
    dragonActionModule = std::make_shared<DragonActionModule>();
    dragonActionModule->Initialize(this);
    ActionModule = dragonActionModule;
}

void DragonInstance::SetUpActorView() {
    DragonActor = Engine::Ref<CindervaleNISActorInstance>(GetComponent<CindervaleNISActorInstance>());
    const auto params = DragonParams();
    const bool spawnView = !params || params->SpawnDragonView;
    if (!DragonActor || !spawnView) return;
    // Without a rig name to load, the actor has made its view when this returns.
    DragonActor->Initialize();
    // UIInstance is filled by the Initialize call above, so it cannot be read earlier. A view of
    // another type gives null, and the dragon then goes on without one.
    DragonActorView = Engine::Ref<::Cindervale::DragonActorView>(
        dynamic_cast<::Cindervale::DragonActorView*>(DragonActor->UIInstance.Get()));
    ::Cindervale::DragonActorView* view = DragonActorView.Get();
    if (view == nullptr) return;
    // InitializeModifier takes no card as an argument, so the view must hold it before that call.
    view->UpgradeableCurrency = Card();
    Engine::Ref<DragonInstance> self(this);
    view->OnDragonSelectedAction += [self] {
        if (self) self->OnDragonSelected();
    };
    view->InitializeModifier();
    if (view->Name) {
        const auto data = DragonData();
        view->SetName(data ? data->DragonName() : std::string());
    }
}

Engine::Task<Engine::Ref<UnitInstanceBase>> DragonInstance::Initialize(eControlType controlType) {
    Engine::Ref<DragonInstance> self(this);
    co_await UnitInstanceBase::Initialize(controlType);
    // The dragon may have been destroyed during the base's set-up, so no member is read before
    // this test.
    if (!self) co_return Engine::Ref<UnitInstanceBase>();
    const auto data = DragonData();
    const auto card = Card();
    const auto params = DragonParams();
    SetUpActorView();
    if (IsEgg() && eggModel) {
        // The order matters: Initialize fetches the services that SetupStone and TintEgg use, and
        // ChooseIdle and TintEgg read the card assigned in between.
        eggModel->Initialize();
        eggModel->DragonData = data;
        eggModel->UpgradeableCurrency = card;
        eggModel->ChooseIdle();
        // A stone shows the dragon's own portraits; an ordinary egg keeps its sprites and is only
        // coloured by the kind of nest.
        if (IsLegendary(card))
            eggModel->SetupStone();
        else
            TintEgg();
    }
    // The timer is made once and reused if Initialize runs again. FlyToPedestal uses it to time
    // the callback of a grown dragon's entrance.
    if (!landingTimer) {
        landingTimer = Engine::Ref<Brasswick::UI::CountDownTimer>(gameObject()->AddComponent<Brasswick::UI::CountDownTimer>());
        landingTimer->Duration = Tuning().DelayToFireDragonLandingOnEntrance;
    }
    AllowTap = true;
    launchAtTarget = Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget>(
        gameObject()->GetComponent<Brasswick::Core::Physics::LaunchAtTarget>());
    const bool registerInstance = !params || params->RegisterInstanceWithDatabase;
    // OnTeardown repeats the conditions on the flag and the id, so a dragon that was told not to
    // register does not remove an entry either.
    if (data && !data->MetadataId.empty() && registerInstance && cindervaleDatabase)
        cindervaleDatabase->RegisterDragonInstance(data->MetadataId, Engine::Ref<Engine::Component>(this));
    if (params && params->CharacterData) gameObject()->SetName(kNamePrefix + params->CharacterData->id());
    // The store's upgrade of a card that can be upgraded is the card's own upgrade; level 1 (the
    // hatch) plays no upgrade feedback.
    if (data && data->HatchOnInitialize && IsEgg() && card && card->CanUpgrade()) card->Upgrade();
    // Subscribing after the upgrade above keeps events sent during that call from reaching this
    // dragon's handlers.
    if ((!params || params->SubscribeToEvents) && card) SubscribeToCard();
    // Clearing first avoids duplicates when Initialize runs again. Inactive children are included,
    // so a hidden egg or rig also follows SetSortingLayer; a renderer added later is not in the
    // list.
    renderers.clear();
    for (auto* renderer : GetComponentsInChildren<Engine::Renderer>(true)) renderers.emplace_back(renderer);
    ParentPropsToBones();
    co_return Engine::Ref<UnitInstanceBase>(this);
}

void DragonInstance::SubscribeToCard() {
    std::shared_ptr<Ticwork::IEventManager> events =
        ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    const auto card = Card();
    // subscribedEvents also serves as the mark that the subscription exists, so a second call adds
    // no second pair of handlers.
    if (!events || !card || subscribedEvents) return;
    events->Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(Engine::MakeDelegate(this, &DragonInstance::OnUpgradeCurrency),
                                                           Ticwork::EventInstance(card));
    events->Subscribe<Ticwork::CurrencyChangedEvent>(Engine::MakeDelegate(this, &DragonInstance::OnCurrencyChanged),
                                                     Ticwork::EventInstance(card));
    // The manager and the card are kept because UnsubscribeFromCard must name the same pair, while
    // Card() could give another card by then.
    subscribedEvents = std::move(events);
    subscribedCard = card;
}

void DragonInstance::UnsubscribeFromCard() {
    if (!subscribedEvents) return;
    subscribedEvents->Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(
        Engine::MakeDelegate(this, &DragonInstance::OnUpgradeCurrency), Ticwork::EventInstance(subscribedCard));
    subscribedEvents->Unsubscribe<Ticwork::CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &DragonInstance::OnCurrencyChanged), Ticwork::EventInstance(subscribedCard));
    subscribedEvents.reset();
    subscribedCard.reset();
}

void DragonInstance::OnTeardown() {
    UnitInstanceBase::OnTeardown();
    const auto data = DragonData();
    const auto params = DragonParams();
    const bool registered = !params || params->RegisterInstanceWithDatabase;
    // Only this dragon's own registration goes: a second dragon of the same id, refused when it
    // registered, leaves the first one's entry alone.
    if (registered && cindervaleDatabase && data && !data->MetadataId.empty()) {
        const auto found = cindervaleDatabase->DragonIdToDragonInstanceMap.find(data->MetadataId);
        // An entry that is empty or whose dragon is destroyed is removed as well, since it stands
        // for no living dragon.
        if (found != cindervaleDatabase->DragonIdToDragonInstanceMap.end() &&
            (found->second.Get() == this || found->second.IsDestroyed() || !found->second))
            cindervaleDatabase->UnRegisterDragonInstance(data->MetadataId);
    }
    // The delegates are bound to this object, so they must be gone before it is.
    UnsubscribeFromCard();
}

// ---- forms -----------------------------------------------------------------------------

void DragonInstance::ShowModel(bool obtained, bool forceShowDragon) {
    // At level 0 an obtained card shows the egg and hides the rig; from level 1 it is the other
    // way round. forceShowDragon shows the rig even at level 0, as a hatch needs, and with both
    // arguments false nothing is shown.
    const bool egg = IsEgg();
    if (eggModel) SetObjectActive(eggModel->gameObject(), obtained && egg && !forceShowDragon);
    const bool showRig = forceShowDragon || (obtained && !egg);
    if (UnitModel) SetObjectActive(UnitModel.Get(), showRig);
    if (ParticleParent) SetObjectActive(ParticleParent->gameObject(), showRig);
    RefreshEggAttract();
}

// The rig is not touched here, so showing the hatched dragon is left to ShowModel. Unlike
// EggHatchComplete, this also tells the view.
void DragonInstance::HatchEgg() {
    if (eggModel) SetObjectActive(eggModel->gameObject(), false);
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->EggHatched();
}

void DragonInstance::PlayNewEggIntro() {
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->PlayNewEggIntro();
}

void DragonInstance::EggHatchComplete() {
    if (eggModel) SetObjectActive(eggModel->gameObject(), false);
}

void DragonInstance::TintEgg() {
    if (!IsEgg() || !eggModel) return;
    const auto data = DragonData();
    // Without data the egg takes the colours of the Regular kind.
    eggModel->TintEgg(data ? data->AttractionType : AttractionData::eAttractionType::Regular);
}

void DragonInstance::RefreshEggAttract() {
    const auto data = DragonData();
    if (!data) return;
    std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> pair =
        cindervaleDatabase ? CindervaleDatabaseService::CheckFetchFromDictionary(
                                 cindervaleDatabase->DragonIdToDragonAttractionEntityMap, data->MetadataId)
                           : nullptr;
    // No pair, or no database, counts as not ready to hatch, so the view's marker is hidden.
    const bool canHatch = pair && pair->CanHatch();
    // The egg is only switched towards Attract here; when hatching is not possible its animation
    // stays as it is, while the view's marker follows both answers.
    if (canHatch && eggModel) eggModel->PlayAnimation(DragonEggInstance::eAnimation::Attract);
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->ShowEggAttract(canHatch);
}

// ---- requests --------------------------------------------------------------------------

void DragonInstance::PlayAnimationFromAction(eAction action, bool forceLoop) {
    // Before SetupActionModule has run there is no module and a loop change is dropped. The
    // one-shot flags belong to the dragon itself, so they wait until a module reads them.
    DragonActionModule* module = dragonActionModule.get();
    auto loop = [module](eAction idle) {
        if (module != nullptr) module->SetActiveIdle(idle);
    };
    // A looping action lasts until another replaces it; a one-shot flag is used up by one update.
    // Eat, for example, sets the loop to Idle and raises EatRequested, so the module asks for Eat
    // once and then for Idle.
    switch (action) {
    case eAction::ReadyToCollect:
    case eAction::Idle:
    case eAction::Fly:
    case eAction::Automated:
    case eAction::ReadyToPuke:
    case eAction::Full:
    case eAction::Sleeping: loop(action); break;
    // The loop is left alone on purpose of the callers below: SetPukeRequested and
    // SetGemPukeRequested choose it before they raise this flag.
    case eAction::Puke: PukeRequested = true; break;
    case eAction::Eat:
        loop(eAction::Idle);
        EatRequested = true;
        break;
    case eAction::Land:
        loop(eAction::Idle);
        Landing = true;
        // The egg has its own animator, so the landing is passed on to it besides the dragon's
        // flag.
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
        // After the hatch the dragon keeps flying until another action, such as Land, sets a
        // different loop.
        loop(eAction::Fly);
        HatchFromEggRequested = true;
        break;
    default: break;
    }
    // This comes last so that it overrides the loop chosen in the switch: Eat with forceLoop rests
    // in Eat instead of Idle.
    if (forceLoop) loop(action);
}

void DragonInstance::SetPukeRequested(bool relaxAfterPuke) {
    // Sets what follows the puke. The flag raised next is served first, and the module then rests
    // in Full or ReadyToPuke.
    PlayAnimationFromAction(relaxAfterPuke ? eAction::Full : eAction::ReadyToPuke);
    PukeRequested = true;
}

void DragonInstance::SetGemPukeRequested() {
    PlayAnimationFromAction(eAction::Full);
    PukeRequested = true;
    if (!PedestalParent || !renderingService) return;
    const Engine::Vector3 at = PedestalParent->transform()->position();
    // The side follows the sign of the pedestal's world x: -2 gives the left effect, 2 the right,
    // and exactly 0 counts as right.
    renderingService->RequestSpawnParticle(at,
                                           at.x < 0 ? eParticleType::Skeleton_SceneObject_VFX_GemPuke_Left
                                                    : eParticleType::Skeleton_SceneObject_VFX_GemPuke_Right,
                                           kEffectSeconds, PedestalParent->transform(), false);
}

void DragonInstance::PickRandomActionFromList(const std::vector<eAction>& actions) {
    if (actions.empty()) return;
    // Without the random service the engine's shared generator picks, so this also works when
    // nothing was injected.
    const eAction action = randomService ? randomService->RandomValue(actions)
                                         : actions[static_cast<size_t>(Engine::Random::Shared().Range(
                                               0, static_cast<int>(actions.size())))];
    PlayAnimationFromAction(action, false);
    Engine::Log::Info("Picked Action " + ActionEnum::Name(action));
}

void DragonInstance::PlayUpgradeBonus() {
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->PlayUpgradeBonus();
}

void DragonInstance::CompletedPile(IDragonRiches* riches) {
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->PileCompleted(riches);
}

// The cast selects the overload that takes a pointer; without it there would be no conversion from
// the reference.
void DragonInstance::CompletedPile(RichesInstance& riches) { CompletedPile(static_cast<IDragonRiches*>(&riches)); }

void DragonInstance::FlyToRiches(RichesInstance& riches, float, bool, FlightCallback onFlightComplete) {
    // The number and the flag of this signature are not used; the overload below takes its tuning
    // from AscensionBetweenPiles.
    FlyToRiches(static_cast<IDragonRiches*>(&riches), std::move(onFlightComplete));
}

void DragonInstance::DismissActorView() {
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->Dismiss();
}

void DragonInstance::ShowActorViewScrim(const std::string& title, const std::string& message, bool showMessageBox) {
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->ShowScrim(title, message, showMessageBox);
}

void DragonInstance::PukeRewardItem(Brasswick::UI::RewardListViewItem& item) {
    ::Cindervale::DragonActorView* view = DragonActorView.Get();
    auto* icon = item.GetComponent<LaunchAtTargetUIInstance>();
    if (view == nullptr || icon == nullptr) {
        Engine::Log::Error("[DragonInstance][PukeRewardItem] No actor view or launch component for the reward entry");
        return;
    }
    // The search starts at the item's parent, so a recipient on the item itself is not considered.
    // An item without a parent passes null on to the view.
    Engine::Transform* above = item.transform()->parent();
    using Recipient = Brasswick::UI::LaunchAtTargetUIRecipient;
    view->PukeReward(icon, above != nullptr ? above->gameObject()->GetComponentInParent<Recipient>() : nullptr);
}

void DragonInstance::SetFacing(eFacing facing) {
    DragonSkeletonAnimator* skeletal = skeletonAnimator.Get();
    // Without a rig the view is not turned either, so the list and the dragon cannot end up facing
    // different ways.
    if (skeletal == nullptr) return;
    skeletal->SetFacing(facing);
    if (::Cindervale::DragonActorView* view = DragonActorView.Get()) view->SetFacing(facing);
}

void DragonInstance::SetSortingLayer(bool promote) {
    // Canvas and renderers share one layer while promoted, but go back to separate ones, since the
    // interface has its own demotion layer.
    if (DragonActor && DragonActor->UICanvas)
        DragonActor->UICanvas->SetSortingLayerName(promote ? PromotionSortingLayerName : DemotionSortingLayerUIName);
    const std::string& layer = promote ? PromotionSortingLayerName : DemotionSortingLayerName;
    // The list was taken in Initialize, so a renderer may have been destroyed since; its handle
    // then gives null and is skipped.
    for (const auto& ref : renderers)
        if (Engine::Renderer* renderer = ref.Get()) renderer->SetSortingLayerName(layer);
}

void DragonInstance::DestroyProps() {
    for (const auto& prop : Props)
        if (prop) Engine::Object::Destroy(prop->gameObject());
    // The handles are dropped at once, so a later ParentPropsToBones finds none of the destroyed
    // props.
    Props.clear();
}

void DragonInstance::ParentPropsToBones() {
    if (!DragonActor) return;
    for (const auto& prop : Props) {
        if (!prop) continue;
        const auto data = prop->PropData();
        // A prop without data is still handed over, with an empty bone name.
        DragonActor->ParentProp(prop->transform(), data ? data->BoneName : std::string(), false);
        // The prop takes over the dragon's layer, so whatever selects objects by layer treats the
        // two alike.
        Brasswick::Core::SceneObjectUtility::SetTransformLayer(prop->transform(), gameObject()->layer());
    }
}

// ---- flights ---------------------------------------------------------------------------

void DragonInstance::FlyToTransform(Engine::Transform* target, FlightCallback onFlightComplete,
                                    std::shared_ptr<const LaunchTuningParams> flightParams, bool playLandOnArrival) {
    // From here the loop is Fly until another action replaces it, even when one of the checks
    // below ends the call without a launch. In those cases onFlightComplete is not called.
    PlayAnimationFromAction(eAction::Fly);
    if (target == nullptr) {
        Engine::Log::Error("Attempt to launch dragon at target but target is null");
        return;
    }
    // The handle is empty when Initialize has not run yet or found no launcher, so the component
    // is looked up once more.
    if (!launchAtTarget) {
        launchAtTarget = Engine::Ref<Brasswick::Core::Physics::LaunchAtTarget>(
            gameObject()->GetComponent<Brasswick::Core::Physics::LaunchAtTarget>());
        if (!launchAtTarget) {
            Engine::Log::Error("[DragonInstance][FlyToTransform] " + gameObject()->name() + " has no launcher");
            return;
        }
    }
    launchAtTarget->TargetTransform = Engine::Ref<Engine::Transform>(target);
    // The launcher is reused from flight to flight. Without this, the callback of an earlier
    // flight would run again when this one arrives.
    launchAtTarget->OnTargetReached.Clear();
    if (onFlightComplete)
        launchAtTarget->OnTargetReached += [onFlightComplete](Engine::GameObject*) { onFlightComplete(); };
    Engine::Ref<DragonInstance> self(this);
    // Assigned in both cases: the empty function removes the landing left by an earlier flight,
    // which would otherwise make a hovering dragon land.
    launchAtTarget->OnTrajectoryPctComplete = playLandOnArrival ? std::function<void()>([self]() {
        if (self) self->PlayAnimationFromAction(eAction::Land);
    })
                                                                : std::function<void()>();
    // Without tuning the launcher keeps the curve, height and speed it already has, which may be
    // those of the previous flight.
    if (flightParams) {
        launchAtTarget->SpeedCurve = flightParams->SpeedCurve;
        launchAtTarget->LaunchHeight = flightParams->LaunchHeight;
        // The speed belongs to the parabola controller. When the launcher has no reference to one,
        // a controller on the same object is used.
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
    // Only an egg really flies here. A grown dragon is put on the pedestal at once and plays its
    // entrance there, so tuningParams has no effect on it.
    if (IsEgg()) {
        if (renderingService)
            renderingService->RequestSpawnParticle(PedestalParent->transform()->position(),
                                                   eParticleType::Skeleton_SceneObject_VFXTrail_Egg, kEffectSeconds,
                                                   PedestalParent->transform(), false);
        // The landing sound is requested now with a delay from the tuning, not from the arrival
        // callback, so the two are timed separately.
        if (audioService) audioService->PlaySFX(ActionEnum::Name(eAction::Land), 1.0f, Tuning().EggDropLandingDelay);
        FlyToTransform(PedestalParent->transform(), std::move(onFlightComplete), std::move(tuningParams), true);
        return;
    }
    transform()->SetPosition(PedestalParent->transform()->position());
    // No flight means no arrival event, so the timer calls back after
    // DelayToFireDragonLandingOnEntrance. Without a timer the callback is not run.
    if (landingTimer) {
        // This is an assignment, so an entrance started while the timer still runs replaces the
        // earlier callback.
        landingTimer->CountdownComplete = [onFlightComplete]() {
            if (onFlightComplete) onFlightComplete();
        };
        landingTimer->StartTimer();
    }
    PlayAnimationFromAction(eAction::Entrance);
}

void DragonInstance::FlyToRiches(IDragonRiches* riches, FlightCallback onFlightComplete) {
    // Stored before the checks, so a null argument clears the previous stack.
    activeRiches = RichesRef(riches);
    // A stack that is already eaten ends the call without a flight and without the callback.
    if (riches == nullptr || !riches->HasActivePile()) return;
    PedestalInstance* pedestal = riches->RichesPedestal();
    // A dragon that already stands on this stack's pedestal skips the flight and goes straight to
    // the callback at the end.
    if (!IsOnPedestal || PedestalParent.Get() != pedestal) {
        // Stays false for the whole flight; the arrival handler sets it again.
        IsOnPile = false;
        PedestalParent = Engine::Ref<PedestalInstance>(pedestal);
        if (pedestal != nullptr) transform()->SetParent(pedestal->transform(), true);
        Engine::Ref<DragonInstance> self(this);
        FlyToTransform(
            pedestal != nullptr ? pedestal->transform() : nullptr,
            [self, onFlightComplete] {
                // The caller is told even if the dragon is gone. The test of self follows because
                // the callback itself may destroy the dragon.
                if (onFlightComplete) onFlightComplete();
                if (!self) return;
                self->PlayAnimationFromAction(eAction::Land);
                self->IsOnPile = true;
                // The badge interface is not a component type that could be searched for, so all
                // components are fetched and tested by cast. The cost grows with the scene, which
                // is why it belongs on arrival and not in a frame update.
                for (auto* component : Engine::GameObject::FindObjectsOfType<Engine::Component>())
                    if (auto* badge = dynamic_cast<IDragonCollectionBadge*>(component)) badge->CheckNotify();
            },
            FlightParams(eFlightType::AscensionBetweenPiles), true);
        return;
    }
    // As in the arrival handler, the callback runs before IsOnPile turns true, so it still sees
    // the old value.
    if (onFlightComplete) onFlightComplete();
    IsOnPile = true;
}

void DragonInstance::HoverOverPedestal(eFlightType flightType) {
    if (!PedestalParent) return;
    // No callback and no landing: the dragon stays in its Fly loop above the pedestal. A missing
    // hover transform is caught by the null check in FlyToTransform.
    FlyToTransform(PedestalParent->HoverTransform(), {}, FlightParams(flightType), false);
}

void DragonInstance::WarpToPedestal() {
    if (!PedestalParent) {
        Engine::Log::Error("Attempt to launch dragon at pedestal but dragon has no pedestal assigned");
        return;
    }
    PlayAnimationFromAction(eAction::Idle);
    // A running flight has to be cancelled before the position is set, or it would go on moving
    // the dragon away from the pedestal. The Idle above replaces the Fly loop that the flight had
    // set.
    if (launchAtTarget && launchAtTarget->LaunchActive) launchAtTarget->Cancel();
    transform()->SetPosition(PedestalParent->transform()->position());
}

// ---- taps and card events ----------------------------------------------------------------

void DragonInstance::OnDragonSelected() {
    const bool mainStage = cindervaleGameplay && cindervaleGameplay->ActiveState ==
                                                     CindervaleGameplayService::eCindervaleGameplayState::MainStage;
    // A grown dragon, or one without a card, answers a tap by talking, and only on the main stage.
    // An egg stays silent.
    if ((!Card() || !IsEgg()) && mainStage) PlayAnimationFromAction(eAction::Talking);
    // What follows is for an owned egg only. A dragon without a card ends here too, as it is not
    // an egg.
    if (!IsObtained() || !IsEgg() || !AllowTap) return;
    const auto data = DragonData();
    const std::string id = data ? data->MetadataId : std::string();
    std::shared_ptr<Ticwork::Cindervale::DragonAttractionEntityPair> pair =
        cindervaleDatabase ? CindervaleDatabaseService::CheckFetchFromDictionary(
                                 cindervaleDatabase->DragonIdToDragonAttractionEntityMap, id)
                           : nullptr;
    if (!pair) {
        // Every dragon with a card is expected to have one; without it there is no dialog to open.
        Engine::Log::Error("[DragonInstance][OnDragonSelected] No dragon and nest pair for " + id);
        return;
    }
    // The dialog stays closed while the nest is neither bought nor affordable. A nest that is
    // bought or can be bought lets the tap through, and so does a pair without a nest.
    if (pair->Attraction && !pair->Attraction->IsBought() && !pair->Attraction->CanBuy()) return;
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    using eOverlay = Brasswick::UI::CindervaleUIService::eOverlayTypes;
    // A forced hatch skips the egg's dialog only when the card can take the upgrade now; else the
    // dialog shows what is missing.
    const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = Card();
    const bool hatchNow = ForceHatch && card && card->CanUpgrade();
    Brasswick::UI::OverlayBase* overlay = nullptr;
    try {
        overlay = ui->ShowOverlay(hatchNow ? eOverlay::OverlayNewDragonPresentation : eOverlay::OverlayHatchDragon);
    } catch (const std::exception& e) {
        // A tap must not take the frame down with it: the dialog is missing from this build.
        Engine::Log::Error(std::string("[DragonInstance][OnDragonSelected] ") + e.what());
        return;
    }
    if (overlay == nullptr) return;
    IDragonHatchOverlay* hatch = nullptr;
    // The overlay is known only by its base type, so its components are tested one by one and the
    // first that implements the interface is used.
    for (Engine::Component* component : overlay->GetComponents<Engine::Component>())
        if ((hatch = dynamic_cast<IDragonHatchOverlay*>(component)) != nullptr) break;
    if (hatch == nullptr) return;
    // The dragon and its details are handed over before InitializeTicwork, and a forced hatch
    // comes last, once the dialog has all of them.
    hatch->SetDragonInstance(this);
    const auto params = DragonParams();
    hatch->SetDetails(data, params ? params->CharacterData : nullptr);
    hatch->InitializeTicwork();
    if (hatchNow) hatch->HatchEgg(true);
}

void DragonInstance::OnCurrencyChanged(Ticwork::CurrencyChangedEvent&) {
    // Once the card has left level 0 there is no egg look to refresh.
    if (!IsEgg() || !eggModel) return;
    if (IsLegendary(Card()))
        eggModel->SetupStone();
    else
        TintEgg();
    // A change of the card can also make the egg ready to hatch, so the marker is checked again.
    RefreshEggAttract();
}

void DragonInstance::OnUpgradeCurrency(Ticwork::UpgradeCurrencyPlayerEvent&) {
    const auto card = Card();
    // Going from level 0 to 1 is the hatch and gets no feedback here; the first level that does is
    // 2.
    if (!card || card->level() <= 1) return;
    PlayUpgradeBonus();
    Brasswick::Core::GameplayChoreographerBase* choreographer =
        cindervaleGameplay ? cindervaleGameplay->Choreographer.Get() : nullptr;
    // The upgrade sequence runs only when the choreographer implements this interface; the bonus
    // list and the dragon's own Upgrade action play either way.
    if (auto* upgrades = dynamic_cast<IDragonUpgradeChoreography*>(choreographer)) upgrades->UpgradeDragon(this);
    PlayAnimationFromAction(eAction::Upgrade);
}

// ---- frame -----------------------------------------------------------------------------

void DragonInstance::UpdateUnit(const std::vector<Engine::Ref<UnitInstanceBase>>& opponents) {
    // An inactive dragon is not updated, so requests raised meanwhile stay pending until it is
    // active again.
    if (!gameObject()->activeInHierarchy()) return;
    UnitInstanceBase::UpdateUnit(opponents);
    lastPlayedAction = dragonActionModule ? dragonActionModule->RequestedAction : eAction::None;
    if (DebugForceFlyToPedestalType == eFlightType::None) return;
    const eFlightType type = DebugForceFlyToPedestalType;
    // Reset before the flight starts, so one setting of the field gives one flight and not a new
    // one each frame.
    DebugForceFlyToPedestalType = eFlightType::None;
    if (type == eFlightType::EggDrop) {
        Engine::Vector3 at = transform()->position();
        // Lifts the dragon above its present place, so that an egg has a height to drop from when
        // FlyToPedestal launches it.
        at.y += Tuning().HeightOffPedestalForHatchSpawn;
        transform()->SetPosition(at);
    }
    FlyToPedestal({}, FlightParams(type));
}

ENGINE_COMPONENT(DragonInstance);

} // namespace Cindervale
