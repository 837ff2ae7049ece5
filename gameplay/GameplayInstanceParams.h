#pragma once
// The start parameters of a level scene: the level record to load and one
// commander entry per controllable side, each with the units it spawns. The
// phases of the day fill them before their level loads; the level scene's
// objects read them when they spawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectInstanceData.h"

namespace Cindervale {

// One unit a commander spawns.
class UnitSpawnParams {
public:
    virtual ~UnitSpawnParams() = default;
    std::shared_ptr<Brasswick::Core::Objects::UnitBaseData> UnitData;
};
ENGINE_CLASS(UnitSpawnParams);

class CommanderInstanceParams {
public:
    // Who steers the commander: the user or the game.
    enum class eControlType : int32_t { User = 0, CPU = 1 };

    virtual ~CommanderInstanceParams() = default;
    int32_t CommanderIndex = 0;
    eControlType ControlType = eControlType::User;
    std::vector<std::shared_ptr<::Cindervale::UnitSpawnParams>> UnitSpawnParams;
};
ENGINE_CLASS(CommanderInstanceParams);

class GameplayInstanceParams {
public:
    virtual ~GameplayInstanceParams() = default;
    std::shared_ptr<Brasswick::Core::Objects::LevelBaseData> LevelData;
    std::vector<std::shared_ptr<::Cindervale::CommanderInstanceParams>> CommanderInstanceParams;
};
ENGINE_CLASS(GameplayInstanceParams);

} // namespace Cindervale
