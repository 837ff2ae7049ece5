/*
 * Watches the running game for the moments that may start a plot point and reports each through
 * FireConditionMet. A ConditionData object creates its condition from the configured ids or
 * numbers; Start hands the event manager and stage to the base and then registers handlers, and
 * Cleanup takes them off again. Handlers filter by id, count or stage and either report at once
 * or, where the gameplay view must be up first, set a flag that Tick turns into the report.
 * Sources are the stage's event manager, the static Messenger, and for the stage index plain
 * polling in Tick. Conditions that need a service resolve it at the top of Start and stay silent
 * if it is absent.
 */
#include "cutscenes/ActivationConditions.h"

#include "cutscenes/ICindervaleContent.h"
#include "cutscenes/NISService.h"
#include "economy/IProducerEntities.h"
#include "economy/ICurrency.h"
#include "economy/CurrencyEvents.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/GameplayConfig.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/events/IEventSettings.h"
#include "idle/StageEvents.h"
#include "kernel/DragonUserData.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Messenger.h"
#include "kernel/UserService.h"
#include "kernel/Utilities.h"
#include "progression/IGoal.h"
#include "progression/goals/GoalEvents.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

#include <algorithm>
#include <cctype>

namespace Ticwork::PlotPoint {

namespace {

// Builds a new delegate on each call, and no subscription token is kept. Unsubscribe can therefore
// find a handler only through an equal delegate, so both calls must name the same object and the
// same method. The event type subscribed to is deduced from the method's parameter, so changing
// that parameter changes what the condition listens for.
template <class Self, class Event>
EventHandler<Event> Handler(Self* self, void (Self::*method)(Event&)) {
    return Engine::MakeDelegate(self, method);
}

// A null entity gives an empty id, which Matches turns into "no match", so handlers can pass on
// whatever the event holds without a null check of their own.
std::string IdOf(const std::shared_ptr<IEntityController>& entity) { return entity ? entity->staticDataId() : std::string(); }

// An empty wanted id matches nothing, not everything: wanted "" against actual "" is false.
// Without the first test, a condition with no id set would report on an event that carries no
// entity.
bool Matches(const std::string& wanted, const std::string& actual) { return !wanted.empty() && wanted == actual; }

// The gameplay view is up: its object is active in the scene.
bool GameplayViewShowing(const Brasswick::UI::UIService* ui) {
    // Without a UI service the view counts as not showing, so a pending report keeps waiting in
    // Tick.
    if (ui == nullptr) return false;
    const Brasswick::UI::ViewBase* view = ui->GetView(GoalReadyToClaimActivationCondition::GameplayViewName);
    // activeInHierarchy also takes the parents into account: an active view object under an
    // inactive parent does not count as showing.
    return view != nullptr && view->gameObject()->activeInHierarchy();
}

} // namespace

// ---- Ascension

void AscensionActivationCondition::Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) {
    // Both arguments are moved into the base call, so the code after it must use the members
    // _eventManager and _stage, not the parameters. The same holds for the other Start methods
    // that move them.
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &AscensionActivationCondition::OnAscensionStart));
}

void AscensionActivationCondition::Cleanup() {
    // The removal below still needs _eventManager after the base cleanup. If the base cleanup were
    // to clear it, the null check would skip the removal without a sign and the handler would stay
    // registered.
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &AscensionActivationCondition::OnAscensionStart));
}

// Any ascension start counts; the event's content is not looked at.
void AscensionActivationCondition::OnAscensionStart(AscensionStartEvent&) { FireConditionMet(); }

std::shared_ptr<IPlotPointActivationCondition> AscensionActivationConditionData::CreateCondition() const {
    return std::make_shared<AscensionActivationCondition>();
}

// ---- AscensionAvailable

void AscensionAvailableActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                  std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // Keeps its own reference to the stage used as the subscription key. Cleanup must unsubscribe
    // with the same instance that Start subscribed with, whatever happens to _stage in between.
    _subscribedStage = _stage;
    // Unlike the Ascension condition, this subscription is tied to one stage through
    // EventInstance. The handler has no stage check of its own and relies on that key.
    if (_eventManager)
        _eventManager->Subscribe(Handler(this, &AscensionAvailableActivationCondition::OnAvailable),
                                 EventInstance(_subscribedStage));
}

void AscensionAvailableActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager)
        _eventManager->Unsubscribe(Handler(this, &AscensionAvailableActivationCondition::OnAvailable),
                                   EventInstance(_subscribedStage));
}

void AscensionAvailableActivationCondition::OnAvailable(AscensionAvailableEvent&) { FireConditionMet(); }

std::shared_ptr<IPlotPointActivationCondition> AscensionAvailableActivationConditionData::CreateCondition() const {
    return std::make_shared<AscensionAvailableActivationCondition>();
}

// ---- StageInitialized

void StageInitializedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // The stage is remembered for the same reason as in AscensionAvailable: it is half of the key
    // under which Cleanup has to find the handler.
    _subscribedStage = _stage;
    if (_eventManager)
        _eventManager->Subscribe(Handler(this, &StageInitializedActivationCondition::OnNewStage),
                                 EventInstance(_subscribedStage));
}

void StageInitializedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager)
        _eventManager->Unsubscribe(Handler(this, &StageInitializedActivationCondition::OnNewStage),
                                   EventInstance(_subscribedStage));
}

// No filtering here; which stage counts was settled by the instance given at subscription.
void StageInitializedActivationCondition::OnNewStage(NewStagePlayerEvent&) { FireConditionMet(); }

std::shared_ptr<IPlotPointActivationCondition> StageInitializedActivationConditionData::CreateCondition() const {
    return std::make_shared<StageInitializedActivationCondition>();
}

// ---- BuyGenerator

void BuyGeneratorActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                            std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &BuyGeneratorActivationCondition::OnBuy));
}

void BuyGeneratorActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &BuyGeneratorActivationCondition::OnBuy));
}

void BuyGeneratorActivationCondition::OnBuy(BuyGeneratorPlayerEvent& event) {
    // With _generatorId "farm", a purchase of "farm" reports, one of "mill" does not, and an event
    // without a generator gives the id "" and is ignored.
    if (Matches(_generatorId, IdOf(event.generatorEntity()))) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> BuyGeneratorActivationConditionData::CreateCondition() const {
    return std::make_shared<BuyGeneratorActivationCondition>(_generatorId);
}

// ---- AutomateGenerator

void AutomateGeneratorActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                 std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &AutomateGeneratorActivationCondition::OnAutomate));
}

void AutomateGeneratorActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &AutomateGeneratorActivationCondition::OnAutomate));
}

void AutomateGeneratorActivationCondition::OnAutomate(AutomateGeneratorPlayerEvent& event) {
    // Reacts to the act of automating. The moment when automating becomes possible is the matter
    // of GeneratorAvailabilityActivationCondition.
    if (Matches(_generatorId, IdOf(event.generatorEntity()))) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> AutomateGeneratorActivationConditionData::CreateCondition() const {
    return std::make_shared<AutomateGeneratorActivationCondition>(_generatorId);
}

// ---- GeneratorAvailable, AutomationAvailable

void GeneratorAvailabilityActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                     std::shared_ptr<IStage> stage) {
    // Serves both buying and automating, with _automation choosing between them. The handlers have
    // two roles: OnInitialized finds the generator entity, and the others are only prompts to ask
    // that entity again. Until the entity is found they return at once.
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // Drops what an earlier start found, so that the prompts cannot question a generator of a
    // previous stage before the new one has been initialised.
    _generator.reset();
    _requiredCurrencyIds.clear();
    if (!_eventManager) return;
    _eventManager->Subscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnInitialized));
    // Records that OnInitialized is registered. That handler removes itself after its first match,
    // so Unsubscribe needs the flag to know whether there is still something to remove.
    _waitingForInitialization = true;
    _eventManager->Subscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnCurrencyChanged));
    _eventManager->Subscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnUpgrade));
    // Only automation depends on this prompt. Unsubscribe tests the same _automation flag, so the
    // flag must not change between Start and Cleanup.
    if (_automation) _eventManager->Subscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnStateChanged));
}

void GeneratorAvailabilityActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    Unsubscribe();
    // With the entity gone, Available is false and the prompt handlers return at their first
    // check.
    _generator.reset();
}

void GeneratorAvailabilityActivationCondition::Unsubscribe() {
    if (!_eventManager) return;
    if (_waitingForInitialization)
        _eventManager->Unsubscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnInitialized));
    // Lowered after the test above, so a repeated call does not try to remove OnInitialized again.
    _waitingForInitialization = false;
    _eventManager->Unsubscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnCurrencyChanged));
    _eventManager->Unsubscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnUpgrade));
    if (_automation)
        _eventManager->Unsubscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnStateChanged));
}

// False until the generator has been found. The entity itself decides whether cost and
// requirements are met; this class only picks which of the two questions to ask.
bool GeneratorAvailabilityActivationCondition::Available() const {
    return _generator && (_automation ? _generator->CanAutomate() : _generator->CanBuy());
}

// Asks afresh on each prompt. No balance or level is stored here, so there is nothing that could
// go out of date between prompts.
void GeneratorAvailabilityActivationCondition::ReportIfAvailable() {
    if (Available()) FireConditionMet();
}

void GeneratorAvailabilityActivationCondition::OnInitialized(GeneratorInitializedEvent& event) {
    std::shared_ptr<IGeneratorEntity> generator = event.generatorEntity();
    // This event arrives for other generators too; those leave the subscription in place and the
    // wait goes on.
    if (!generator || !Matches(_generatorId, IdOf(generator))) return;
    // One match is enough. The handler takes itself off and lowers the flag together with it, so
    // that a later initialisation does not replace the entity and Unsubscribe does not remove the
    // handler twice.
    _eventManager->Unsubscribe(Handler(this, &GeneratorAvailabilityActivationCondition::OnInitialized));
    _waitingForInitialization = false;
    _generator = std::move(generator);
    // The generator may already be affordable when it is initialised. Without this check the
    // condition would stay silent until the next currency change, upgrade or state change happened
    // to prompt it.
    if (Available()) {
        // The owner can let go of the condition during the report, so the method returns straight
        // after it and touches no member again.
        FireConditionMet();
        return;
    }
    _requiredCurrencyIds.clear();
    // Without balance data the id list stays empty and upgrades prompt nothing; the other prompts
    // remain registered.
    if (std::shared_ptr<IGeneratorBalanceData> balance = _generator->generatorBalanceData()) {
        const UpgradeableCurrencyRequirements& requirements = _automation
                                                                  ? balance->upgradeableCurrencyAutomationRequirements()
                                                                  : balance->upgradeableCurrencyBuyRequirements();
        // Only the ids are collected, as a filter for OnUpgrade. Whether the upgrade reached the
        // level asked for is left to CanBuy or CanAutomate.
        for (const UpgradeableCurrencyRequirement& requirement : requirements)
            _requiredCurrencyIds.push_back(requirement.upgradeableCurrencyId());
    }
}

void GeneratorAvailabilityActivationCondition::OnCurrencyChanged(CurrencyChangedEvent& event) {
    if (!_generator) return;
    std::shared_ptr<IGeneratorBalanceData> balance = _generator->generatorBalanceData();
    if (!balance) return;
    // Only the currency that pays for the wanted step is a prompt. If a generator is bought with
    // "coins" and automated with "gems", the buying variant ignores a change of gems and the
    // automation variant ignores a change of coins.
    const std::string& paying = _automation ? balance->automateCurrencyId() : balance->buyCurrencyId();
    if (Matches(paying, IdOf(event.currency()))) ReportIfAvailable();
}

// A card upgrade can meet the last open requirement while the paying currency stays the same, so
// OnCurrencyChanged alone would miss that moment.
void GeneratorAvailabilityActivationCondition::OnUpgrade(UpgradeCurrencyPlayerEvent& event) {
    if (!_generator) return;
    const std::string upgraded = IdOf(event.upgradeableCurrency());
    // With required ids "cardA" and "cardB", an upgrade of either one leads to a new check; an
    // upgrade of "cardC" does not. An empty list matches nothing.
    if (std::any_of(_requiredCurrencyIds.begin(), _requiredCurrencyIds.end(),
                    [&](const std::string& id) { return Matches(id, upgraded); }))
        ReportIfAvailable();
}

// Registered for automation only. A state change of the watched generator can make automating
// possible without any currency or card being involved; other generators are filtered out by id.
void GeneratorAvailabilityActivationCondition::OnStateChanged(GeneratorStateChangedEvent& event) {
    if (!_generator || !Matches(_generatorId, IdOf(event.generatorEntity()))) return;
    ReportIfAvailable();
}

std::shared_ptr<IPlotPointActivationCondition> GeneratorAvailableActivationConditionData::CreateCondition() const {
    return std::make_shared<GeneratorAvailableActivationCondition>(_generatorId);
}

std::shared_ptr<IPlotPointActivationCondition> AutomationAvailableActivationConditionData::CreateCondition() const {
    return std::make_shared<AutomationAvailableActivationCondition>(_generatorId);
}

// ---- CurrencyObtained

void CurrencyObtainedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &CurrencyObtainedActivationCondition::OnObtained));
}

void CurrencyObtainedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &CurrencyObtainedActivationCondition::OnObtained));
}

void CurrencyObtainedActivationCondition::OnObtained(CurrencyObtainedEvent& event) {
    // The first event for the wanted currency is enough; the amount is not considered.
    if (Matches(_currencyId, IdOf(event.currency()))) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> CurrencyObtainedActivationConditionData::CreateCondition() const {
    return std::make_shared<CurrencyObtainedActivationCondition>(_currencyId);
}

// ---- GoalClaimed

void GoalClaimedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                           std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &GoalClaimedActivationCondition::OnClaim));
}

void GoalClaimedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &GoalClaimedActivationCondition::OnClaim));
}

void GoalClaimedActivationCondition::OnClaim(ClaimGoalPlayerEvent& event) {
    // Reports at the claim itself, while its rewards may still be on display.
    // GoalClaimedRewardConsumed is the kind that waits for them.
    if (Matches(_goalId, IdOf(event.goal()))) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> GoalClaimedActivationConditionData::CreateCondition() const {
    return std::make_shared<GoalClaimedActivationCondition>(_goalId);
}

// ---- NumGoalsClaimed

void NumGoalsClaimedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                               std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &NumGoalsClaimedActivationCondition::OnClaim));
}

void NumGoalsClaimedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &NumGoalsClaimedActivationCondition::OnClaim));
}

// Which goal was claimed does not matter; the event is only the moment to read the count from the
// stage's saved data.
void NumGoalsClaimedActivationCondition::OnClaim(ClaimGoalPlayerEvent&) {
    if (!_stage) return;
    const std::shared_ptr<IStageSavedData> saved = _stage->stageSavedData();
    // The comparison is exact, not a minimum. With _count 3, a claim that finds 3 completed goals
    // reports, while one that finds 2 or 4 does not. Without a stage or saved data there is no
    // count and nothing is reported.
    if (saved && saved->GetNumberOfCompletedGoals() == _count) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> NumGoalsClaimedActivationConditionData::CreateCondition() const {
    return std::make_shared<NumGoalsClaimedActivationCondition>(_count);
}

// ---- GoalReadyToClaim

void GoalReadyToClaimActivationCondition::DeclareInjectedFields(
    Engine::InjectedFields<GoalReadyToClaimActivationCondition>& fields) {
    // Optional, so the condition can start without a UI service. GameplayViewShowing then returns
    // false and Tick does not report.
    fields.Inject("_uiService", &GoalReadyToClaimActivationCondition::_uiService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void GoalReadyToClaimActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                std::shared_ptr<IStage> stage) {
    // CreateCondition makes the object with make_shared, not through the container, so its
    // injected fields are empty until this call. It comes first so that they are filled before any
    // handler or Tick can run.
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &GoalReadyToClaimActivationCondition::OnProgress));
}

void GoalReadyToClaimActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &GoalReadyToClaimActivationCondition::OnProgress));
}

void GoalReadyToClaimActivationCondition::OnProgress(ProgressGoalPlayerEvent& event) {
    const std::shared_ptr<IGoal>& goal = event.goal();
    // Only remembers that the goal became claimable, because progress can be made while another
    // view covers the game. The claim state is read here and not again in Tick.
    if (goal && Matches(_goalId, goal->staticDataId()) && goal->canClaim()) _pending = true;
}

void GoalReadyToClaimActivationCondition::Tick() {
    if (!_pending || !GameplayViewShowing(_uiService.Get())) return;
    // Cleared before the report, so one pending goal gives one report, and no member is touched
    // after the owner may have let go of the condition.
    _pending = false;
    FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> GoalReadyToClaimActivationConditionData::CreateCondition() const {
    return std::make_shared<GoalReadyToClaimActivationCondition>(_goalId);
}

// ---- StageIndexMinimum

void StageIndexMinimumActivationCondition::DeclareInjectedFields(
    Engine::InjectedFields<StageIndexMinimumActivationCondition>& fields) {
    // Without this service no content is found in Start, _content stays null and Tick has nothing
    // to compare.
    fields.Inject("_nisService", &StageIndexMinimumActivationCondition::_nisService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void StageIndexMinimumActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                 std::shared_ptr<IStage> stage) {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // Cleared first, so a restart that finds no suitable content does not go on polling the
    // content of the previous start.
    _content.reset();
    if (const ::Cindervale::NISService* nis = _nisService.Get()) {
        std::shared_ptr<IContent> content = ResolveOrNull<IContent>(nis->FrameworkContainer());
        // The cast serves as a test: content that does not offer ICindervaleContent has no
        // absolute stage index to poll and is left out.
        if (std::dynamic_pointer_cast<Cindervale::ICindervaleContent>(content)) _content = std::move(content);
    }
}

void StageIndexMinimumActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    // Stops the polling: with _content null, the cast in Tick gives null and the condition stays
    // silent.
    _content.reset();
}

// Polls instead of waiting for an event, so a minimum that was already reached before the start is
// noticed at the first tick.
void StageIndexMinimumActivationCondition::Tick() {
    auto content = std::dynamic_pointer_cast<Cindervale::ICindervaleContent>(_content);
    // The order of the tests matters: the index is read only once a current stage is known to
    // exist. It is a minimum: with _stageIndex 5, index 4 stays silent while 5 and 7 both report.
    if (content && content->hasCurrentStage() && content->absoluteStageIndex() >= _stageIndex) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> StageIndexMinimumActivationConditionData::CreateCondition() const {
    return std::make_shared<StageIndexMinimumActivationCondition>(_stageIndex);
}

// ---- MessageBroadcast

void MessageBroadcastActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                std::shared_ptr<IStage> stage) {
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // A second Start without a Cleanup between them must not add the listener again, or one
    // message would be handled twice. Messenger conditions do not depend on _eventManager, so a
    // null manager does not stop them from listening.
    if (_listening) return;
    Brasswick::Core::Messenger::AddListener(Brasswick::Core::MessageConstants::Name(_message),
                                            Engine::MakeDelegate(this, &MessageBroadcastActivationCondition::OnMessage));
    _listening = true;
}

void MessageBroadcastActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (!_listening) return;
    // Lowered together with the removal, so a repeated Cleanup ends at the check above and a later
    // Start can listen again.
    _listening = false;
    Brasswick::Core::Messenger::RemoveListener(
        Brasswick::Core::MessageConstants::Name(_message),
        Engine::MakeDelegate(this, &MessageBroadcastActivationCondition::OnMessage));
}

// The arrival of the message is the whole condition; it brings no data to filter on.
void MessageBroadcastActivationCondition::OnMessage() { FireConditionMet(); }

std::shared_ptr<IPlotPointActivationCondition> MessageBroadcastActivationConditionData::CreateCondition() const {
    return std::make_shared<MessageBroadcastActivationCondition>(MessageConstant);
}

// ---- Shared by the kinds below

namespace {

// Filled during static initialisation, so Name has to work before main runs and must not rely on
// globals of other source files, whose set-up order is not fixed.
const std::string kStageLoadedMessage = Brasswick::Core::MessageConstants::Name(
    Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded);
const std::string kRewardsConsumedMessage =
    Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::RewardsConsumed);

// Shared by the conditions below. Optional means that a service may be absent, so the code that
// uses these fields has to check them for null.
const Engine::InjectOptions kOptionalPrivate{.isPrivate = true, .optional = true};

// The content of the framework the cut-scene service was handed; none without either.
std::shared_ptr<IContent> FrameworkContent(const Engine::Ref<::Cindervale::NISService>& nis) {
    // Looked up at each call, so a handler sees the content that is current when its message or
    // event arrives. StageIndexMinimum, in contrast, keeps what it found at Start.
    return nis ? ResolveOrNull<IContent>(nis->FrameworkContainer()) : nullptr;
}

// An empty text counts as blank too, since all_of is true for an empty range. The event conditions
// read blank as "any event", the reverse of Matches, where an empty id matches nothing. The
// unsigned char parameter keeps bytes above 127 from reaching isspace as negative values, which
// would be undefined.
bool IsBlankText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The gameplay view is the active view and no overlay is open.
bool GameplayActiveWithoutOverlay(const Brasswick::UI::UIService* ui) {
    // Stricter than GameplayViewShowing, which is satisfied when the view's object is active even
    // if an overlay lies above it. The name is wrapped in an optional so that having no active
    // view compares as unequal.
    return ui != nullptr &&
           ui->GetActiveViewName() == std::optional<std::string>(GoalReadyToClaimActivationCondition::GameplayViewName) &&
           !ui->AnyActiveOverlays();
}

} // namespace

// ---- StageLoaded

void StageLoadedActivationCondition::DeclareInjectedFields(Engine::InjectedFields<StageLoadedActivationCondition>& fields) {
    fields.Inject("_nisService", &StageLoadedActivationCondition::_nisService, kOptionalPrivate);
}

void StageLoadedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) {
    // Fills _nisService before the listener is added, since OnLoaded reads it to find the current
    // stage.
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    // Keeps a restart from adding a second listener; Cleanup lowers the flag again.
    if (_listening) return;
    Brasswick::Core::Messenger::AddListener(kStageLoadedMessage,
                                            Engine::MakeDelegate(this, &StageLoadedActivationCondition::OnLoaded));
    _listening = true;
}

void StageLoadedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (!_listening) return;
    _listening = false;
    Brasswick::Core::Messenger::RemoveListener(kStageLoadedMessage,
                                               Engine::MakeDelegate(this, &StageLoadedActivationCondition::OnLoaded));
}

void StageLoadedActivationCondition::OnLoaded() {
    // Without a stage id any loaded stage counts, and the report does not depend on the service or
    // the content being there.
    if (_stageId.empty()) {
        FireConditionMet();
        return;
    }
    std::shared_ptr<IContent> content = FrameworkContent(_nisService);
    // The message does not say which stage was loaded, so the id is taken from the content's
    // current stage. Without content a configured id cannot be confirmed and nothing is reported.
    if (content && content->currentStageId() == _stageId) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> StageLoadedActivationConditionData::CreateCondition() const {
    return std::make_shared<StageLoadedActivationCondition>(_stageId);
}

// ---- EventStarted

void EventStartedActivationCondition::DeclareInjectedFields(
    Engine::InjectedFields<EventStartedActivationCondition>& fields) {
    fields.Inject("_nisService", &EventStartedActivationCondition::_nisService, kOptionalPrivate);
}

void EventStartedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &EventStartedActivationCondition::OnStarted));
}

void EventStartedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &EventStartedActivationCondition::OnStarted));
}

void EventStartedActivationCondition::OnStarted(EventStartedEvent& event) {
    // A blank id lets any event through; otherwise the id must be exactly equal, so " fair" does
    // not match "fair".
    if (!IsBlankText(_eventSettingsId) && _eventSettingsId != event.eventContentId()) return;
    auto content = std::dynamic_pointer_cast<Cindervale::ICindervaleContent>(FrameworkContent(_nisService));
    // Reports only while the main game is running: when the current content is itself an event,
    // the start of an event is ignored.
    if (!content || content->isEventContent()) return;
    // The tuning comes from the configuration service; without it the tuning's own default holds.
    std::shared_ptr<Brasswick::Core::ConfigService> configs =
        Brasswick::Core::DiContainer::Instance() != nullptr ? Brasswick::Core::DiContainer::Resolve<Brasswick::Core::ConfigService>(false)
                                                            : nullptr;
    const auto& config = configs ? configs->GameplayConfig : nullptr;
    // The default is used in three cases: no container, no configuration service, or a service
    // whose GameplayConfig is null. A temporary GameplayConfig supplies it, so the number is kept
    // in one place only.
    const int32_t minimumDay = config ? config->MinDayIndexForEvents : Brasswick::Core::GameplayConfig{}.MinDayIndexForEvents;
    // The minimum is inclusive: with a minimum of 3, stage index 2 stays silent and 3 reports. The
    // test is made only when the event arrives; reaching the day later does not bring an earlier
    // start back.
    if (content->absoluteStageIndex() >= minimumDay) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> EventStartedActivationConditionData::CreateCondition() const {
    return std::make_shared<EventStartedActivationCondition>(_eventSettingsId);
}

// ---- EventLoaded

void EventLoadedActivationCondition::DeclareInjectedFields(Engine::InjectedFields<EventLoadedActivationCondition>& fields) {
    fields.Inject("_nisService", &EventLoadedActivationCondition::_nisService, kOptionalPrivate);
    fields.Inject("_userService", &EventLoadedActivationCondition::_userService, kOptionalPrivate);
}

void EventLoadedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) {
    // Both services are needed in OnLoaded: one to find out which event is loaded, the other to
    // remember that it has been shown.
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_listening) return;
    Brasswick::Core::Messenger::AddListener(kStageLoadedMessage,
                                            Engine::MakeDelegate(this, &EventLoadedActivationCondition::OnLoaded));
    _listening = true;
}

void EventLoadedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (!_listening) return;
    _listening = false;
    Brasswick::Core::Messenger::RemoveListener(kStageLoadedMessage,
                                               Engine::MakeDelegate(this, &EventLoadedActivationCondition::OnLoaded));
}

// Listens to the same message as StageLoaded and tells event loads apart by the content's event
// settings id. The order is to filter, then report, then record the event in the user's data.
void EventLoadedActivationCondition::OnLoaded() {
    auto content = std::dynamic_pointer_cast<Cindervale::ICindervaleContent>(FrameworkContent(_nisService));
    const std::string id = content ? content->eventSettingsId() : std::string();
    // Without content or without an event settings id, this load does not belong to an event.
    if (id.empty()) return;
    // Null when the service is absent or its user data is of another type. The event then counts
    // as not yet shown, so even a first-time condition reports, and nothing is recorded.
    auto user = _userService ? std::dynamic_pointer_cast<::Cindervale::DragonUserData>(_userService->UserData) : nullptr;
    const bool shown = user && std::find(user->EventLoadFtueShown.begin(), user->EventLoadFtueShown.end(), id) !=
                                   user->EventLoadFtueShown.end();
    // With _firstTimeOnly, an event whose id is already in the user's list stays silent; without
    // it each matching load reports.
    if (_firstTimeOnly && shown) return;
    if (!IsBlankText(_eventId) && _eventId != id) return;
    // Kept alive while the owner lets go of it inside the report.
    std::shared_ptr<BasePlotPointActivationCondition> keep = weak_from_this().lock();
    FireConditionMet();
    // Recorded also when _firstTimeOnly is off, so a first-time condition for the same event stays
    // silent on later loads. The test on shown keeps the id from being added again and avoids a
    // save on each load. _userService is a member and is read after the report, which is why the
    // reference above must still be held here.
    if (user && !shown) {
        user->EventLoadFtueShown.push_back(id);
        if (_userService) _userService->SaveUser();
    }
}

std::shared_ptr<IPlotPointActivationCondition> EventLoadedActivationConditionData::CreateCondition() const {
    return std::make_shared<EventLoadedActivationCondition>(_eventId, _firstTimeOnly);
}

// ---- MilestoneCompleted

void MilestoneCompletedActivationCondition::DeclareInjectedFields(
    Engine::InjectedFields<MilestoneCompletedActivationCondition>& fields) {
    fields.Inject("_uiService", &MilestoneCompletedActivationCondition::_uiService, kOptionalPrivate);
}

void MilestoneCompletedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                  std::shared_ptr<IStage> stage) {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    // The manager is copied here, not moved, because it is needed again below for _subscribedTo.
    BasePlotPointActivationCondition::Start(eventManager, std::move(stage));
    // A second start does not subscribe twice.
    if (_subscribedTo) _subscribedTo->Unsubscribe(Handler(this, &MilestoneCompletedActivationCondition::OnCompleted));
    // A reference of its own to the manager that holds the handler, so that a restart with a
    // different manager can still take the handler off the old one.
    _subscribedTo = std::move(eventManager);
    if (_subscribedTo) _subscribedTo->Subscribe(Handler(this, &MilestoneCompletedActivationCondition::OnCompleted));
}

void MilestoneCompletedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_subscribedTo) _subscribedTo->Unsubscribe(Handler(this, &MilestoneCompletedActivationCondition::OnCompleted));
    // Released after the removal, so a repeated Cleanup finds null and does nothing.
    _subscribedTo.reset();
}

void MilestoneCompletedActivationCondition::OnCompleted(MilestoneCompletedPlayerEvent& event) {
    // Exact match: with _milestoneIndex 2, completing milestone 3 does not count, even though it
    // lies further on.
    if (event.milestoneIndex() != _milestoneIndex) return;
    // An empty _eventId accepts the milestone of any event. With an id set, an event without
    // settings is rejected, because its origin cannot be confirmed.
    if (!_eventId.empty() && (!event.eventSettings() || event.eventSettings()->staticDataId() != _eventId)) return;
    // Only remembered here; Tick reports once the player is back in the plain gameplay view.
    _completed = true;
}

void MilestoneCompletedActivationCondition::Tick() {
    // Waits as many ticks as it takes for overlays to close, so the plot point does not start on
    // top of one. Without a UI service the check stays false.
    if (_completed && GameplayActiveWithoutOverlay(_uiService.Get())) FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> MilestoneCompletedActivationConditionData::CreateCondition() const {
    return std::make_shared<MilestoneCompletedActivationCondition>(_eventId, _milestoneIndex);
}

// ---- GoalClaimedRewardConsumed

void GoalClaimedRewardConsumedActivationCondition::DeclareInjectedFields(
    Engine::InjectedFields<GoalClaimedRewardConsumedActivationCondition>& fields) {
    fields.Inject("_uiService", &GoalClaimedRewardConsumedActivationCondition::_uiService, kOptionalPrivate);
    fields.Inject("_nisService", &GoalClaimedRewardConsumedActivationCondition::_nisService, kOptionalPrivate);
}

// The report takes three steps: OnClaim recognises the claim and starts listening for the rewards
// message, OnRewardsConsumed sets _pending, and Tick reports once the gameplay view shows. The
// listener for rewards is not added here, since rewards consumed before a matching claim must not
// count.
void GoalClaimedRewardConsumedActivationCondition::Start(std::shared_ptr<IEventManager> eventManager,
                                                         std::shared_ptr<IStage> stage) {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    BasePlotPointActivationCondition::Start(std::move(eventManager), std::move(stage));
    if (_eventManager) _eventManager->Subscribe(Handler(this, &GoalClaimedRewardConsumedActivationCondition::OnClaim));
}

// Can be called at any time, because the flag makes it do nothing unless a listener is registered.
// Cleanup, a new matching claim and the arrival of the message all end the wait through it.
void GoalClaimedRewardConsumedActivationCondition::StopWaitingForRewards() {
    if (!_waitingForRewards) return;
    _waitingForRewards = false;
    Brasswick::Core::Messenger::RemoveListener(
        kRewardsConsumedMessage,
        Engine::MakeDelegate(this, &GoalClaimedRewardConsumedActivationCondition::OnRewardsConsumed));
}

void GoalClaimedRewardConsumedActivationCondition::Cleanup() {
    BasePlotPointActivationCondition::Cleanup();
    if (_eventManager) _eventManager->Unsubscribe(Handler(this, &GoalClaimedRewardConsumedActivationCondition::OnClaim));
    // A claim may have been recognised whose rewards are still open; its Messenger listener does
    // not go away with the event manager subscription above.
    StopWaitingForRewards();
}

void GoalClaimedRewardConsumedActivationCondition::OnClaim(ClaimGoalPlayerEvent& event) {
    // A claim delivered after Cleanup would add a Messenger listener that no later step removes.
    if (cleanedUp()) return;
    // Stands for "count unknown". It cannot equal a _completionCount above 0, so missing saved
    // data does not satisfy the count route.
    int32_t completed = -1;
    std::shared_ptr<IContent> content = FrameworkContent(_nisService);
    std::shared_ptr<IStage> current = content ? content->currentStage() : nullptr;
    // The framework's current stage comes first; the stage given to Start is the fallback when the
    // service, the content or its current stage is absent.
    if (!current) current = _stage;
    if (current && current->stageSavedData()) completed = current->stageSavedData()->GetNumberOfCompletedGoals();
    const bool byGoal = Matches(_goalId, IdOf(event.goal()));
    // A _completionCount of 0 switches this route off, so 0 completed goals do not match it. With
    // 5, only a claim that finds exactly 5 completed goals counts.
    const bool byCount = _completionCount > 0 && completed == _completionCount;
    // Either route is enough: the named goal, or the number of goals completed.
    if (!byGoal && !byCount) return;
    // Takes off a listener left from an earlier matching claim whose rewards are still open, so
    // that two such claims leave one listener and not two.
    StopWaitingForRewards();
    Brasswick::Core::Messenger::AddListener(
        kRewardsConsumedMessage,
        Engine::MakeDelegate(this, &GoalClaimedRewardConsumedActivationCondition::OnRewardsConsumed));
    _waitingForRewards = true;
}

// The message does not say whose rewards were consumed, so the first one after a matching claim
// counts. The listener then goes, and a further report needs a new matching claim.
void GoalClaimedRewardConsumedActivationCondition::OnRewardsConsumed() {
    _pending = true;
    StopWaitingForRewards();
}

void GoalClaimedRewardConsumedActivationCondition::Tick() {
    // The rewards may be consumed while another view is in front; the pending state is kept until
    // the gameplay view shows.
    if (!_pending || !GameplayViewShowing(_uiService.Get())) return;
    // Lowered before the report for the same reason as in GoalReadyToClaim: one report for each
    // wait, and no access to members after it.
    _pending = false;
    FireConditionMet();
}

std::shared_ptr<IPlotPointActivationCondition> GoalClaimedRewardConsumedActivationConditionData::CreateCondition() const {
    return std::make_shared<GoalClaimedRewardConsumedActivationCondition>(_goalId, _completionCount);
}

// One line for each kind of condition above, in the order of the sections; a new kind belongs in
// this list as well.
ENGINE_DATA_ASSET(AscensionActivationConditionDataAsset);
ENGINE_DATA_ASSET(AscensionAvailableActivationConditionDataAsset);
ENGINE_DATA_ASSET(StageInitializedActivationConditionDataAsset);
ENGINE_DATA_ASSET(BuyGeneratorActivationConditionDataAsset);
ENGINE_DATA_ASSET(AutomateGeneratorActivationConditionDataAsset);
ENGINE_DATA_ASSET(GeneratorAvailableActivationConditionDataAsset);
ENGINE_DATA_ASSET(AutomationAvailableActivationConditionDataAsset);
ENGINE_DATA_ASSET(CurrencyObtainedActivationConditionDataAsset);
ENGINE_DATA_ASSET(GoalClaimedActivationConditionDataAsset);
ENGINE_DATA_ASSET(NumGoalsClaimedActivationConditionDataAsset);
ENGINE_DATA_ASSET(GoalReadyToClaimActivationConditionDataAsset);
ENGINE_DATA_ASSET(StageIndexMinimumActivationConditionDataAsset);
ENGINE_DATA_ASSET(MessageBroadcastActivationConditionDataAsset);
ENGINE_DATA_ASSET(StageLoadedActivationConditionDataAsset);
ENGINE_DATA_ASSET(EventStartedActivationConditionDataAsset);
ENGINE_DATA_ASSET(EventLoadedActivationConditionDataAsset);
ENGINE_DATA_ASSET(MilestoneCompletedActivationConditionDataAsset);
ENGINE_DATA_ASSET(GoalClaimedRewardConsumedActivationConditionDataAsset);

} // namespace Ticwork::PlotPoint
