#pragma once
// The stage of an event world: the stage itself, and the event's top-prize dragon standing at
// its own spot when that prize is a dragon card.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"

namespace Cindervale {

class CindervaleDatabaseService;
class TicworkService;

class EventStageInstance : public Engine::ComponentImpl<EventStageInstance, StageInstance> {
public:
    static constexpr const char* TopPrizeNamePrefix = "DragonInstance_TopPrize_";
    // How far the top-prize dragon stands above its spot, along its own up.
    static constexpr float TopPrizeRise = 0.18f;

    Engine::Ref<Engine::Transform> TopPrizeParent;
    Engine::Ref<DragonInstance> DragonInstanceTemplate;

    // The stage's commanders, then the top-prize dragon (not awaited).
    Engine::Task<void> CreateCommanders(std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams> initParams) override;
    // The stage's update, then the top-prize dragon's.
    void UpdateLevel() override;

    // The spawned top-prize dragon; null until it is there.
    DragonInstance* TopPrizeDragon() const { return dragonModelInstance.Get(); }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<EventStageInstance>& fields);

    ENGINE_JSON_FIELDS(EventStageInstance, StageInstance, TopPrizeParent, DragonInstanceTemplate)

private:
    Engine::Task<void> SpawnGameplayInstance(std::shared_ptr<DragonData> dragonData);

    Engine::Ref<DragonInstance> dragonModelInstance;
    Engine::Ref<TicworkService> eventTicworkService;
    std::shared_ptr<CindervaleDatabaseService> eventDatabaseService;
};
ENGINE_CLASS(EventStageInstance, StageInstance);

} // namespace Cindervale
