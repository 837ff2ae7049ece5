/*
 * Turns the generator goal records into live goals and counts buying, automating and collecting. A
 * record's CreateEntity resolves the services and builds the matching goal around the record
 * itself. Activate then scans the cached generators, adds as targets those still worth listening
 * to and, for the buy and automate kinds, sets the progress from what is already owned. From then
 * on the player events of the targets drive the progress. Subscribe and unsubscribe must name the
 * same handler and the same generator instance, since handlers of the buy and automate kinds drop
 * a generator once it has counted.
 */
#include "progression/goals/GeneratorGoals.h"

#include "idle/StaticDataRegistration.h"
#include "progression/goals/GoalText.h"

namespace Ticwork {

// A null generator or one without a record matches nothing, so callers can pass cache entries
// unchecked. The comparison is on the record's id, not the entity's own, which is why one goal can
// match several generators.
bool IsGeneratorOfType(const std::shared_ptr<IGeneratorEntity>& generator, const std::string& generatorId) {
    if (!generator)
        return false;
    std::shared_ptr<IGeneratorData> data = generator->generatorData();
    return data && data->id() == generatorId;
}

// The count arrives already formatted while the need goes through GoalText::Number. Two matching
// generators for an amount of 5 give "Have: 2 Need: 5".
std::string NotEnoughGeneratorsMessage(const std::string& have, double need) {
    return "Not enough eligible generators in the stage. Have: " + have + " Need: " + GoalText::Number(need);
}

namespace {

// May return null, for a null generator or when the generator has no saved record. Both scans test
// the result and treat a missing record as not bought or not automated.
std::shared_ptr<IGeneratorEntitySavedData> SavedRecordOf(const std::shared_ptr<IGeneratorEntity>& generator) {
    return generator ? generator->generatorEntitySavedData() : nullptr;
}

} // namespace

// ---- Records ----------------------------------------------------------------

GeneratorTypeGoalData::GeneratorTypeGoalData(Engine::TypeId recordClass, std::string id, std::string rewardId,
                                             int32_t amount, std::string generatorId)
    : GoalData(recordClass, std::move(id), std::move(rewardId), amount), _generatorId(std::move(generatorId)) {}

// The base call comes first so that the references GoalData declares are kept. The string repeats
// the name of the serialised member, and the compiler does not check it, so a rename has to be
// made here as well. The attribute ties the id to generator records.
void GeneratorTypeGoalData::DeclareGuidReferences(GuidReferences& references) const {
    GoalData::DeclareGuidReferences(references);
    references.Add("_generatorId", _generatorId, GuidReferenceAttribute({Engine::Types::Of<IGeneratorData>()}));
}

// Hands its own type down through GeneratorTypeGoalData to GoalData as the record class. The
// description term is named after that class, so each concrete record has to pass its own type and
// not that of the shared base.
BuyGeneratorTypeGoalData::BuyGeneratorTypeGoalData(std::string id, std::string rewardId, int32_t amount,
                                                   std::string generatorId)
    : GeneratorTypeGoalData(Engine::Types::Of<BuyGeneratorTypeGoalData>(), std::move(id), std::move(rewardId), amount,
                            std::move(generatorId)) {}

// Only the name is supplied: the amount is not among the arguments, so the term cannot show it
// through a placeholder.
std::string BuyGeneratorTypeGoalData::ToString() const { return Describe({GoalText::Term(generatorId())}); }

// The container is taken by value, so the coroutine frame keeps it alive for as long as the body
// needs it. The record is reached through this, which the frame does not keep alive: it must exist
// until the body has run.
Engine::Task<std::shared_ptr<IEntityController>> BuyGeneratorTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    // The record's id becomes the goal's instance id, so the two share one identifier.
    co_return std::make_shared<BuyGeneratorTypeGoal>(id(), SharedAs<BuyGeneratorTypeGoalData>(),
                                                     services.goalSavedData, services.eventManager,
                                                     services.entityCache);
}

AutomateGeneratorTypeGoalData::AutomateGeneratorTypeGoalData(std::string id, std::string rewardId, int32_t amount,
                                                             std::string generatorId)
    : GeneratorTypeGoalData(Engine::Types::Of<AutomateGeneratorTypeGoalData>(), std::move(id), std::move(rewardId),
                            amount, std::move(generatorId)) {}

std::string AutomateGeneratorTypeGoalData::ToString() const { return Describe({GoalText::Term(generatorId())}); }

Engine::Task<std::shared_ptr<IEntityController>> AutomateGeneratorTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<AutomateGeneratorTypeGoal>(id(), SharedAs<AutomateGeneratorTypeGoalData>(),
                                                          services.goalSavedData, services.eventManager,
                                                          services.entityCache);
}

// Derives straight from GoalData: with no generator id there is no generator reference to declare
// and no name to put in the text.
AutomateGeneratorsGoalData::AutomateGeneratorsGoalData(std::string id, std::string rewardId, int32_t amount)
    : GoalData(Engine::Types::Of<AutomateGeneratorsGoalData>(), std::move(id), std::move(rewardId), amount) {}

std::string AutomateGeneratorsGoalData::ToString() const { return Describe(); }

Engine::Task<std::shared_ptr<IEntityController>> AutomateGeneratorsGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<AutomateGeneratorsGoal>(id(), SharedAs<AutomateGeneratorsGoalData>(),
                                                       services.goalSavedData, services.eventManager,
                                                       services.entityCache);
}

CollectFromGeneratorTypeGoalData::CollectFromGeneratorTypeGoalData(std::string id, std::string rewardId,
                                                                   int32_t amount, std::string generatorId)
    : GeneratorTypeGoalData(Engine::Types::Of<CollectFromGeneratorTypeGoalData>(), std::move(id), std::move(rewardId),
                            amount, std::move(generatorId)) {}

// Position in the list decides the placeholder: swapping the two would print the name where the
// text expects the count.
std::string CollectFromGeneratorTypeGoalData::ToString() const {
    return Describe({GoalText::Number(amount()), GoalText::Term(generatorId())});
}

Engine::Task<std::shared_ptr<IEntityController>> CollectFromGeneratorTypeGoalData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    GoalServices services = ResolveGoalServices(*container);
    co_return std::make_shared<CollectFromGeneratorTypeGoal>(id(), SharedAs<CollectFromGeneratorTypeGoalData>(),
                                                             services.goalSavedData, services.eventManager,
                                                             services.entityCache);
}

// ---- Kinds ----------------------------------------------------------------------

// Buy: the generators of the type; those bought count at once, the others are listened to.
BuyGeneratorTypeGoal::BuyGeneratorTypeGoal(std::string instanceId, std::shared_ptr<BuyGeneratorTypeGoalData> goalData,
                                           std::shared_ptr<IGoalSavedData> goalSavedData,
                                           std::shared_ptr<IEventManager> eventManager,
                                           std::shared_ptr<IEntityCache> entityCache)
    : Goal(Engine::Types::Of<BuyGeneratorTypeGoal>(), std::move(instanceId), std::move(goalData),
           std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// Recounts from the world. With an amount of 3 and four generators of the type, two of them
// bought, matching is 4, bought is 2, the other two become targets and the progress is set to 2;
// the next purchase brings it to 3. If the cache is gone both counts stay 0 and the progress is
// set to 0.
void BuyGeneratorTypeGoal::Activate() {
    Goal::Activate();
    MakeTargets();
    int32_t matching = 0;
    int32_t bought = 0;
    if (std::shared_ptr<IEntityCache> cache = _entityCache.lock())
        for (const std::shared_ptr<IGeneratorEntity>& generator : cache->GetEntities<IGeneratorEntity>()) {
            if (!_goalData || !IsGeneratorOfType(generator, _goalData->generatorId()))
                continue;
            // Counts bought and unbought alike, because the check after the loop asks whether the
            // stage holds enough generators at all, not how many are owned.
            ++matching;
            std::shared_ptr<IGeneratorEntitySavedData> saved = SavedRecordOf(generator);
            if (saved && saved->isPurchased())
                ++bought;
            else
                AddTarget(generator);
        }
    // Reports without returning: the targets found stay listened to and the progress is still set
    // below.
    if (_goalData && _goalData->amount() > matching)
        LogInvalid(NotEnoughGeneratorsMessage(std::to_string(matching), _goalData->amount()));
    // Sets the total instead of adding to it. Adding here would count the same purchases again at
    // each new activation.
    SetProgressGoal(bought);
}

// The generator is the event instance, so purchases of generators that are not targets do not
// reach this goal.
void BuyGeneratorTypeGoal::SubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Subscribe<BuyGeneratorPlayerEvent>(Engine::MakeDelegate(this, &BuyGeneratorTypeGoal::OnBuyGenerator),
                                                      EventInstance(target));
}

// Has to mirror the subscription exactly: same event type, same method on this object, same
// instance. Otherwise the handler would stay registered.
void BuyGeneratorTypeGoal::UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Unsubscribe<BuyGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &BuyGeneratorTypeGoal::OnBuyGenerator), EventInstance(target));
}

void BuyGeneratorTypeGoal::OnBuyGenerator(BuyGeneratorPlayerEvent& playerEvent) {
    // It stays in the target set; the clean-up's second unsubscription does nothing.
    UnsubscribeEventListener(playerEvent.generatorEntity());
    // Adds to the total Activate has set. As bought generators were never made targets, a
    // generator counted there is not counted again here.
    ProgressGoal(1);
}

// Same scan as BuyGeneratorTypeGoal::Activate, with IsCandidate as the point where the two kinds
// differ. With five candidates, one of them automated, and an amount of 3, the progress starts at
// 1, four generators are listened to and two more automations reach the amount. Members of Goal
// are reached through this because the base depends on TData and plain names would not be looked
// up in it.
template <class TData>
void AutomateGoal<TData>::Activate() {
    Goal<TData>::Activate();
    this->MakeTargets();
    int32_t matching = 0;
    int32_t automated = 0;
    if (std::shared_ptr<IEntityCache> cache = this->_entityCache.lock())
        for (const std::shared_ptr<IGeneratorEntity>& generator : cache->GetEntities<IGeneratorEntity>()) {
            // The null test must stay ahead of IsCandidate: AutomateGeneratorsGoal accepts
            // whatever it is given, so a null entry would otherwise be counted as matching.
            if (!generator || !IsCandidate(generator))
                continue;
            ++matching;
            std::shared_ptr<IGeneratorEntitySavedData> saved = SavedRecordOf(generator);
            if (saved && saved->isAutomated())
                ++automated;
            else
                this->AddTarget(generator);
        }
    // For the any kind, matching is the number of non-null generators in the cache, whatever their
    // type.
    if (this->_goalData && this->_goalData->amount() > matching)
        this->LogInvalid(NotEnoughGeneratorsMessage(std::to_string(matching), this->_goalData->amount()));
    this->SetProgressGoal(automated);
}

template <class TData>
void AutomateGoal<TData>::SubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    // The template keyword is required because the type of the event manager member depends on
    // TData; without it the angle bracket would be parsed as a comparison.
    this->_eventManager->template Subscribe<AutomateGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &AutomateGoal::OnAutomateGenerator), EventInstance(target));
}

template <class TData>
void AutomateGoal<TData>::UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    this->_eventManager->template Unsubscribe<AutomateGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &AutomateGoal::OnAutomateGenerator), EventInstance(target));
}

template <class TData>
void AutomateGoal<TData>::OnAutomateGenerator(AutomateGeneratorPlayerEvent& playerEvent) {
    // As with buying, the generator stays in the target set and only the subscription goes, so a
    // repeated event from it adds nothing.
    UnsubscribeEventListener(playerEvent.generatorEntity());
    this->ProgressGoal(1);
}

// The member definitions live in this source file, so other translation units cannot instantiate
// them and rely on these two lines. They must follow the definitions above, and a further record
// type used with AutomateGoal needs its own line.
template class AutomateGoal<AutomateGeneratorTypeGoalData>;
template class AutomateGoal<AutomateGeneratorsGoalData>;

// Automate of a type: the generators of the type; those automated count at once.
AutomateGeneratorTypeGoal::AutomateGeneratorTypeGoal(std::string instanceId,
                                                     std::shared_ptr<AutomateGeneratorTypeGoalData> goalData,
                                                     std::shared_ptr<IGoalSavedData> goalSavedData,
                                                     std::shared_ptr<IEventManager> eventManager,
                                                     std::shared_ptr<IEntityCache> entityCache)
    : AutomateGoal(Engine::Types::Of<AutomateGeneratorTypeGoal>(), std::move(instanceId), std::move(goalData),
                   std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// Without a record nothing is a candidate, so the scan adds no target and the progress is set to
// 0.
bool AutomateGeneratorTypeGoal::IsCandidate(const std::shared_ptr<IGeneratorEntity>& generator) const {
    return _goalData && IsGeneratorOfType(generator, _goalData->generatorId());
}

// Automate any: every generator; those automated count at once.
AutomateGeneratorsGoal::AutomateGeneratorsGoal(std::string instanceId,
                                               std::shared_ptr<AutomateGeneratorsGoalData> goalData,
                                               std::shared_ptr<IGoalSavedData> goalSavedData,
                                               std::shared_ptr<IEventManager> eventManager,
                                               std::shared_ptr<IEntityCache> entityCache)
    : AutomateGoal(Engine::Types::Of<AutomateGeneratorsGoal>(), std::move(instanceId), std::move(goalData),
                   std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// Accepts even null; AutomateGoal::Activate filters that out before asking.
bool AutomateGeneratorsGoal::IsCandidate(const std::shared_ptr<IGeneratorEntity>&) const {
    return true;
}

// Collect: every generator of the type, whatever its state; no initial progress.
CollectFromGeneratorTypeGoal::CollectFromGeneratorTypeGoal(std::string instanceId,
                                                           std::shared_ptr<CollectFromGeneratorTypeGoalData> goalData,
                                                           std::shared_ptr<IGoalSavedData> goalSavedData,
                                                           std::shared_ptr<IEventManager> eventManager,
                                                           std::shared_ptr<IEntityCache> entityCache)
    : Goal(Engine::Types::Of<CollectFromGeneratorTypeGoal>(), std::move(instanceId), std::move(goalData),
           std::move(goalSavedData), std::move(eventManager), std::move(entityCache)) {}

// Adds generators whether or not they are bought or automated, since one that cannot be collected
// from yet may be later. Unlike the other kinds it sets no progress itself, because past
// collections cannot be read back from the generators' state.
void CollectFromGeneratorTypeGoal::Activate() {
    Goal::Activate();
    MakeTargets();
    if (std::shared_ptr<IEntityCache> cache = _entityCache.lock())
        for (const std::shared_ptr<IGeneratorEntity>& generator : cache->GetEntities<IGeneratorEntity>())
            if (_goalData && IsGeneratorOfType(generator, _goalData->generatorId()))
                AddTarget(generator);
    // Only a complete lack of generators is reported. The amount is in cycles and one generator
    // can supply many, so an amount of 10 with a single generator is fine. The literal "0" is
    // exact, as this branch runs only when there are no targets.
    if (!HasTargets())
        LogInvalid(NotEnoughGeneratorsMessage("0", _goalData ? _goalData->amount() : 0));
}

void CollectFromGeneratorTypeGoal::SubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Subscribe<CollectFromGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &CollectFromGeneratorTypeGoal::OnCollectFromGenerator), EventInstance(target));
}

void CollectFromGeneratorTypeGoal::UnsubscribeEventListener(const std::shared_ptr<IEntityController>& target) {
    _eventManager->Unsubscribe<CollectFromGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &CollectFromGeneratorTypeGoal::OnCollectFromGenerator), EventInstance(target));
}

// Does not unsubscribe, so the same generator keeps counting. An event with a count of 4 adds 4 in
// one step.
void CollectFromGeneratorTypeGoal::OnCollectFromGenerator(CollectFromGeneratorPlayerEvent& playerEvent) {
    ProgressGoal(static_cast<double>(playerEvent.count()));
}

// One line for each concrete record's asset class. GeneratorTypeGoalData has none: it is a shared
// base with protected constructors, not a goal kind.
TICWORK_STATIC_DATA_ASSET(BuyGeneratorTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(AutomateGeneratorTypeGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(AutomateGeneratorsGoalDataAsset);
TICWORK_STATIC_DATA_ASSET(CollectFromGeneratorTypeGoalDataAsset);

} // namespace Ticwork
