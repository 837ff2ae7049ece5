#pragma once
// The level-parameter record every level load passes around: the level to
// load, the scene loaded last, and one record per commander with its unit
// spawn list. One object is made by the choreographer and reused for every
// load; the game's levels extend it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/HeadingData.h"
#include "kernel/ObjectInstanceData.h"

namespace Brasswick::Core::Objects {

class CommanderInstanceBase;

// Who drives a commander's units.
enum class eControlType : int32_t { None = -1, User = 0, CPU = 1, Remote = 2 };

// One unit to spawn.
class UnitSpawnParams {
public:
    virtual ~UnitSpawnParams() = default;

    bool IsPreview = false;
    std::shared_ptr<UnitBaseData> UnitData;
    HeadingData::eCompassHeading Heading = HeadingData::eCompassHeading::None;
    // Set by the commander that spawns it.
    Engine::Ref<CommanderInstanceBase> Commander;
};
ENGINE_CLASS(UnitSpawnParams);

// One commander to create, with its units in spawn order.
class CommanderInstanceParams {
public:
    virtual ~CommanderInstanceParams() = default;

    int32_t CommanderIndex = 0;
    eControlType ControlType = eControlType::CPU;
    std::vector<std::shared_ptr<Objects::UnitSpawnParams>> UnitSpawnParams;
    Engine::Vector3 SpawnLocation;
    Engine::Quaternion SpawnRotation;
};
ENGINE_CLASS(CommanderInstanceParams);

class GameplayInstanceParams {
public:
    virtual ~GameplayInstanceParams() = default;

    // The level to load; its SceneName names the scene.
    std::shared_ptr<LevelBaseData> LevelData;
    // The scene loaded last; empty before the first load.
    std::string PreviousSceneName;
    float RoundLength = 999.0f;
    std::vector<std::shared_ptr<Objects::CommanderInstanceParams>> CommanderInstanceParams;
    // Exits counted by ExitGameplay.
    int32_t RunsWithoutInterstitial = 0;
    // Load the scene from the level archive rather than the built-in scenes.
    bool loadFromAssetBundle = true;

    // The unit spawn records over all commanders.
    int32_t UnitCount() const {
        int32_t count = 0;
        for (const auto& commander : CommanderInstanceParams)
            if (commander) count += static_cast<int32_t>(commander->UnitSpawnParams.size());
        return count;
    }
};
ENGINE_CLASS(GameplayInstanceParams);

} // namespace Brasswick::Core::Objects
