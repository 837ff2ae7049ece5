/*
 * Builds a stage and plays the start and end of its day. CreateCommanders stacks the nests from
 * the bottom up and fills Commanders and attractions, which the nest lookups, the visitors and the
 * camera starts then read in that order. CreateLevel adds the two visitors, the door and the
 * resting realm after the base level. BeginDay starts a chain of landing callbacks: the primary
 * dragon flies first, then the new eggs one at a time, and IntroComplete pans the camera and runs
 * the stored callback. newEggsToDisplay and onIntroCompleteAction carry the state of that chain
 * between callbacks.
 */
#include "stage/StageInstance.h"

#include <algorithm>
#include <limits>

#include "collection/DragonAttractionEntityPair.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "game/content/CindervaleContent.h"
#include "idle/IContent.h"
#include "kernel/DiContainer.h"
#include "kernel/SceneObjectUtility.h"
#include "kernel/UserService.h"
#include "stage/DragonData.h"
#include "stage/AdRewardInstance.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "stage/TradeInstance.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using Brasswick::Core::SceneObjectUtility;
using Brasswick::Core::Objects::CommanderInstanceBase;
using Brasswick::Core::Objects::CommanderInstanceParams;
using Brasswick::Core::Objects::GameplayInstanceParams;
using eAttractionType = AttractionData::eAttractionType;

namespace {

// An entry that is null or has other parameters counts as Regular, so it gets CommanderTemplate.
eAttractionType EntryType(const std::shared_ptr<CommanderInstanceParams>& entry) {
    const auto nest = std::dynamic_pointer_cast<AttractionInstanceParams>(entry);
    return nest ? nest->AttractionType : eAttractionType::Regular;
}

// Gives null for a unit of another kind, so callers test the result before they use it.
DragonInstance* AsDragon(const Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>& unit) {
    return dynamic_cast<DragonInstance*>(unit.Get());
}

} // namespace

// The four services are optional, so the methods below test for a missing one before they call it.
void StageInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<StageInstance>& fields) {
    fields.Inject("userService", &StageInstance::userService, {.optional = true});
    fields.Inject("databaseService", &StageInstance::databaseService, {.optional = true});
    fields.Inject("ticworkService", &StageInstance::ticworkService, {.optional = true});
    fields.Inject("uiService", &StageInstance::uiService, {.optional = true});
}

void StageInstance::Awake() {
    LevelInstanceBase::Awake();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

// Looked up afresh on each call rather than stored. Null means there is no gameplay service, no
// choreographer, or one without the stage interface; callers then skip the camera work or move
// straight to the next step.
IStageChoreography* StageInstance::Choreography() const {
    return gameplayService && gameplayService->Choreographer
               ? dynamic_cast<IStageChoreography*>(gameplayService->Choreographer.Get())
               : nullptr;
}

// ---- layout ----------------------------------------------------------------------------

Engine::Task<void> StageInstance::CreateLevel(std::shared_ptr<GameplayInstanceParams> initParams) {
    // The stage can be destroyed while the coroutine is suspended, so this reference is tested
    // after a co_await before members are touched.
    Engine::Ref<StageInstance> self(this);
    co_await LevelInstanceBase::CreateLevel(std::move(initParams));
    if (!self) co_return;
    // Both visitors are attached to a nest found in Commanders, so that list must be filled by
    // now.
    CreateTradeInstance();
    CreateAdInstance();
    co_await CreateDoorOfDoom();
    if (!self) co_return;
    CreateValhalla();
}

// The door and the resting realm live as long as the level scene: a level created again keeps them.
Engine::Task<void> StageInstance::CreateDoorOfDoom() {
    // A stage without the template or the parent goes on without a door.
    if (DoorOfDoomInstance || !DoorOfDoomTemplate || !DoorOfDoomParent) co_return;
    // The type is written with its namespace because the field of the same name hides it inside
    // this class.
    DoorOfDoomInstance = Engine::Ref<Cindervale::DoorOfDoomInstance>(
        Engine::GameObject::Instantiate(*DoorOfDoomTemplate, DoorOfDoomParent.Get(), false));
    if (DoorOfDoomInstance) co_await DoorOfDoomInstance->Initialize();
}

void StageInstance::CreateValhalla() {
    if (ValhallaInstance || !ValhallaTemplate || !ValhallaParent) return;
    ValhallaInstance = Engine::Ref<Cindervale::ValhallaInstance>(
        Engine::GameObject::Instantiate(*ValhallaTemplate, ValhallaParent.Get(), false));
    if (!ValhallaInstance) return;
    // Initialize runs while the object is still switched on; only then is it hidden.
    ValhallaInstance->Initialize();
    ValhallaInstance->gameObject()->SetActive(false);
}

// Walks the entries with a running height v. Only regular nests move v up, so the entry order is
// the stacking order, and an ascension entry must come after the regular ones to stand above them.
// With v at 0 and a spacing of 5, two regular nests and an ascension nest stand at 0, 5 and 10
// plus the top offset.
Engine::Task<void> StageInstance::CreateCommanders(std::shared_ptr<GameplayInstanceParams> initParams) {
    Commanders.clear();
    const auto& tuning = Brasswick::Core::GameplayTuning::Config();
    const float spacing = tuning.VerticalDistanceBetweenAttractions;
    const float topOffset = tuning.VerticalOffsetOfAscensionDragons;
    float v = CommanderSpawnStart ? CommanderSpawnStart->position().y : 0.0f;
    // The list is copied, so the loop keeps its own entries across the awaits below. Missing
    // parameters give an empty list, and then only StageTopObject and the river bottom are set.
    const std::vector<std::shared_ptr<CommanderInstanceParams>> entries =
        initParams ? initParams->CommanderInstanceParams : std::vector<std::shared_ptr<CommanderInstanceParams>>{};
    Engine::Transform* parent = CommanderParent ? CommanderParent.Get() : transform();

    // A lone nest stands one slot up, above a background without a nest.
    if (dummyBackground) Engine::Object::Destroy(dummyBackground.Get());
    dummyBackground = nullptr;
    if (entries.size() == 1) {
        if (DummyCommanderBackground) {
            Engine::GameObject* background = Engine::GameObject::Instantiate(*DummyCommanderBackground, parent, false);
            background->transform()->SetPosition(Engine::Vector3(0.0f, v + DummyBackgroundRise, 0.0f));
            dummyBackground = Engine::Ref<Engine::GameObject>(background);
        }
        // The slot is skipped even when there is no background to show. With v at 0 and a spacing
        // of 5, a lone regular nest stands at 5 and StageTopObject at 10 plus the top offset.
        v += spacing;
    }

    for (size_t i = 0; i < entries.size(); ++i) {
        // Awaited one by one, which keeps Commanders in entry order. SetCameraToDayStart relies on
        // the last one and IntroComplete on the first.
        Engine::Ref<CommanderInstanceBase> created = co_await CreateCommander(static_cast<int>(i), entries[i]);
        auto* nest = dynamic_cast<AttractionInstance*>(created.Get());
        // A commander that could not be made, or is no nest, takes up no slot: v stays put and the
        // next nest closes the gap.
        if (nest == nullptr) continue;
        switch (EntryType(entries[i])) {
        case eAttractionType::Ascension:
            nest->transform()->SetPosition(Engine::Vector3(0.0f, v + topOffset, 0.0f));
            break;
        // The royal nest has its own spawn point and leaves v alone, so its place in the list does
        // not shift the stack.
        case eAttractionType::Royal:
            nest->transform()->SetPosition(LagoonCommanderSpawn ? LagoonCommanderSpawn->position()
                                                                : Engine::Vector3(0.0f, v, 0.0f));
            break;
        default:
            nest->transform()->SetPosition(Engine::Vector3(0.0f, v, 0.0f));
            v += spacing;
            break;
        }
        // Comes after the nest has its final position, so the dragons are put on pedestals that no
        // longer move.
        nest->WarpDragonsToPedestals();
    }
    // v is now one slot above the last regular nest, the same height an ascension nest at the end
    // of the list was given.
    if (StageTopObject) StageTopObject->transform()->SetPosition(Engine::Vector3(0.0f, v + topOffset, 0.0f));

    // Rebuilt from Commanders, which may also hold commanders that are no nests; the order stays
    // the same.
    attractions.clear();
    for (const auto& commander : Commanders)
        if (auto* nest = dynamic_cast<AttractionInstance*>(commander.Get())) attractions.emplace_back(nest);

    // The lake bottom lies opposite the bottom nest.
    if (RiverBottomLeft && RiverBottomRight) {
        // Only regular nests count: two show the left bottom, three the right. No regular nest at
        // all counts as even and shows the left.
        const bool even = NestAttractions().size() % 2 == 0;
        RiverBottomLeft->SetActive(even);
        RiverBottomRight->SetActive(!even);
    }
}

Engine::Task<Engine::Ref<CommanderInstanceBase>> StageInstance::CreateCommander(
    int index, std::shared_ptr<CommanderInstanceParams> commanderParams) {
    // CommanderTemplate is required for the ascension and royal types too, although they are built
    // from their own templates.
    if (!CommanderTemplate) co_return Engine::Ref<CommanderInstanceBase>();
    const CommanderInstanceBase* source = nullptr;
    switch (EntryType(commanderParams)) {
    case eAttractionType::Ascension:
        source = AscensionTemplate.Get();
        break;
    case eAttractionType::Royal:
        source = LagoonTemplate.Get();
        break;
    default:
        source = CommanderTemplate.Get();
        break;
    }
    // Reached only for the ascension and royal types, since CommanderTemplate was tested above.
    if (source == nullptr) {
        Engine::Log::Error("[StageInstance][CreateCommander] No template for commander " + std::to_string(index));
        co_return Engine::Ref<CommanderInstanceBase>();
    }
    Engine::Ref<CommanderInstanceBase> commander(
        Engine::GameObject::Instantiate(*source, CommanderParent ? CommanderParent.Get() : transform(), false));
    if (!commander) co_return Engine::Ref<CommanderInstanceBase>();
    // The parameters are set and the commander is listed before Initialize is awaited, so both are
    // in place while it runs. The type was read before the move, and the caller still holds its
    // own pointer to the entry.
    commander->InstanceParams = std::move(commanderParams);
    Commanders.push_back(commander);
    co_await commander->Initialize();
    co_return commander;
}

std::vector<Engine::Ref<AttractionInstance>> StageInstance::NestAttractions() const {
    std::vector<Engine::Ref<AttractionInstance>> nests;
    for (const auto& nest : attractions)
        if (nest && nest->AttractionType() == eAttractionType::Regular) nests.push_back(nest);
    return nests;
}

// Searches Commanders, not attractions, which is only refilled at the end of CreateCommanders. The
// first nest of the type decides: if it is not of the ascension class the result is null, with no
// further search.
AttractionInstanceAscension* StageInstance::AscensionAttraction() const {
    for (const auto& commander : Commanders) {
        auto* nest = dynamic_cast<AttractionInstance*>(commander.Get());
        if (nest != nullptr && nest->AttractionType() == eAttractionType::Ascension)
            return dynamic_cast<AttractionInstanceAscension*>(nest);
    }
    return nullptr;
}

AttractionInstanceLagoon* StageInstance::LagoonAttraction() const {
    for (const auto& commander : Commanders) {
        auto* nest = dynamic_cast<AttractionInstance*>(commander.Get());
        if (nest != nullptr && nest->AttractionType() == eAttractionType::Royal)
            return dynamic_cast<AttractionInstanceLagoon*>(nest);
    }
    return nullptr;
}

// The visitors are detached here but their objects and references stay until RemoveVisitor, which
// calls Cleanup again. Cleanup must therefore bear being called twice.
void StageInstance::ClearAll() {
    LevelInstanceBase::ClearAll();
    if (TradeInstance) TradeInstance->Cleanup();
    if (AdRewardInstance) AdRewardInstance->Cleanup();
}

// ---- visitors --------------------------------------------------------------------------

AttractionInstance* StageInstance::GetFirstSidedAttraction(bool left) const {
    // Commanders runs from the bottom up, so this finds the lowest regular nest on that side. A
    // stage with a single regular nest has none on the other side, and the visitor of that side is
    // then not made.
    for (const auto& commander : Commanders) {
        auto* nest = dynamic_cast<AttractionInstance*>(commander.Get());
        if (nest != nullptr && nest->AttractionType() == eAttractionType::Regular && nest->IsLeft() == left) return nest;
    }
    return nullptr;
}

namespace {

// Event worlds have their visitors from the first day; the main world from the tuned day on.
bool VisitorsAllowed(TicworkService* bridge, int32_t minDayIndex) {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr);
    // Content of another kind, or no bridge at all, also ends here, so the bridge can be used
    // below without a test.
    if (!content) return false;
    // The tuned day itself is included: with a minimum of 3, visitors are missing at stage indexes
    // 0 to 2 and come from 3 on.
    return bridge->IsEventContent() || content->absoluteStageIndex() >= minDayIndex;
}

// A level built again (the next day) keeps its nests: the visitor of the day before leaves
// the clock and the stage, so a stage never holds two of one visitor.
template <class T>
void RemoveVisitor(Engine::Ref<T>& visitor) {
    if (!visitor) return;
    // Cleanup goes first, so the clock no longer holds the visitor when its object is destroyed.
    visitor->Cleanup();
    Engine::Object::Destroy(visitor->gameObject());
    visitor = {};
}

} // namespace

void StageInstance::CreateTradeInstance() {
    // Removed before any condition is tested, so each early return below leaves the stage without
    // this visitor instead of with the old one.
    RemoveVisitor(TradeInstance);
    if (!TradeTemplate || !VisitorsAllowed(ticworkService.Get(), Brasswick::Core::GameplayTuning::Config().MinDayIndexForTrades))
        return;
    // The trade visitor takes the left side and the advertising-reward visitor the right, so the
    // two cannot share a nest.
    AttractionInstance* nest = GetFirstSidedAttraction(true);
    if (nest == nullptr) return;
    Engine::Transform* parent = nest->TradeParent ? nest->TradeParent.Get() : nest->transform();
    TradeInstance = Engine::Ref<Cindervale::TradeInstance>(Engine::GameObject::Instantiate(*TradeTemplate, parent, false));
    if (TradeInstance) TradeInstance->Initialize();
}

// Works as CreateTradeInstance does, with its own first day, the right side and AdParent as the
// preferred parent.
void StageInstance::CreateAdInstance() {
    RemoveVisitor(AdRewardInstance);
    if (!AdRewardTemplate ||
        !VisitorsAllowed(ticworkService.Get(), Brasswick::Core::GameplayTuning::Config().MinDayIndexForAdRewards))
        return;
    AttractionInstance* nest = GetFirstSidedAttraction(false);
    if (nest == nullptr) return;
    Engine::Transform* parent = nest->AdParent ? nest->AdParent.Get() : nest->transform();
    AdRewardInstance =
        Engine::Ref<Cindervale::AdRewardInstance>(Engine::GameObject::Instantiate(*AdRewardTemplate, parent, false));
    if (AdRewardInstance) AdRewardInstance->Initialize();
}

// Null when the visitor was not created, so callers must test it.
IRecurringVisitor* StageInstance::TradeVisitor() { return TradeInstance.Get(); }
IRecurringVisitor* StageInstance::AdRewardVisitor() { return AdRewardInstance.Get(); }

void StageInstance::PlayLevelComplete() {
    LevelInstanceBase::PlayLevelComplete();
    AttractionInstanceAscension* ascension = AscensionAttraction();
    if (ascension == nullptr) {
        Engine::Log::Error("Unalbe to find stage's ascension commander on level complete");
        return;
    }
    bool first = true;
    // Loops over a copy, so starting an animation that changes SpawnedUnits cannot break the loop.
    for (const auto& unit : std::vector(ascension->SpawnedUnits)) {
        DragonInstance* dragon = AsDragon(unit);
        if (dragon == nullptr) continue;
        // The first dragon takes off even if it is an egg; later eggs stay where they are. With a
        // dragon, an egg and a dragon, the first takes off, the egg stays and the last hovers.
        // Units that are no dragons do not use up the first place.
        if (first)
            dragon->PlayAnimationFromAction(ActionEnum::eAction::TakeOff);
        else if (!dragon->IsEgg())
            dragon->HoverOverPedestal(DragonInstance::eFlightType::Takeoff);
        first = false;
    }
}

// ---- dragons of the day ----------------------------------------------------------------

DragonInstance* StageInstance::GetPrimaryDragon() const {
    // Finds the first data entry marked primary, then the spawned dragon with the same MetadataId.
    // The result is null when that dragon is not on the stage, and callers must be ready for it.
    if (!databaseService || !databaseService->Dragons) return nullptr;
    std::shared_ptr<DragonData> primary;
    for (const auto& data : databaseService->Dragons->GetAllObjects())
        if (data && data->IsPrimaryDragon) {
            primary = data;
            break;
        }
    if (!primary) return nullptr;
    for (const auto& unit : AllSpawnedUnits()) {
        DragonInstance* dragon = AsDragon(unit);
        const auto data = dragon ? dragon->DragonData() : nullptr;
        if (data && data->MetadataId == primary->MetadataId) return dragon;
    }
    return nullptr;
}

// Gathers spawned dragons at level 0 that can be upgraded now, highest pedestal first.
std::vector<Engine::Ref<DragonInstance>> StageInstance::GetNewEggs() const {
    std::vector<Engine::Ref<DragonInstance>> eggs;
    if (!databaseService) return eggs;
    const auto units = AllSpawnedUnits();
    for (const auto& [id, pair] : databaseService->DragonIdToDragonAttractionEntityMap) {
        (void)id;
        if (!pair || !pair->Currency || !pair->Currency->CanUpgrade() || pair->Currency->level() != 0) continue;
        // A dragon whose nest is neither bought nor affordable is left out; a pair without a nest
        // passes.
        if (pair->Attraction && !pair->Attraction->IsBought() && !pair->Attraction->CanBuy()) continue;
        if (!pair->DragonData) continue;
        // A pair with no dragon on the stage adds nothing, and the search stops at the first
        // match.
        for (const auto& unit : units) {
            DragonInstance* dragon = AsDragon(unit);
            const auto data = dragon ? dragon->DragonData() : nullptr;
            if (!data || data->MetadataId != pair->DragonData->MetadataId) continue;
            eggs.emplace_back(dragon);
            break;
        }
    }
    // A dragon without a pedestal sorts last: heights of 5, none and 10 come out as 10, 5, none.
    const auto height = [](const Engine::Ref<DragonInstance>& dragon) {
        return dragon->PedestalParent ? dragon->PedestalParent->transform()->position().y
                                      : -std::numeric_limits<float>::infinity();
    };
    // The stable sort keeps dragons at equal height in the order the map gave them.
    std::stable_sort(eggs.begin(), eggs.end(),
                     [&](const auto& a, const auto& b) { return height(a) > height(b); });
    return eggs;
}

// ---- day start -------------------------------------------------------------------------

void StageInstance::FocusCamera(Engine::Transform* target, bool warp) {
    if (IStageChoreography* choreography = Choreography())
        choreography->FocusOnTransform(target, warp, false, false, true);
}

void StageInstance::ShowIntroBlock() {
    // The overlay and the choreographer are handled apart, so one still works when the other is
    // missing.
    if (uiService) uiService->ShowOverlay(Brasswick::UI::CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
    if (IStageChoreography* choreography = Choreography()) {
        choreography->SetAllowScroll(false);
        choreography->ShowAttractionUI(false);
    }
}

void StageInstance::SetCameraToDayStart() {
    ShowIntroBlock();
    if (uiService) uiService->CheckEnableUIObjects(Brasswick::UI::UIObjectType::Nothing);
    // The camera falls back from the primary dragon to the last commander in the list. With
    // neither, it stays where it is.
    Engine::Transform* target = nullptr;
    if (DragonInstance* primary = GetPrimaryDragon())
        target = primary->transform();
    else if (!Commanders.empty() && Commanders.back())
        target = Commanders.back()->transform();
    if (target != nullptr) FocusCamera(target, true);
}

void StageInstance::SetCameraToIntroStart() {
    ShowIntroBlock();
    if (IntroCameraStart) FocusCamera(IntroCameraStart.Get(), true);
    // The intro shows nests and dragons as automated without reading what has been bought or which
    // level they have.
    for (const auto& nest : attractions)
        if (nest && nest->AttractionModel) nest->AttractionModel->SetState(AttractionModel::eAttractionState::Automate);
    for (const auto& unit : AllSpawnedUnits())
        if (DragonInstance* dragon = AsDragon(unit)) {
            dragon->ShowModel(true, true);
            dragon->PlayAnimationFromAction(ActionEnum::eAction::Automated);
        }
}

void StageInstance::BeginIntro(std::function<void()> onIntroComplete) {
    // Only stored here; IntroComplete runs it. BeginDay writes the same field, so the later of the
    // two calls wins.
    onIntroCompleteAction = std::move(onIntroComplete);
}

void StageInstance::BeginDay(std::function<void()> onIntroComplete) {
    // Must be stored before the flight starts: without a primary dragon and new eggs the chain
    // reaches IntroComplete, and possibly this callback, before BeginDay returns.
    onIntroCompleteAction = std::move(onIntroComplete);
    for (const auto& unit : AllSpawnedUnits())
        if (DragonInstance* dragon = AsDragon(unit)) dragon->AllowTap = false;
    FlyPrimaryDragonToPedestal();
}

void StageInstance::FlyPrimaryDragonToPedestal() {
    std::vector<Engine::Ref<DragonInstance>> greenDragons;
    if (AttractionInstanceAscension* ascension = AscensionAttraction()) greenDragons = ascension->Dragons();
    std::vector<Engine::Ref<DragonInstance>> royalDragons;
    if (AttractionInstanceLagoon* lagoon = LagoonAttraction()) royalDragons = lagoon->Dragons();
    newEggsToDisplay = GetNewEggs();
    DragonInstance* primary = GetPrimaryDragon();

    // The callbacks may run long after this method has returned, so they hold references they can
    // test instead of bare pointers.
    Engine::Ref<StageInstance> self(this);
    Engine::Ref<DragonInstance> primaryRef(primary);
    // The eggs go first. With no eggs waiting, SendNewEggsToPedestals calls IntroComplete at once,
    // before the ascension and royal dragons are queued.
    auto followUp = [self, greenDragons, royalDragons, primaryRef]() {
        if (!self) return;
        self->SendNewEggsToPedestals();
        self->SendUnitsToPedestals(greenDragons, primaryRef.Get());
        self->SendUnitsToPedestals(royalDragons, primaryRef.Get());
    };
    if (primary == nullptr) {
        followUp();
        return;
    }
    // The primary dragon may itself be a new egg; taking it out keeps it from flying a second
    // time.
    std::erase_if(newEggsToDisplay, [primary](const auto& egg) { return egg.Get() == primary; });
    IStageChoreography* choreography = Choreography();
    if (choreography == nullptr) {
        Engine::Log::Error("[StageInstance][BeginDay] No stage choreographer to fly the primary dragon");
        // The follow-up still runs, so the day start reaches IntroComplete without a
        // choreographer.
        followUp();
        return;
    }
    PendingDragonChoreography request;
    request.DragonInstance = primaryRef;
    request.OverrideCamera = false;
    request.ShowUpgradeBonus = false;
    request.OnLandingChoreoComplete = [self, followUp](DragonInstance& dragon) {
        if (!self) return;
        // In event content the primary dragon is put to sleep on landing, before the next flights
        // are queued.
        if (self->ticworkService && self->ticworkService->IsEventContent())
            dragon.PlayAnimationFromAction(ActionEnum::eAction::Sleeping);
        followUp();
    };
    choreography->QueuePendingDragonChoreo(std::move(request));
}

// Queues plain flights with no callbacks, so nothing in the day start waits for them. A null
// primary excludes no dragon.
void StageInstance::SendUnitsToPedestals(const std::vector<Engine::Ref<DragonInstance>>& units,
                                         DragonInstance* primary) {
    IStageChoreography* choreography = Choreography();
    if (choreography == nullptr) return;
    for (const auto& dragon : units) {
        if (!dragon || dragon.Get() == primary) continue;
        // An egg still waiting in the list gets its own flight with the new egg intro, so it is
        // not queued here.
        const bool waitingEgg = std::any_of(newEggsToDisplay.begin(), newEggsToDisplay.end(),
                                            [&](const auto& egg) { return egg.Get() == dragon.Get(); });
        if (waitingEgg) continue;
        PendingDragonChoreography request;
        request.DragonInstance = dragon;
        request.OverrideCamera = false;
        choreography->QueuePendingDragonChoreo(std::move(request));
    }
}

// Handles one egg per call, and the landing of that egg calls it again. With eggs A and B, A is
// queued, its landing queues B, and the landing of B finds the list empty and calls IntroComplete.
void StageInstance::SendNewEggsToPedestals() {
    if (newEggsToDisplay.empty()) {
        IntroComplete();
        return;
    }
    Engine::Ref<DragonInstance> egg = newEggsToDisplay.front();
    // Taken out before anything else can return, so each call shortens the list and the recursion
    // below ends.
    newEggsToDisplay.erase(newEggsToDisplay.begin());
    IStageChoreography* choreography = Choreography();
    // Without a choreographer this runs through the remaining eggs without flying them; a lost egg
    // is merely skipped.
    if (choreography == nullptr || !egg) {
        SendNewEggsToPedestals();
        return;
    }
    Engine::Ref<StageInstance> self(this);
    PendingDragonChoreography request;
    request.DragonInstance = egg;
    request.OnLanded = &DragonInstance::PlayNewEggIntro;
    request.OnLandingChoreoComplete = [self](DragonInstance& dragon) {
        if (self) self->OnNewEggLanded(dragon);
    };
    choreography->QueuePendingDragonChoreo(std::move(request));
}

void StageInstance::OnNewEggLanded(DragonInstance& dragon) {
    // The egg left the list when it was queued; this drops any second entry for the same dragon,
    // which would otherwise fly again.
    std::erase_if(newEggsToDisplay, [&](const auto& egg) { return egg.Get() == &dragon; });
    SendNewEggsToPedestals();
}

void StageInstance::IntroComplete() {
    // The user is saved before the pan, so the save does not depend on the timer below.
    if (userService) userService->SaveUser();
    IStageChoreography* choreography = Choreography();
    if (choreography != nullptr) choreography->ResetCameraMoveTarget();
    // The camera moves to the first pedestal of the bottom nest only when there are at least two
    // commanders.
    if (Commanders.size() >= 2) {
        auto* bottom = dynamic_cast<AttractionInstance*>(Commanders.front().Get());
        if (bottom != nullptr && !bottom->Pedestals.empty() && bottom->Pedestals.front())
            FocusCamera(bottom->Pedestals.front()->transform(), false);
    }
    // Read after FocusCamera so that it covers the move just asked for. It is 0 without a stage
    // choreographer, and the callback then has no pan to wait for.
    const float panTime = choreography != nullptr ? choreography->GetTimeToMoveTarget() : 0.0f;
    Engine::Ref<StageInstance> self(this);
    auto onPanned = [self]() {
        if (self && self->onIntroCompleteAction) self->onIntroCompleteAction();
    };
    // Tests the plain choreographer, not the stage interface, so one without that interface still
    // gets a timer, of length 0. With no choreographer the callback runs directly and the day
    // start still finishes.
    if (gameplayService && gameplayService->Choreographer)
        gameplayService->Choreographer->CreateCountdownTimer(DayStartPanTimerName, panTime, onPanned, true);
    else
        onPanned();
}

ENGINE_COMPONENT(StageInstance);

} // namespace Cindervale
