#pragma once
// The arcade template's score keeper: one per choreographer, reached through
// GameplayChoreographerBase::ScoreManager(). The choreographer resets it with
// the spawned level when a level begins, lets it compute the level-complete
// scores, writes the user commander's result when the level ends and clears
// it afterwards. Only a user-controlled commander's score is ever stored:
// a level of CPU commanders leaves the preference totals and the user record
// untouched.
//
// Units report through RegisterScore(commander, value) (a collectable's
// points) and DamageApplied(commander) (one point per hit dealt).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/CommanderInstanceBase.h"
#include "gameplay/LevelInstanceBase.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class GameplayService;
class DiscStorageService;
class UserService;

class ScoreManagerBase {
public:
    // One commander's tally.
    struct TrackedData {
        // Points from collectables and from damage dealt.
        int32_t CollectableScore = 0;
        // Denominator of the collectable ratio; 0 counts as 1.
        int32_t MaxCollectablesPossible = 0;
        float NormalizedCollectableScore = 0.0f;
        // The level's active seconds at completion.
        float NormalizedTimeScore = 0.0f;
    };
    using Entry = std::pair<Engine::Ref<Objects::CommanderInstanceBase>, TrackedData>;

    virtual ~ScoreManagerBase() = default;

    float OverallTravelDist = 0.0f;
    int32_t GatesPassed = 0;
    // In the level's commander order.
    std::vector<Entry> CommanderScores;

    virtual void Initialize();
    virtual void Reset(Objects::LevelInstanceBase* level);
    virtual void Shutdown();

    void PassedProp() { ++GatesPassed; }
    // Adds `value` to the commander's collectable score; a commander without an entry is ignored.
    void RegisterScore(Objects::CommanderInstanceBase* commander, int32_t value);
    // One point for the commander that dealt damage; ignored without an entry.
    void DamageApplied(Objects::CommanderInstanceBase* commander);
    // The commander's collectable score; 0 without an entry.
    int32_t GetScore(const Objects::CommanderInstanceBase* commander) const;
    // The same for the first user-controlled commander; 0 when there is none.
    int32_t GetScore() const;

    float DurationScore() const;
    float CollectableScore() const;
    float UserScore() const { return DurationScore() + CollectableScore(); }
    float MaxPossibleScore() const;
    float ActiveMultiplier() const { return collectableScoreMultiplier; }

    // The user collectable score times the watched-video multiplier, rounded up.
    int32_t GetCollectableScoreAfterMultiplier() const;
    void ApplyMultiplier();
    // Fills the user entry's time and collectable ratio from the finished level.
    void CalculateLevelComplete();
    // Adds the commander's result to the preference totals and keeps the level's
    // best duration and best score in the user record (each its own best).
    void WriteScoreToDisc(Objects::CommanderInstanceBase* commander);

    TrackedData* Find(const Objects::CommanderInstanceBase* commander);
    const TrackedData* Find(const Objects::CommanderInstanceBase* commander) const;
    // The first entry whose commander is user-controlled, or null.
    TrackedData* UserEntry();
    const TrackedData* UserEntry() const;
    Objects::LevelInstanceBase* ActiveLevel() const { return activeLevel.Get(); }

    static void DeclareInjectedFields(InjectedFields<ScoreManagerBase>& fields);

    // Composition without a container.
    void SetDiscStorageService(std::shared_ptr<DiscStorageService> service) { discStorageService = std::move(service); }
    void SetUserService(std::shared_ptr<UserService> service) { userService = std::move(service); }

protected:
    float LevelScoreMultiplier() const;

    float collectableScoreMultiplier = 1.0f;
    Engine::Ref<Objects::LevelInstanceBase> activeLevel;

    Engine::Ref<GameplayService> gameplayService;
    std::shared_ptr<DiscStorageService> discStorageService;
    std::shared_ptr<UserService> userService;
};
ENGINE_CLASS(ScoreManagerBase);

} // namespace Brasswick::Core
