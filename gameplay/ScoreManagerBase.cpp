/*
 * Keeps one tally per commander of the active level and turns the user's tally into level scores
 * and stored totals. Reset builds the entries, unit reports add points to them, and
 * CalculateLevelComplete derives the normalised values that DurationScore and CollectableScore
 * read. WriteScoreToDisc relies on those values, so the calculation has to come first. Lookups are
 * linear searches, and a missing entry makes an update do nothing and a score read as 0.
 */
#include "gameplay/ScoreManagerBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/UserService.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core {

using Objects::CommanderInstanceBase;
using Objects::eControlType;

namespace {
// A commander without InstanceParams counts as not user-controlled, so it can never become the
// user entry.
bool IsUserControlled(const CommanderInstanceBase* commander) {
    return commander != nullptr && commander->InstanceParams && commander->InstanceParams->ControlType == eControlType::User;
}
} // namespace

void ScoreManagerBase::DeclareInjectedFields(InjectedFields<ScoreManagerBase>& fields) {
    // All three are optional because a manager may be composed by hand; WriteScoreToDisc tests the
    // two storage services before it uses them.
    fields.Inject("gameplayService", &ScoreManagerBase::gameplayService, {.optional = true});
    fields.Inject("discStorageService", &ScoreManagerBase::discStorageService, {.optional = true});
    fields.Inject("userService", &ScoreManagerBase::userService, {.optional = true});
}

void ScoreManagerBase::Initialize() {
    // Without a container there is nothing to resolve from, and services given through the setters
    // stay as they are.
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
}

// Must run before any score is reported, since reports for commanders without an entry are
// dropped. A null level leaves the list empty, so every score reads 0 until the next reset.
void ScoreManagerBase::Reset(Objects::LevelInstanceBase* level) {
    collectableScoreMultiplier = GameplayTuning::ConfigBase().WatchAdGemMultiplierBase;
    activeLevel = Engine::Ref<Objects::LevelInstanceBase>(level);
    OverallTravelDist = 0.0f;
    CommanderScores.clear();
    if (level != nullptr)
        for (const auto& commander : level->Commanders)
            if (commander) CommanderScores.emplace_back(commander, TrackedData{});
    if (TrackedData* user = UserEntry()) user->MaxCollectablesPossible = 0;
}

void ScoreManagerBase::Shutdown() { CommanderScores.clear(); }

// The returned pointer points into CommanderScores, so it must not be kept across Reset or
// Shutdown, which clear that vector.
ScoreManagerBase::TrackedData* ScoreManagerBase::Find(const CommanderInstanceBase* commander) {
    if (commander == nullptr) return nullptr;
    for (auto& [key, data] : CommanderScores)
        if (key.Get() == commander) return &data;
    return nullptr;
}

const ScoreManagerBase::TrackedData* ScoreManagerBase::Find(const CommanderInstanceBase* commander) const {
    // The cast only shares the search above, which changes nothing; the result is const again for
    // the caller.
    return const_cast<ScoreManagerBase*>(this)->Find(commander);
}

ScoreManagerBase::TrackedData* ScoreManagerBase::UserEntry() {
    for (auto& [key, data] : CommanderScores)
        if (IsUserControlled(key.Get())) return &data;
    return nullptr;
}

const ScoreManagerBase::TrackedData* ScoreManagerBase::UserEntry() const {
    return const_cast<ScoreManagerBase*>(this)->UserEntry();
}

void ScoreManagerBase::RegisterScore(CommanderInstanceBase* commander, int32_t value) {
    if (TrackedData* data = Find(commander)) data->CollectableScore += value;
}

void ScoreManagerBase::DamageApplied(CommanderInstanceBase* commander) {
    if (TrackedData* data = Find(commander)) data->CollectableScore += 1;
}

int32_t ScoreManagerBase::GetScore(const CommanderInstanceBase* commander) const {
    const TrackedData* data = Find(commander);
    return data ? data->CollectableScore : 0;
}

int32_t ScoreManagerBase::GetScore() const {
    const TrackedData* data = UserEntry();
    return data ? data->CollectableScore : 0;
}

float ScoreManagerBase::LevelScoreMultiplier() const {
    const Objects::LevelInstanceBase* level = activeLevel.Get();
    // 1 is the neutral factor, so a missing level or missing level data leaves scores unscaled.
    return level != nullptr && level->LevelData ? level->LevelData->ScoreMultiplier : 1.0f;
}

// Reads 0 until CalculateLevelComplete has filled the user's time value.
float ScoreManagerBase::DurationScore() const {
    const TrackedData* user = UserEntry();
    if (user == nullptr) return 0.0f;
    return user->NormalizedTimeScore * GameplayTuning::ConfigBase().ScoreDurationMultiplier * LevelScoreMultiplier();
}

float ScoreManagerBase::CollectableScore() const {
    const TrackedData* user = UserEntry();
    if (user == nullptr) return 0.0f;
    return user->NormalizedCollectableScore * GameplayTuning::ConfigBase().GemMultiplier * LevelScoreMultiplier();
}

// Both score formulas with their normalised value taken as 1: a duration multiplier of 10, a gem
// multiplier of 5 and a level multiplier of 2 give 20 + 10 = 30.
float ScoreManagerBase::MaxPossibleScore() const {
    const auto& config = GameplayTuning::ConfigBase();
    const float multiplier = LevelScoreMultiplier();
    return config.ScoreDurationMultiplier * multiplier + multiplier * config.GemMultiplier;
}

int32_t ScoreManagerBase::GetCollectableScoreAfterMultiplier() const {
    const TrackedData* user = UserEntry();
    if (user == nullptr) return 0;
    // A score of 7 with a multiplier of 1.5 gives 10.5, stored as 11.
    return static_cast<int32_t>(
        std::ceil(static_cast<double>(user->CollectableScore) * static_cast<double>(collectableScoreMultiplier)));
}

// Overwrites the tally itself, so a second call multiplies the already multiplied score. Called
// before CalculateLevelComplete, it also raises the collectable ratio.
void ScoreManagerBase::ApplyMultiplier() {
    if (TrackedData* user = UserEntry()) user->CollectableScore = GetCollectableScoreAfterMultiplier();
}

void ScoreManagerBase::CalculateLevelComplete() {
    TrackedData* user = UserEntry();
    if (user == nullptr) return;
    const Objects::LevelInstanceBase* level = activeLevel.Get();
    user->NormalizedTimeScore = level != nullptr ? level->ActiveDuration : 0.0f;
    // The divisor of 1 avoids a division by zero. The casts below keep the fraction: 3 points of 4
    // give 0.75, while 3 points with no maximum set give 3.
    const int32_t divisor = user->MaxCollectablesPossible == 0 ? 1 : user->MaxCollectablesPossible;
    user->NormalizedCollectableScore = static_cast<float>(user->CollectableScore) / static_cast<float>(divisor);
}

void ScoreManagerBase::WriteScoreToDisc(CommanderInstanceBase* commander) {
    const TrackedData* data = Find(commander);
    if (data == nullptr) return;
    const Objects::LevelInstanceBase* level = activeLevel.Get();
    // The fraction is dropped, so 12.9 is stored as 12.
    const int32_t score = static_cast<int32_t>(std::trunc(DurationScore() + CollectableScore()));
    if (discStorageService) {
        // Totals are read, increased and written back, so each call for the same level adds its
        // result again.
        discStorageService->SetValue(ePlayerPref::TotalScore, discStorageService->GetIntValue(ePlayerPref::TotalScore) + score);
        discStorageService->SetValue(ePlayerPref::TotalCollectables,
                                     discStorageService->GetIntValue(ePlayerPref::TotalCollectables) + data->CollectableScore);
        discStorageService->Save();
    }
    // The preference totals are already saved here; only the per-level record needs the user data
    // and a level.
    if (!userService || !userService->UserData || level == nullptr) return;
    const float duration = level->ActiveDuration;
    const std::string guid = level->LevelData ? level->LevelData->GUID : std::string();
    auto& records = userService->UserData->LevelCompletionData;
    std::shared_ptr<LevelCompletionRecord> record;
    for (const auto& candidate : records)
        if (candidate && candidate->LevelGUID == guid) {
            record = candidate;
            break;
        }
    // A first result seeds the new record with its own values, so the comparisons below leave it
    // unchanged.
    if (!record) {
        record = std::make_shared<LevelCompletionRecord>();
        record->LevelGUID = guid;
        record->Score = static_cast<float>(score);
        record->Duration = duration;
        records.push_back(record);
    }
    // The two bests may come from different runs: a record of 40 seconds and 100 points, followed
    // by a run of 50 seconds and 120 points, becomes 40 seconds and 120 points.
    record->Duration = std::min(duration, record->Duration);
    record->Score = std::max(static_cast<float>(score), record->Score);
    userService->SaveUser();
}

} // namespace Brasswick::Core
