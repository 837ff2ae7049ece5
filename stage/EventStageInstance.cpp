/*
 * Adds a display dragon to the normal stage. After the stage's commanders exist, the event's top
 * prize is resolved to dragon data, and a separate routine spawns, initialises and places that
 * dragon. From then on UpdateLevel drives it along with the stage.
 */
#include "stage/EventStageInstance.h"

#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "progression/rewards/CurrencyReward.h"
#include "stage/StageInstanceParams.h"

namespace Cindervale {

void EventStageInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<EventStageInstance>& fields) {
    fields.Inject("eventTicworkService", &EventStageInstance::eventTicworkService, {.optional = true});
    fields.Inject("eventDatabaseService", &EventStageInstance::eventDatabaseService, {.optional = true});
}

Engine::Task<void> EventStageInstance::CreateCommanders(
    std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) {
    co_await StageInstance::CreateCommanders(std::move(initParams));
    CindervaleMain* main = eventTicworkService ? eventTicworkService->cindervaleMainInstance() : nullptr;
    const auto& settings = main != nullptr ? main->EventSettings() : nullptr;
    const auto& prize = settings ? settings->TopPrizeRewardData() : nullptr;
    // With no main instance, settings or prize, or no database service, the stage simply runs
    // without a prize dragon.
    if (!prize || !eventDatabaseService) co_return;
    // A prize currency that yields no dragon data spawns nothing.
    if (std::shared_ptr<DragonData> dragon = eventDatabaseService->DragonDataFromCurrency(prize->currencyId()))
        StartRoutine(SpawnGameplayInstance(std::move(dragon)));
}

Engine::Task<void> EventStageInstance::SpawnGameplayInstance(std::shared_ptr<DragonData> dragonData) {
    if (!DragonInstanceTemplate) co_return;
    auto params = std::make_shared<DragonInstanceParams>();
    params->UnitData = dragonData;
    params->SpawnDragonView = true;
    Engine::Ref<EventStageInstance> self(this);
    Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase> unit =
        co_await Brasswick::Core::Objects::UnitInstanceBase::SpawnUnit(
            params, Brasswick::Core::Objects::eControlType::CPU,
            Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>(DragonInstanceTemplate.Get()));
    // The cast gives null for a unit that is not a DragonInstance, which ends the routine below.
    Engine::Ref<DragonInstance> dragon(dynamic_cast<DragonInstance*>(unit.Get()));
    if (!self || !dragon) co_return;
    // Stored before Initialize is awaited, so UpdateLevel may already update the dragon, and
    // TopPrizeDragon return it, while it is still initialising.
    dragonModelInstance = dragon;
    co_await dragon->Initialize(Brasswick::Core::Objects::eControlType::CPU);
    // Both are tested again because stage or dragon may have gone during the second await.
    if (!self || !dragon) co_return;
    Engine::Transform* t = dragon->transform();
    t->SetParent(TopPrizeParent.Get(), false);
    // Done after parenting, so position and up are those the dragon has under its spot. With up
    // (0, 1, 0), a height of 2 becomes 2.18.
    t->SetPosition(t->position() + t->up() * TopPrizeRise);
    dragon->gameObject()->SetActive(true);
    dragon->ShowModel(true, false);
    dragon->PlayAnimationFromAction(ActionEnum::eAction::Idle);
    dragon->gameObject()->SetName(TopPrizeNamePrefix + dragonData->Name);
}

void EventStageInstance::UpdateLevel() {
    StageInstance::UpdateLevel();
    // Empty until the spawn finishes, and the reference is tested on each update.
    if (DragonInstance* dragon = dragonModelInstance.Get()) dragon->UpdateUnit({});
}

ENGINE_COMPONENT(EventStageInstance);

} // namespace Cindervale
