#pragma once
// A commander: a group of units under one control type. It spawns and
// initialises its units one by one, frame by frame, and updates them every
// frame against the units of the other commanders.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "gameplay/GameplayInstanceParams.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core::Objects {

class LevelInstanceBase;

class CommanderInstanceBase : public Engine::ComponentImpl<CommanderInstanceBase, BaseBehaviour> {
public:
    std::vector<Engine::Ref<UnitInstanceBase>> SpawnedUnits;
    Engine::Ref<UnitInstanceBase> UnitTemplate;
    std::shared_ptr<Objects::CommanderInstanceParams> InstanceParams;
    Engine::Ref<Engine::Transform> UnitParent;

    virtual Engine::Task<void> Initialize();
    virtual void UpdateCommander();
    virtual void FixedUpdateCommander();
    virtual Engine::Task<void> SpawnUnits();
    virtual void ParentUnit(UnitInstanceBase& unit);
    virtual void AddUnit(UnitInstanceBase& unit);
    void AddOpponent(CommanderInstanceBase& opponent);
    // Destroys the units, last spawned first.
    virtual void DestoryUnits();
    virtual void SetName();

    const std::vector<Engine::Ref<CommanderInstanceBase>>& Opponents() const { return opponents; }
    const std::vector<Engine::Ref<UnitInstanceBase>>& OpponentUnits() const { return opponentUnits; }
    LevelInstanceBase* ActiveLevel() const { return activeLevel.Get(); }

    ENGINE_JSON_BASE(CommanderInstanceBase, UnitTemplate, UnitParent)

protected:
    Engine::Ref<LevelInstanceBase> activeLevel;
    std::vector<Engine::Ref<CommanderInstanceBase>> opponents;
    std::vector<Engine::Ref<UnitInstanceBase>> opponentUnits;
};
ENGINE_CLASS(CommanderInstanceBase, BaseBehaviour);

} // namespace Brasswick::Core::Objects
