/*
 * Turns five kinds of goal record into live goals about generator units and keeps their progress
 * in step with play. A record's CreateEntity resolves the shared services and builds the matching
 * goal with the record attached. Activate then reads the cached generators, chooses which ones to
 * listen to and, in the kinds that measure unit counts, derives the starting progress from the
 * saved counts. After that the event handlers move the progress, either by rereading a generator's
 * saved count or by adding the difference an event carries. Bad data or an empty stage is logged
 * and does not throw here.
 */
#include "progression/goals/GeneratorUnitGoals.h"

#include <algorithm>

#include "economy/IGeneratorUnitTarget.h"
#include "idle/StaticDataRegistration.h"
#include "progression/goals/GoalExceptions.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

// A null generator also reads as 0 units, so callers can compare counts without checking the
// generator or its saved record first. A result of 0 therefore does not tell a missing record from
// a generator without units.
int32_t GeneratorUnitsOf(const std::shared_ptr<IGeneratorEntity>& generator) {
    std::shared_ptr<IGeneratorEntitySavedData> saved = generator ? generator->generatorEntitySavedData() : nullptr;
    return saved ? saved->generatorUnit() : 0;
}

namespace {

// An expired cache gives an empty list, which callers can't tell from a stage without generators.
// The list is returned by value and its shared pointers keep the generators alive while a caller
// loops over it, even if the cache goes away meanwhile.
std::vector<std::shared_ptr<IGeneratorEntity>> CachedGenerators(const std::weak_ptr<IEntityCache>& entityCache) {
    std::shared_ptr<IEntityCache> cache = entityCache.lock();
    return cache ? cache->GetEntities<IGeneratorEntity>() : std::vector<std::shared_ptr<IGeneratorEntity>>{};
}

} // namespace

// ---- Records ----------------------------------------------------------------

GetGeneratorUnitsForAllGeneratorsGoalData::GetGeneratorUnitsForAllGeneratorsGoalData(std::string id,
                                                                                     std::string rewardId,
                                                                                     int32_t amount)
    : GoalData(Engine::Types::Of<GetGeneratorUnitsForAllGeneratorsGoalData>(), std::move(id), std::move(rewardId),
               amount) {}

// The container is taken by value, so the coroutine's own frame holds a reference to it for as
// long as the body needs it. The goal receives this record itself, not just its amount, and reads
// its settings from there later on.
Engine::Task<std::shared_ptr<IEntityController>> GetGeneratorUnitsForAllGeneratorsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<GetGeneratorUnitsForAllGeneratorsGoal>(
        id(), SharedAs<GetGeneratorUnitsForAllGeneratorsGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache);
}

GetGeneratorUnitsForGeneratorsGoalData::GetGeneratorUnitsForGeneratorsGoalData(std::string id, std::string rewardId,
                                                                               int32_t amount,
                                                                               int32_t generatorAmount)
    : GoalData(Engine::Types::Of<GetGeneratorUnitsForGeneratorsGoalData>(), std::move(id), std::move(rewardId),
               amount),
      _generatorAmount(generatorAmount) {
    // The check uses this->id() because the id parameter has the same name as the method and has
    // already been moved into the base. Zero and negative values are both reported; an amount of
    // 10 with a generatorAmount of 0 is logged, and the record still exists afterwards.
    if (!(amount > 0) || !(generatorAmount > 0))
        TicworkLog::LogException(InvalidGoalDataException::ForSubjectBeingBuilt(
            "GetGeneratorUnitsForGeneratorsGoalData", this->id(),
            "Invalid target amount for GetGeneratorUnitsForGeneratorsGoal"));
}

// The order of the list fixes the placeholders: swapping the two entries would show the generator
// count where the text expects the units.
std::string GetGeneratorUnitsForGeneratorsGoalData::ToString() const {
    return Describe({GoalText::Number(amount()), std::to_string(_generatorAmount)});
}

Engine::Task<std::shared_ptr<IEntityController>> GetGeneratorUnitsForGeneratorsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<GetGeneratorUnitsForGeneratorsGoal>(
        id(), SharedAs<GetGeneratorUnitsForGeneratorsGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache);
}

GetGeneratorUnitsForGeneratorTypeGoalData::GetGeneratorUnitsForGeneratorTypeGoalData(std::string id,
                                                                                     std::string rewardId,
                                                                                     int32_t amount,
                                                                                     std::string generatorId)
    : GeneratorTypeGoalData(Engine::Types::Of<GetGeneratorUnitsForGeneratorTypeGoalData>(), std::move(id),
                            std::move(rewardId), amount, std::move(generatorId)) {}

std::string GetGeneratorUnitsForGeneratorTypeGoalData::ToString() const {
    return Describe({GoalText::Number(amount()), GoalText::Term(generatorId())});
}

Engine::Task<std::shared_ptr<IEntityController>> GetGeneratorUnitsForGeneratorTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoal>(
        id(), SharedAs<GetGeneratorUnitsForGeneratorTypeGoalData>(), services.goalSavedData, services.eventManager,
        services.entityCache);
}

GetTotalGeneratorUnitsGoalData::GetTotalGeneratorUnitsGoalData(std::string id, std::string rewardId, int32_t amount)
    : GoalData(Engine::Types::Of<GetTotalGeneratorUnitsGoalData>(), std::move(id), std::move(rewardId), amount) {}

// The amount is not handed to the text here, so a placeholder in this term is not filled in by
// this method.
std::string GetTotalGeneratorUnitsGoalData::ToString() const { return GoalText::Term(ClassName()); }

Engine::Task<std::shared_ptr<IEntityController>> GetTotalGeneratorUnitsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<GetTotalGeneratorUnitsGoal>(id(), SharedAs<GetTotalGeneratorUnitsGoalData>(),
                                                           services.goalSavedData, services.eventManager,
                                                           services.entityCache);
}

HitGeneratorUnitTargetsGoalData::HitGeneratorUnitTargetsGoalData(std::string id, std::string rewardId, int32_t amount)
    : GoalData(Engine::Types::Of<HitGeneratorUnitTargetsGoalData>(), std::move(id), std::move(rewardId), amount) {}

std::string HitGeneratorUnitTargetsGoalData::ToString() const { return Describe(); }

Engine::Task<std::shared_ptr<IEntityController>> HitGeneratorUnitTargetsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<HitGeneratorUnitTargetsGoal>(id(), SharedAs<HitGeneratorUnitTargetsGoalData>(),
                                                            services.goalSavedData, services.eventManager,
                                                            services.entityCache);
}

// ---- Every generator to the units --------------------------------------------------

GetGeneratorUnitsForAllGeneratorsGoal::GetGeneratorUnitsForAllGeneratorsGoal(
    std::string instanceId, std::shared_ptr<GetGeneratorUnitsForAllGeneratorsGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache)
    : GeneratorsAtUnitsGoal(Engine::Types::Of<GetGeneratorUnitsForAllGeneratorsGoal>(), std::move(instanceId),
                            std::move(goalData), std::move(goalSavedData), std::move(eventManager),
                            std::move(entityCache)) {}

// Zero doubles as the mark for "not counted yet", so an empty or expired cache is asked again on
// the next call. Once a count is found it stays fixed: with 5 generators cached at the first call
// the target remains 5 for this object, even if the cache later holds 6. The field is mutable
// because the count is stored from a const method.
double GetGeneratorUnitsForAllGeneratorsGoal::targetProgression() const {
    if (_targetProgression == 0)
        _targetProgression = static_cast<double>(CachedGenerators(_entityCache).size());
    return _targetProgression;
}

void GetGeneratorUnitsForAllGeneratorsGoal::Activate() {
    Goal::Activate();
    const std::vector<std::shared_ptr<IGeneratorEntity>> generators = CachedGenerators(_entityCache);
    if (generators.empty())
        LogInvalid("No generator in this stage");
    // INT64_MAX means no limit: the count of generators reached is an int32_t and can't get there,
    // so the loop looks at every generator.
    CountGeneratorsAtUnits(generators, INT64_MAX);
}

// ---- Some generators to the units ---------------------------------------------------

GetGeneratorUnitsForGeneratorsGoal::GetGeneratorUnitsForGeneratorsGoal(
    std::string instanceId, std::shared_ptr<GetGeneratorUnitsForGeneratorsGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache)
    : GeneratorsAtUnitsGoal(Engine::Types::Of<GetGeneratorUnitsForGeneratorsGoal>(), std::move(instanceId),
                            std::move(goalData), std::move(goalSavedData), std::move(eventManager),
                            std::move(entityCache)) {}

// Without a record the target is 0, the same fallback Activate uses for its limit.
double GetGeneratorUnitsForGeneratorsGoal::targetProgression() const {
    return _goalData ? _goalData->generatorAmount() : 0;
}

void GetGeneratorUnitsForGeneratorsGoal::Activate() {
    Goal::Activate();
    const std::vector<std::shared_ptr<IGeneratorEntity>> generators = CachedGenerators(_entityCache);
    const int32_t wanted = _goalData ? _goalData->generatorAmount() : 0;
    // The size is cast to a signed type before comparing. Compared unsigned, a negative wanted
    // would turn into a huge number and the message would be logged for any stage.
    if (static_cast<int64_t>(generators.size()) < wanted)
        LogInvalid("The generatorAmount from the goal data must be less or equal to the number of generators.");
    // The limit keeps the starting progress from passing the target. With an amount of 10, wanted
    // 2 and units of 12, 3, 15 and 8, the first counts, the second becomes a target, the third
    // counts and the loop stops before the fourth, leaving progress at 2. A limit of 0 or less
    // stops at once, with no targets and progress 0.
    CountGeneratorsAtUnits(generators, wanted);
}

// ---- The most developed generator of a type ----------------------------------------

GetGeneratorUnitsForGeneratorTypeGoal::GetGeneratorUnitsForGeneratorTypeGoal(
    std::string instanceId, std::shared_ptr<GetGeneratorUnitsForGeneratorTypeGoalData> goalData,
    std::shared_ptr<IGoalSavedData> goalSavedData, std::shared_ptr<IEventManager> eventManager,
    std::shared_ptr<IEntityCache> entityCache)
    : GeneratorUnitGoal(Engine::Types::Of<GetGeneratorUnitsForGeneratorTypeGoal>(), std::move(instanceId),
                        std::move(goalData), std::move(goalSavedData), std::move(eventManager),
                        std::move(entityCache)) {}

// Progress is the unit count of one leading generator, not a sum. The scan finds that leader and
// collects the generators of the type that may still grow, stopping once the leader has enough
// units. With an amount of 25 and units of 10, 10, 30 and 5, the first leads, the second only
// ties, the third takes the lead with 30 and ends the scan before the fourth is looked at.
void GetGeneratorUnitsForGeneratorTypeGoal::Activate() {
    Goal::Activate();
    MakeTargets();
    // The leader of an earlier activation is dropped first. Left in place, it would take part in
    // the comparison below and hide the case where the stage has no generator of the type.
    _mostUnitsGenerator.reset();
    const std::string generatorId = _goalData ? _goalData->generatorId() : std::string();
    const double amount = _goalData ? _goalData->amount() : 0;
    const std::vector<std::shared_ptr<IGeneratorEntity>> generators = CachedGenerators(_entityCache);
    if (generators.empty()) {
        LogInvalid("No IGeneratorEntity can be found in the stage.");
    } else {
        for (const std::shared_ptr<IGeneratorEntity>& generator : generators) {
            if (!IsGeneratorOfType(generator, generatorId))
                continue;
            // Only a strictly higher count replaces the leader, so on equal counts the choice
            // depends on the order of the cache.
            if (!_mostUnitsGenerator || GeneratorUnitsOf(generator) > GeneratorUnitsOf(_mostUnitsGenerator))
                _mostUnitsGenerator = generator;
            // The test comes after the leader is updated and before the target is added, so the
            // generator that meets the amount is not itself made a target. Those added earlier in
            // the scan stay in the list.
            if (amount <= GeneratorUnitsOf(_mostUnitsGenerator))
                break;
            // Generators behind the leader are added as well, since any of them can overtake it
            // later.
            AddTarget(generator);
        }
    }
    // An empty cache also ends up here, so it logs both messages. Returning now skips
    // SetProgressGoal, which would otherwise be given the 0 units of a null leader.
    if (!_mostUnitsGenerator) {
        LogInvalid("No Generator with id " + generatorId + " in the Stage");
        return;
    }
    SetProgressGoal(GeneratorUnitsOf(_mostUnitsGenerator));
}

// Purchases and unit commands share one handler because it rereads the saved count and needs
// nothing else from the event than the generator.
void GetGeneratorUnitsForGeneratorTypeGoal::OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) {
    GeneratorUnitIncreasedFromAction(playerEvent.generatorEntity());
}

void GetGeneratorUnitsForGeneratorTypeGoal::OnIncrementGeneratorUnit(
    IncrementGeneratorUnitPlayerEvent& playerEvent) {
    GeneratorUnitIncreasedFromAction(playerEvent.generatorEntity());
}

// Progress is set to a full count, not increased by a step, so handling the same generator twice
// does not count its units twice. The count used is whatever the saved record holds when the event
// is handled.
void GetGeneratorUnitsForGeneratorTypeGoal::GeneratorUnitIncreasedFromAction(
    const std::shared_ptr<IGeneratorEntity>& eventGenerator) {
    if (!eventGenerator)
        return;
    // The leader skips the comparison, since its count always equals its own and its growth would
    // be ignored. For another generator a tie changes nothing: with the leader at 12, one that
    // rises to 12 is ignored, and one that rises to 13 becomes the leader and sets progress to 13.
    // With no leader yet, the event's generator takes the place directly.
    if (eventGenerator != _mostUnitsGenerator && _mostUnitsGenerator &&
        GeneratorUnitsOf(_mostUnitsGenerator) >= GeneratorUnitsOf(eventGenerator))
        return;
    _mostUnitsGenerator = eventGenerator;
    SetProgressGoal(GeneratorUnitsOf(_mostUnitsGenerator));
}

// ---- Units over all generators ------------------------------------------------------

GetTotalGeneratorUnitsGoal::GetTotalGeneratorUnitsGoal(std::string instanceId,
                                                       std::shared_ptr<GetTotalGeneratorUnitsGoalData> goalData,
                                                       std::shared_ptr<IGoalSavedData> goalSavedData,
                                                       std::shared_ptr<IEventManager> eventManager,
                                                       std::shared_ptr<IEntityCache> entityCache)
    : GeneratorUnitGoal(Engine::Types::Of<GetTotalGeneratorUnitsGoal>(), std::move(instanceId), std::move(goalData),
                        std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

void GetTotalGeneratorUnitsGoal::Activate() {
    Goal::Activate();
    const std::vector<std::shared_ptr<IGeneratorEntity>> generators = CachedGenerators(_entityCache);
    if (generators.empty())
        LogInvalid("no generator in this stage");
    MakeTargets();
    // Summed wide: many generators of many units cannot overflow it.
    int64_t units = 0;
    // Only generators that AddTarget accepts are summed, which keeps the starting total to the
    // same set of generators whose later events add to it.
    for (const std::shared_ptr<IGeneratorEntity>& generator : generators)
        if (AddTarget(generator))
            units += GeneratorUnitsOf(generator);
    // A double holds whole numbers exactly up to 2 to the 53rd, so the conversion loses nothing
    // for any total below that.
    SetProgressGoal(static_cast<double>(units));
}

// The event's contents are not needed, as a purchase is worth one unit whichever generator was
// bought.
void GetTotalGeneratorUnitsGoal::OnGoalEventBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) {
    (void)playerEvent;
    ProgressGoal(1);
}

// Events add to the total set by Activate instead of summing the stage again. Starting from
// generators with 3 and 5 units, progress is 8; a purchase makes it 9, and a command with a value
// of 10 makes it 19. The value is therefore the number of units added, not the new count.
void GetTotalGeneratorUnitsGoal::OnGoalEvent(IncrementGeneratorUnitPlayerEvent& playerEvent) {
    ProgressGoal(playerEvent.value());
}

// ---- Unit targets passed ------------------------------------------------------------

HitGeneratorUnitTargetsGoal::HitGeneratorUnitTargetsGoal(std::string instanceId,
                                                         std::shared_ptr<HitGeneratorUnitTargetsGoalData> goalData,
                                                         std::shared_ptr<IGoalSavedData> goalSavedData,
                                                         std::shared_ptr<IEventManager> eventManager,
                                                         std::shared_ptr<IEntityCache> entityCache)
    : Goal(Engine::Types::Of<HitGeneratorUnitTargetsGoal>(), std::move(instanceId), std::move(goalData),
           std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// A missing sequence means nothing is open, while a missing saved record means nothing has been
// passed and the whole sequence is open. With 5 targets and 2 passed the result is 3; with 7
// passed the difference of -2 becomes 0. The upper bound keeps the cast to int32_t within range.
int32_t HitGeneratorUnitTargetsGoal::GetAvailableUnitTargets(
    const std::shared_ptr<IGeneratorEntity>& generatorEntity) const {
    if (!generatorEntity)
        return 0;
    std::shared_ptr<IGeneratorUnitTargetSequence> sequence = generatorEntity->generatorUnitTargetSequence();
    std::shared_ptr<IGeneratorEntitySavedData> saved = generatorEntity->generatorEntitySavedData();
    const int64_t targets = sequence ? static_cast<int64_t>(sequence->generatorUnitTargets().size()) : 0;
    const int64_t passed = saved ? saved->generatorUnitTargetHit() : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(targets - passed, 0, INT32_MAX));
}

// The saved target has to win because passing a target lowers the number still open. With an
// amount of 5 and open targets of 2 and 1, the goal asks for 3; worked out again after one is
// passed, it would ask for only 2 while progress had already risen to 1. A saved target of 0
// counts as not set, and the value is then computed on each call.
double HitGeneratorUnitTargetsGoal::targetProgression() const {
    if (_goalSavedData && _goalSavedData->targetProgression() > 0)
        return _goalSavedData->targetProgression();
    int64_t open = 0;
    for (const std::shared_ptr<IGeneratorEntity>& generator : CachedGenerators(_entityCache))
        open += GetAvailableUnitTargets(generator);
    const double amount = _goalData ? _goalData->amount() : 0;
    // Without a record the amount is 0 and so is the target, since the open count is never
    // negative.
    return std::min(amount, static_cast<double>(open));
}

// No progress is set here, unlike in the other kinds: targets passed earlier can't be told from
// the saved index alone, so only events move it. Generators with nothing left to pass are not
// listened to.
void HitGeneratorUnitTargetsGoal::Activate() {
    Goal::Activate();
    MakeTargets();
    for (const std::shared_ptr<IGeneratorEntity>& generator : CachedGenerators(_entityCache))
        if (GetAvailableUnitTargets(generator) > 0)
            AddTarget(generator);
}

// One event can cover several targets, so the distance between the indexes counts, not the event
// itself: going from 1 to 4 adds 3. Both values become doubles before the subtraction, which
// avoids wrapping in an integer type.
void HitGeneratorUnitTargetsGoal::OnGeneratorUnitTargetHit(GeneratorUnitTargetHitEvent& hitEvent) {
    ProgressGoal(static_cast<double>(hitEvent.newIndex()) - static_cast<double>(hitEvent.previousIndex()));
}

// The subscription is tied to the target's event instance, so hits on generators outside the
// target list do not reach this goal through it.
void HitGeneratorUnitTargetsGoal::SubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Subscribe<GeneratorUnitTargetHitEvent>(
        Engine::MakeDelegate(this, &HitGeneratorUnitTargetsGoal::OnGeneratorUnitTargetHit), EventInstance(target));
}

// The event type, delegate and instance match those in SubscribeEventListener. They have to change
// together, or the removal would name a different subscription from the one that was made.
void HitGeneratorUnitTargetsGoal::UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Unsubscribe<GeneratorUnitTargetHitEvent>(
        Engine::MakeDelegate(this, &HitGeneratorUnitTargetsGoal::OnGeneratorUnitTargetHit), EventInstance(target));
}

// The list covers the five asset classes declared in the header, one for each kind of record.
TICWORK_STATIC_DATA_ASSET(GetGeneratorUnitsForAllGeneratorsGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(GetGeneratorUnitsForGeneratorsGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(GetGeneratorUnitsForGeneratorTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(GetTotalGeneratorUnitsGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(HitGeneratorUnitTargetsGoalDataAsset);

} // namespace Ticwork
