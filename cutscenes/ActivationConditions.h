/*
 * Declares what a plot point can wait for: purchases, claims, ascensions, stage loads, messages
 * and live events. JSON fills a record, the record's CreateCondition builds the live condition
 * from those fields, and Start then hands that condition the event manager and the stage. From
 * there the handlers react to events, and Cleanup ends the wait. Conditions that also depend on
 * the view or the day are tickable: they check in Tick, some of them after an event has set a
 * flag. State belongs to one condition object, so conditions made from the same record do not
 * share progress.
 */
#pragma once
// The kinds of trigger condition. Each kind has its live condition, its record
// (the kind's fields beside the id) and the asset that holds one record, named
// after the kind: BuyGeneratorActivationCondition, ...Data, ...DataAsset.
// Text ids compare by ordinal equality; an empty id where one is required never
// matches. Conditions that need kernel services inject them when they start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/PlotPointActivationCondition.h"
#include "engine/assets/DataAsset.h"
#include "kernel/MessageConstants.h"

namespace Cindervale {
// A forward declaration is enough here because the header names the service only as the argument
// of Engine::Ref. A source file that calls the service needs its full definition.
class NISService;
}
namespace Brasswick::Core {
// Held below through a shared_ptr, which accepts an incomplete type as a member.
class UserService;
}
namespace Brasswick::UI {
class UIService;
}

namespace Ticwork {
// The event classes from here on appear below only as reference parameters of handlers, and the
// interfaces only inside shared_ptr, so none has to be complete. This spares files that include
// the header a rebuild when an event's fields change.
class IContent;
class AscensionStartEvent;
class AscensionAvailableEvent;
class NewStagePlayerEvent;
class BuyGeneratorPlayerEvent;
class AutomateGeneratorPlayerEvent;
class CurrencyChangedEvent;
class UpgradeCurrencyPlayerEvent;
class GeneratorInitializedEvent;
class GeneratorStateChangedEvent;
class IGeneratorEntity;
class CurrencyObtainedEvent;
class ClaimGoalPlayerEvent;
class ProgressGoalPlayerEvent;
class MilestoneCompletedPlayerEvent;
class EventStartedEvent;
} // namespace Ticwork

namespace Ticwork::PlotPoint {

// Declares a kind's record and asset: the record holds `Fields` and makes a `Kind##ActivationCondition`.
// The asset class registers in the .cpp of its kind. It stays defined for the game's own kinds
// (game/cutscenes/ActivationConditions.h).
#define PLOT_POINT_CONDITION_ASSET(Kind)                                                                       \
    class Kind##ActivationConditionDataAsset : public ActivationConditionDataAssetOf<Kind##ActivationConditionData> { \
    public:                                                                                                    \
        ENGINE_JSON_FIELDS(Kind##ActivationConditionDataAsset, ActivationConditionDataAssetOf<Kind##ActivationConditionData>) \
    };                                                                                                         \
    ENGINE_CLASS(Kind##ActivationConditionDataAsset, BasePlotPointActivationConditionDataAsset)

// ---- Happenings on the event bus that need no field ----

class AscensionActivationCondition : public BasePlotPointActivationCondition {
public:
    // Both pointers arrive by value, so the condition can keep its own share of either one by
    // moving or copying it into a member. The signature is fixed by the base class, and each kind
    // has to accept both arguments even when it needs just one.
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // This class stores no stage of its own, unlike the ascension-available condition below, which
    // keeps the one it was started for.
    void OnAscensionStart(AscensionStartEvent& event);
};
// The first argument is the class and the rest are its bases, as in the class head. Keep the two
// in step: a condition that also derives from ITickable lists it here too, as
// GoalReadyToClaimActivationCondition does.
ENGINE_CLASS(AscensionActivationCondition, BasePlotPointActivationCondition);

class AscensionActivationConditionData : public BasePlotPointActivationConditionData {
public:
    // The arguments are the record, its base, and then the members the record adds. This kind adds
    // none, so the list ends at the base. A member added later must be named here as well to take
    // part in the JSON mapping.
    ENGINE_JSON_FIELDS(AscensionActivationConditionData, BasePlotPointActivationConditionData)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
// Expands to AscensionActivationConditionDataAsset, derived from
// ActivationConditionDataAssetOf<AscensionActivationConditionData>, so the argument must be
// exactly the part of the record's name before "ActivationConditionData" and the record must come
// first. The ENGINE_CLASS line inside names the common asset base and not the template. The macro
// ends without a semicolon, which is why one is written here.
PLOT_POINT_CONDITION_ASSET(Ascension);

// An ascension became available on the stage the condition was started for.
class AscensionAvailableActivationCondition : public BasePlotPointActivationCondition {
public:
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnAvailable(AscensionAvailableEvent& event);
    // Cleanup takes no arguments, so the stage has to be kept in a member if it is to be reached
    // again there. The pointer is null until it is assigned, and while it is set it keeps the
    // stage object alive.
    std::shared_ptr<IStage> _subscribedStage;
};
ENGINE_CLASS(AscensionAvailableActivationCondition, BasePlotPointActivationCondition);

class AscensionAvailableActivationConditionData : public BasePlotPointActivationConditionData {
public:
    ENGINE_JSON_FIELDS(AscensionAvailableActivationConditionData, BasePlotPointActivationConditionData)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(AscensionAvailable);

// The stage the condition was started for began (its new-stage command).
class StageInitializedActivationCondition : public BasePlotPointActivationCondition {
public:
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnNewStage(NewStagePlayerEvent& event);
    // Shares ownership of the stage in the same way as the ascension-available condition: a
    // condition that holds on to this pointer also holds on to the stage.
    std::shared_ptr<IStage> _subscribedStage;
};
ENGINE_CLASS(StageInitializedActivationCondition, BasePlotPointActivationCondition);

class StageInitializedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    ENGINE_JSON_FIELDS(StageInitializedActivationConditionData, BasePlotPointActivationConditionData)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(StageInitialized);

// ---- Producers, currencies and goals ----

class BuyGeneratorActivationCondition : public BasePlotPointActivationCondition {
public:
    // Taking the id by value and moving it costs one copy when the caller passes a named string
    // and none when it passes a temporary. An empty id is accepted here without complaint; it
    // shows up later as a condition that does not match.
    explicit BuyGeneratorActivationCondition(std::string generatorId) : _generatorId(std::move(generatorId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnBuy(BuyGeneratorPlayerEvent& event);
    std::string _generatorId;
};
ENGINE_CLASS(BuyGeneratorActivationCondition, BasePlotPointActivationCondition);

// CreateCondition is const, so the record keeps its id and the condition works on a copy. One
// record can therefore make several conditions, and changing the record afterwards does not affect
// those already made.
class BuyGeneratorActivationConditionData : public BasePlotPointActivationConditionData {
public:
    // The macro on the next line receives this member by its spelling, so a rename has to be made
    // in both places.
    std::string _generatorId;
    ENGINE_JSON_FIELDS(BuyGeneratorActivationConditionData, BasePlotPointActivationConditionData, _generatorId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(BuyGenerator);

class AutomateGeneratorActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit AutomateGeneratorActivationCondition(std::string generatorId) : _generatorId(std::move(generatorId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // Concerns the act of automating. A condition that should report as soon as automating becomes
    // possible is AutomationAvailableActivationCondition.
    void OnAutomate(AutomateGeneratorPlayerEvent& event);
    std::string _generatorId;
};
ENGINE_CLASS(AutomateGeneratorActivationCondition, BasePlotPointActivationCondition);

class AutomateGeneratorActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _generatorId;
    ENGINE_JSON_FIELDS(AutomateGeneratorActivationConditionData, BasePlotPointActivationConditionData, _generatorId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(AutomateGenerator);

// Reports once the generator `_generatorId` can be bought (GeneratorAvailable) or automated
// (AutomationAvailable). Nothing counts before that generator's initialisation event: at that
// event it reports at once when already available, and otherwise on the first change of the
// paying currency, of a required upgradeable currency or (automation only) of the generator's
// state after which it is.
class GeneratorAvailabilityActivationCondition : public BasePlotPointActivationCondition {
public:
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

protected:
    // Protected, so this class is built only through the two kinds derived from it, each of which
    // fixes `automation`. The flag is a constructor argument and not a field of any record, so
    // data selects it by choosing the kind.
    explicit GeneratorAvailabilityActivationCondition(std::string generatorId, bool automation)
        : _generatorId(std::move(generatorId)), _automation(automation) {}

private:
    // Const, so asking has no effect on the condition's members and the question can be repeated
    // after each change.
    bool Available() const;
    // Joins the test and the report in one step, so that the different triggers cannot come to
    // disagree about what available means. When the test fails the condition simply goes on
    // waiting. For example, a generator whose price is 100 is not reported at a balance of 90, but
    // a later currency change that makes it buyable is.
    void ReportIfAvailable();
    // The turning point of the wait: events for other generators must leave the condition
    // untouched, because the later handlers depend on the generator that this event announces.
    void OnInitialized(GeneratorInitializedEvent& event);
    void OnCurrencyChanged(CurrencyChangedEvent& event);
    void OnUpgrade(UpgradeCurrencyPlayerEvent& event);
    // Matters in automation mode only. With `_automation` false, a state change must not lead to a
    // report.
    void OnStateChanged(GeneratorStateChangedEvent& event);
    void Unsubscribe();

    std::string _generatorId;
    bool _automation = false;
    // Null until a generator has been stored, so it must be set before availability is asked for.
    // While set, it shares ownership and keeps the entity alive.
    std::shared_ptr<IGeneratorEntity> _generator;
    // Holds ids and not entities, so an upgrade event can be compared with the list by text. It
    // starts empty, and an empty list means no upgrade can match.
    std::vector<std::string> _requiredCurrencyIds;
    // Separates the wait for the initialisation event from the later wait for changes. It starts
    // false because a condition that has not been started is waiting for nothing.
    bool _waitingForInitialization = false;
};
// The shared base is registered in its own right because the two kinds below name it as their base
// in their own ENGINE_CLASS lines.
ENGINE_CLASS(GeneratorAvailabilityActivationCondition, BasePlotPointActivationCondition);

// Inherits Start, Cleanup and the handlers unchanged; the `false` passed below is its whole
// difference from the automation kind.
class GeneratorAvailableActivationCondition : public GeneratorAvailabilityActivationCondition {
public:
    explicit GeneratorAvailableActivationCondition(std::string generatorId)
        : GeneratorAvailabilityActivationCondition(std::move(generatorId), false) {}
};
ENGINE_CLASS(GeneratorAvailableActivationCondition, GeneratorAvailabilityActivationCondition);

class GeneratorAvailableActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _generatorId;
    ENGINE_JSON_FIELDS(GeneratorAvailableActivationConditionData, BasePlotPointActivationConditionData, _generatorId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(GeneratorAvailable);

// The `true` passed below switches the inherited logic to automation, which also makes changes of
// the generator's state count.
class AutomationAvailableActivationCondition : public GeneratorAvailabilityActivationCondition {
public:
    explicit AutomationAvailableActivationCondition(std::string generatorId)
        : GeneratorAvailabilityActivationCondition(std::move(generatorId), true) {}
};
ENGINE_CLASS(AutomationAvailableActivationCondition, GeneratorAvailabilityActivationCondition);

// Has the same single field as the GeneratorAvailable record, so the kind alone tells the two
// apart: the same id under the other kind waits for something else.
class AutomationAvailableActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _generatorId;
    ENGINE_JSON_FIELDS(AutomationAvailableActivationConditionData, BasePlotPointActivationConditionData, _generatorId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(AutomationAvailable);

class CurrencyObtainedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit CurrencyObtainedActivationCondition(std::string currencyId) : _currencyId(std::move(currencyId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // Reacts to the act of obtaining the currency. The condition stores no amount, so it cannot
    // ask for a minimum balance.
    void OnObtained(CurrencyObtainedEvent& event);
    std::string _currencyId;
};
ENGINE_CLASS(CurrencyObtainedActivationCondition, BasePlotPointActivationCondition);

class CurrencyObtainedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _currencyId;
    ENGINE_JSON_FIELDS(CurrencyObtainedActivationConditionData, BasePlotPointActivationConditionData, _currencyId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(CurrencyObtained);

class GoalClaimedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit GoalClaimedActivationCondition(std::string goalId) : _goalId(std::move(goalId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // Compares one goal's id. To wait for a number of claims whatever the goals are, use
    // NumGoalsClaimedActivationCondition below.
    void OnClaim(ClaimGoalPlayerEvent& event);
    std::string _goalId;
};
ENGINE_CLASS(GoalClaimedActivationCondition, BasePlotPointActivationCondition);

class GoalClaimedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _goalId;
    ENGINE_JSON_FIELDS(GoalClaimedActivationConditionData, BasePlotPointActivationConditionData, _goalId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(GoalClaimed);

// After a claim, the stage's saved count of completed goals is exactly `_count`.
class NumGoalsClaimedActivationCondition : public BasePlotPointActivationCondition {
public:
    // The match is for equality and not for a minimum. With 3, the claim that brings the saved
    // count from 2 to 3 reports. A condition started when the count is already 3 sees 4 after the
    // next claim and does not report, so it has to be started before the wanted claim.
    explicit NumGoalsClaimedActivationCondition(int32_t count) : _count(count) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnClaim(ClaimGoalPlayerEvent& event);
    int32_t _count = 0;
};
ENGINE_CLASS(NumGoalsClaimedActivationCondition, BasePlotPointActivationCondition);

class NumGoalsClaimedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    int32_t _count = 0;
    ENGINE_JSON_FIELDS(NumGoalsClaimedActivationConditionData, BasePlotPointActivationConditionData, _count)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(NumGoalsClaimed);

// Progress on the goal while it can be claimed makes it pending; the tick
// reports once the gameplay view is showing.
class GoalReadyToClaimActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    // The registered name of the gameplay view.
    static constexpr const char* GameplayViewName = "Gameplay";

    explicit GoalReadyToClaimActivationCondition(std::string goalId) : _goalId(std::move(goalId)) {}
    // Static, because it describes the class's injected members and not one object. Injection
    // takes place at start, so `_uiService` must not be used before then.
    static void DeclareInjectedFields(Engine::InjectedFields<GoalReadyToClaimActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    // The event and the report are separated because progress can arrive while another view is
    // showing. The event only marks the condition as pending, and Tick checks the view again each
    // time, so the report is delayed and not lost.
    void Tick() override;
    // Lets outside code see that the goal part is met while the view part is still awaited,
    // without being able to change the flag.
    bool pending() const { return _pending; }

private:
    void OnProgress(ProgressGoalPlayerEvent& event);
    std::string _goalId;
    bool _pending = false;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
};
ENGINE_CLASS(GoalReadyToClaimActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class GoalReadyToClaimActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _goalId;
    ENGINE_JSON_FIELDS(GoalReadyToClaimActivationConditionData, BasePlotPointActivationConditionData, _goalId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(GoalReadyToClaim);

// The game's content is on day `_stageIndex` or later; reports on the first
// tick when that is already so.
class StageIndexMinimumActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    // The index is a lower bound: with 5, days 5, 6 and later satisfy the condition and day 4 does
    // not.
    explicit StageIndexMinimumActivationCondition(int32_t stageIndex) : _stageIndex(stageIndex) {}
    static void DeclareInjectedFields(Engine::InjectedFields<StageIndexMinimumActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    // Checks the current day by polling, so a day that was passed before Start still counts. A
    // condition that listened only for the change of day would miss it.
    void Tick() override;

private:
    int32_t _stageIndex = 0;
    // The leading `::` starts the lookup at the global namespace, so a namespace of the same name
    // nested inside Ticwork could not be picked up by mistake.
    Engine::Ref<::Cindervale::NISService> _nisService;
    // The content remembered at Start, when it was the game's.
    std::shared_ptr<IContent> _content;
};
ENGINE_CLASS(StageIndexMinimumActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class StageIndexMinimumActivationConditionData : public BasePlotPointActivationConditionData {
public:
    int32_t _stageIndex = 0;
    ENGINE_JSON_FIELDS(StageIndexMinimumActivationConditionData, BasePlotPointActivationConditionData, _stageIndex)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(StageIndexMinimum);

// ---- The message bus ----

class MessageBroadcastActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit MessageBroadcastActivationCondition(Brasswick::Core::MessageConstants::eMessageConstant message)
        : _message(message) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // Has no parameter, so it cannot tell which message arrived. The choice has to be made when
    // the handler is registered for `_message`.
    void OnMessage();
    // Must keep its value between Start and Cleanup, since the handler has to be removed from the
    // same message it was added to.
    Brasswick::Core::MessageConstants::eMessageConstant _message;
    // Remembers whether a handler is registered, so that a Cleanup without an earlier Start, or a
    // second one, can tell there is nothing to remove.
    bool _listening = false;
};
ENGINE_CLASS(MessageBroadcastActivationCondition, BasePlotPointActivationCondition);

class MessageBroadcastActivationConditionData : public BasePlotPointActivationConditionData {
public:
    // The braces give the enum the value zero in place of an indeterminate one when a record is
    // made without data. The name has no leading underscore, unlike the fields of the other
    // records, and the macro below repeats it as it stands.
    Brasswick::Core::MessageConstants::eMessageConstant MessageConstant{};
    ENGINE_JSON_FIELDS(MessageBroadcastActivationConditionData, BasePlotPointActivationConditionData, MessageConstant)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(MessageBroadcast);

// ---- Stage loads and live events

// The stage finished loading: any stage, or the content's current stage being `_stageId`.
class StageLoadedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit StageLoadedActivationCondition(std::string stageId) : _stageId(std::move(stageId)) {}
    static void DeclareInjectedFields(Engine::InjectedFields<StageLoadedActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // The notification carries no stage, so to compare with `_stageId` the handler has to ask for
    // the content's current stage, which is what `_nisService` is for.
    void OnLoaded();
    std::string _stageId;
    bool _listening = false;
    Engine::Ref<::Cindervale::NISService> _nisService;
};
ENGINE_CLASS(StageLoadedActivationCondition, BasePlotPointActivationCondition);

class StageLoadedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _stageId;
    ENGINE_JSON_FIELDS(StageLoadedActivationConditionData, BasePlotPointActivationConditionData, _stageId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(StageLoaded);

// A live event started while the player is in the main content from day MinDayIndexForEvents on.
class EventStartedActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit EventStartedActivationCondition(std::string eventSettingsId) : _eventSettingsId(std::move(eventSettingsId)) {}
    static void DeclareInjectedFields(Engine::InjectedFields<EventStartedActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    // The class has neither a pending flag nor a Tick, so the decision falls when the event
    // arrives. A start that comes while the player is elsewhere, or on too early a day, is not
    // remembered and tried again later.
    void OnStarted(EventStartedEvent& event);
    std::string _eventSettingsId;
    Engine::Ref<::Cindervale::NISService> _nisService;
};
ENGINE_CLASS(EventStartedActivationCondition, BasePlotPointActivationCondition);

class EventStartedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _eventSettingsId;
    ENGINE_JSON_FIELDS(EventStartedActivationConditionData, BasePlotPointActivationConditionData, _eventSettingsId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(EventStarted);

// A stage of a live event's content finished loading (with `_firstTimeOnly`, the first
// time for that event); the event's id is recorded in the user record once.
class EventLoadedActivationCondition : public BasePlotPointActivationCondition {
public:
    // With `firstTimeOnly` true, the first load for an event reports, and a load after the event's
    // id has been recorded does not. With false, an id already in the user record does not stop
    // the report.
    EventLoadedActivationCondition(std::string eventId, bool firstTimeOnly)
        : _eventId(std::move(eventId)), _firstTimeOnly(firstTimeOnly) {}
    static void DeclareInjectedFields(Engine::InjectedFields<EventLoadedActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnLoaded();
    std::string _eventId;
    bool _firstTimeOnly = true;
    bool _listening = false;
    Engine::Ref<::Cindervale::NISService> _nisService;
    // A plain shared pointer and not an Engine::Ref like the member above. It is null until
    // assigned, and while set it keeps the service object alive.
    std::shared_ptr<Brasswick::Core::UserService> _userService;
};
ENGINE_CLASS(EventLoadedActivationCondition, BasePlotPointActivationCondition);

class EventLoadedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _eventId;
    // Defaults to true, the same as in the live condition, so a record made without data asks for
    // the first load only. Change both defaults together.
    bool _firstTimeOnly = true;
    ENGINE_JSON_FIELDS(EventLoadedActivationConditionData, BasePlotPointActivationConditionData, _eventId, _firstTimeOnly)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(EventLoaded);

// A milestone `_milestoneIndex` of an event (any, or the one whose settings are `_eventId`)
// was completed; the tick reports while the gameplay view is the active view and no overlay is open.
class MilestoneCompletedActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    MilestoneCompletedActivationCondition(std::string eventId, int32_t milestoneIndex)
        : _eventId(std::move(eventId)), _milestoneIndex(milestoneIndex) {}
    static void DeclareInjectedFields(Engine::InjectedFields<MilestoneCompletedActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    // Stricter than the tick of GoalReadyToClaimActivationCondition, since an open overlay also
    // holds the report back. The completion stays recorded in the meantime, so closing the overlay
    // lets a later tick report.
    void Tick() override;

private:
    // Matches one index and not a minimum: with `_milestoneIndex` 2, completing milestone 1 or 3
    // leaves `_completed` false.
    void OnCompleted(MilestoneCompletedPlayerEvent& event);
    std::string _eventId;
    int32_t _milestoneIndex = 0;
    bool _completed = false;
    // Keeps the event manager that Start was given, because Cleanup receives none and the handler
    // must be removed from the same manager it was added to. Holding it also keeps that manager
    // alive.
    std::shared_ptr<IEventManager> _subscribedTo;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
};
ENGINE_CLASS(MilestoneCompletedActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class MilestoneCompletedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _eventId;
    int32_t _milestoneIndex = 0;
    ENGINE_JSON_FIELDS(MilestoneCompletedActivationConditionData, BasePlotPointActivationConditionData, _eventId,
                       _milestoneIndex)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(MilestoneCompleted);

// The goal `_goalId` was claimed (or the stage reached `_completionCount` claims), then the
// rewards dialog was consumed; the tick reports once the gameplay view is showing.
class GoalClaimedRewardConsumedActivationCondition : public BasePlotPointActivationCondition,
                                                     public Brasswick::Core::ITickable {
public:
    GoalClaimedRewardConsumedActivationCondition(std::string goalId, int32_t completionCount)
        : _goalId(std::move(goalId)), _completionCount(completionCount) {}
    static void DeclareInjectedFields(Engine::InjectedFields<GoalClaimedRewardConsumedActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    // Last of three steps that must come in order: the matching claim sets `_waitingForRewards`,
    // the consumed dialog turns that into `_pending`, and the tick reports when the view allows
    // it. Reporting at the claim would start the scene while the rewards dialog is still to come.
    void Tick() override;

private:
    void OnClaim(ClaimGoalPlayerEvent& event);
    // Counts only after a matching claim. A rewards dialog consumed earlier belongs to something
    // else and must not make the condition pending.
    void OnRewardsConsumed();
    // Ends the middle step. It is a method of its own because the wait can finish in two ways: the
    // dialog is consumed, or the condition is cleaned up while still waiting.
    void StopWaitingForRewards();
    std::string _goalId;
    // The alternative to `_goalId`: it concerns how many claims the stage has reached, whichever
    // goals they were for.
    int32_t _completionCount = 0;
    // This flag and `_pending` mark successive steps, so the first should be cleared when the
    // second is set; otherwise a later dialog would be taken for the awaited one.
    bool _waitingForRewards = false;
    bool _pending = false;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    Engine::Ref<::Cindervale::NISService> _nisService;
};
ENGINE_CLASS(GoalClaimedRewardConsumedActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

// Carries both alternatives, the goal and the count, and passes them to the condition's
// constructor in this order.
class GoalClaimedRewardConsumedActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _goalId;
    int32_t _completionCount = 0;
    ENGINE_JSON_FIELDS(GoalClaimedRewardConsumedActivationConditionData, BasePlotPointActivationConditionData, _goalId,
                       _completionCount)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(GoalClaimedRewardConsumed);

} // namespace Ticwork::PlotPoint
