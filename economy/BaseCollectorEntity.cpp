/*
 * Runs one collector of the idle economy as a small state machine: waiting to be bought,
 * producing, waiting to be collected. Initialize fills the payout and duration caches from the
 * economy, enters the first state and listens for modifier changes, which refresh whichever cache
 * they affect. Permission checks combine the current state's answer with saved data, balance data
 * and currencies. ChangeState swaps states and queues the announcements so that listeners hear
 * nested changes in order. Apart from the refreshes, most commands need Initialize first and log
 * an exception without it.
 */
#include "economy/BaseCollectorEntity.h"

#include <exception>
#include <string>

#include "economy/BoostEvents.h"
#include "economy/GeneratorStates.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ProducerExceptions.h"
#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

BaseCollectorEntity::BaseCollectorEntity(BaseCollectorEntityParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _characters(std::move(parameters.characters)),
      _baseCollectorEntityData(std::move(parameters.baseCollectorEntityData)),
      _baseCollectorEntitySavedData(std::move(parameters.baseCollectorEntitySavedData)),
      _baseCollectorData(std::move(parameters.baseCollectorData)),
      _baseCollectorBalanceData(std::move(parameters.baseCollectorBalanceData)),
      _eventManager(std::move(parameters.eventManager)),
      _currencyManager(std::move(parameters.currencyManager)),
      _economy(std::move(parameters.economy)),
      _timerService(std::move(parameters.timerService)) {}

// The bus and the timer service may outlive this entity, so its handler and its states' timers are
// removed here. The field is read directly because the accessor would build the states if none
// existed yet.
BaseCollectorEntity::~BaseCollectorEntity() {
    if (_eventManager)
        _eventManager->Unsubscribe<ModifierIndexChangedEvent>(ModifierHandler());
    if (_timerService)
        for (const std::shared_ptr<IGeneratorState>& state : _allGeneratorStates)
            if (auto* listener = dynamic_cast<ITimerListener*>(state.get()))
                _timerService->Unsubscribe(listener);
}

// Built anew for each Subscribe and Unsubscribe, so removal depends on two delegates for the same
// object and method comparing equal.
EventHandler<ModifierIndexChangedEvent> BaseCollectorEntity::ModifierHandler() {
    return Engine::MakeDelegate(this, &BaseCollectorEntity::OnModifierIndexChanged);
}

std::string BaseCollectorEntity::staticDataId() const {
    return _baseCollectorEntityData ? _baseCollectorEntityData->id() : _instanceId;
}

// A read can do work: after a boost has switched off, the first call recomputes the value and may
// send the payout changed event from inside this const method.
double BaseCollectorEntity::payout() const {
    if (_payoutStale)
        const_cast<BaseCollectorEntity*>(this)->RefreshPayout();
    return _payoutCache;
}

// Guards the division while no duration is known. A payout of 50 over 2000 ms gives 0.025 per
// millisecond.
double BaseCollectorEntity::payoutCurrencyPerMillisecond() const {
    if (_durationCache <= 0)
        return 0;
    return payout() / static_cast<double>(_durationCache);
}

// Zero here does not make the collector free: MeetsBuyCosts refuses when the balance data is
// missing.
double BaseCollectorEntity::costToBuy() const {
    return _baseCollectorBalanceData ? _baseCollectorBalanceData->costToBuy() : 0;
}

const BaseCollectorEntity::GeneratorStateList& BaseCollectorEntity::allGeneratorStates() {
    if (_allGeneratorStates.empty())
        _allGeneratorStates = CreateGeneratorStates();
    return _allGeneratorStates;
}

// The order is a contract: InitGeneratorState and ChangeState use the numeric GeneratorStateType
// as the index into this list, so a state must sit at its own enum value.
BaseCollectorEntity::GeneratorStateList BaseCollectorEntity::CreateGeneratorStates() {
    std::shared_ptr<IBaseCollectorEntity> self = Self<IBaseCollectorEntity>();
    return {std::make_shared<WaitToBuyState>(), std::make_shared<ProduceState>(self, _timerService),
            std::make_shared<WaitToCollectState>()};
}

void BaseCollectorEntity::LogMissingEvent(std::string_view typeName) const {
    TicworkLog::LogException(InvalidOperationException("The bus has no pool of <b>" + std::string(typeName) +
                                                       "</b>; <b>" + staticDataId() + "</b> cannot send it."));
}

// ---- life cycle ----

void BaseCollectorEntity::Initialize() {
    // The caches come before the state, so that a state which starts a cycle on entry finds the
    // duration already worked out.
    RefreshPayout();
    RefreshSpeed();
    InitGeneratorState();
    if (_eventManager) {
        // Removed first, so initialising twice listens once.
        _eventManager->Unsubscribe<ModifierIndexChangedEvent>(ModifierHandler());
        _eventManager->Subscribe<ModifierIndexChangedEvent>(ModifierHandler());
    }
}

// A collector saved as bought starts in Produce, even if it was waiting to be collected before;
// that state is reached only through a later change.
GeneratorStateType BaseCollectorEntity::GetInitialState() const {
    return IsBought() ? GeneratorStateType::Produce : GeneratorStateType::WaitToBuy;
}

// Unlike ChangeState, this sends no state changed event for the starting state. Calling it again
// while already in the target state enters that state again without an Exit.
void BaseCollectorEntity::InitGeneratorState() {
    const GeneratorStateType type = GetInitialState();
    const GeneratorStateList& states = allGeneratorStates();
    const auto index = static_cast<size_t>(type);
    if (index >= states.size() || !states[index]) {
        TicworkLog::LogException(GeneratorException("BaseCollector with id <b>" + staticDataId() +
                                                    "</b> has no state of type <b>" +
                                                    std::to_string(static_cast<int32_t>(type)) +
                                                    "</b> to start in; it stays uninitialised."));
        return;
    }
    std::shared_ptr<IGeneratorState> previous = _generatorState;
    std::shared_ptr<IGeneratorState> next = states[index];
    // Initialised again without a Cleanup: the state left behind must not keep its timer.
    if (previous && previous != next)
        previous->Exit(next);
    // Type and state are set before Enter, because entering may call ChangeState, which reads
    // both.
    _generatorStateType = type;
    _generatorState = next;
    next->Enter(previous);
}

void BaseCollectorEntity::Cleanup() {
    if (_eventManager)
        _eventManager->Unsubscribe<ModifierIndexChangedEvent>(ModifierHandler());
    // The local copy keeps the state alive while Exit runs. Afterwards the state is null, so
    // CanBuy, CanCollect and ChangeState refuse until Initialize is called again; a second Cleanup
    // finds nothing to exit.
    if (std::shared_ptr<IGeneratorState> state = _generatorState) {
        state->Exit(nullptr);
        _generatorState.reset();
    }
}

void BaseCollectorEntity::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (!entityCache)
        return;
    if (std::shared_ptr<IEntityController> self = Self<IEntityController>())
        entityCache->RemoveEntity(self);
}

// ---- caches ----

void BaseCollectorEntity::OnModifierIndexChanged(ModifierIndexChangedEvent& event) {
    std::shared_ptr<IModifier> modifier = event.modifier();
    if (ModifierAffectsPay(modifier)) {
        // A boost switching off: the payout is worked out when next read.
        const auto* toggle = dynamic_cast<const ToggleBoostPlayerEvent*>(&event);
        // Until that read no payout event goes out, so listeners hear of the drop only when
        // someone asks for the payout. Any other event, including a boost switching on, refreshes
        // at once.
        if (toggle && !toggle->active())
            _payoutStale = true;
        else
            RefreshPayout();
    }
    // Speed is not deferred like the payout, since a running timer has to learn its new duration
    // now. One modifier may affect both.
    if (ModifierAffectsSpeed(modifier))
        RefreshSpeed();
}

// One matching record is enough. A record must aim at this collector, by affecting all or by
// naming its modifiable id, and its category's type must equal the given kind. Without collector
// data only records that affect all can match.
bool BaseCollectorEntity::ModifierAffectsCategoryKind(const std::shared_ptr<IModifier>& modifier,
                                                      Engine::TypeId kind) const {
    if (!modifier)
        return false;
    std::shared_ptr<IModifierDataCollection> collection = modifier->modifierDataCollection();
    if (!collection)
        return false;
    const std::string ownId = _baseCollectorData ? _baseCollectorData->modifiableId() : std::string();
    for (const std::shared_ptr<IModifierData>& record : collection->modifierDatas()) {
        if (!record)
            continue;
        const bool aimsHere = record->affectAll() || (_baseCollectorData && record->modifiableId() == ownId);
        if (!aimsHere)
            continue;
        std::shared_ptr<IModifierCategoryData> category = record->modifierCategoryData();
        if (category && Engine::Types::OfObject(*category) == kind)
            return true;
    }
    return false;
}

void BaseCollectorEntity::RefreshCache() {
    RefreshPayout();
    RefreshSpeed();
}

void BaseCollectorEntity::RefreshPayout() {
    // Cleared before the economy is asked, so a read of payout() during the calculation or from an
    // event handler returns the cache instead of starting another refresh. It also means a missing
    // economy is not logged again at each read.
    _payoutStale = false;
    if (!_economy) {
        TicworkLog::LogException(NullReferenceException("BaseCollector with id <b>" + staticDataId() +
                                                        "</b> has no economy; its payout stays " +
                                                        std::to_string(_payoutCache) + "."));
        return;
    }
    const double previous = _payoutCache;
    _payoutCache = _economy->GetPayout(*this, true);
    // The event carries the old value: going from 10 to 20 sends 10, and a second refresh that
    // yields 20 again sends nothing.
    if (_payoutCache != previous)
        SendPayoutChangedEvent(previous);
}

void BaseCollectorEntity::RefreshSpeed() {
    if (!_economy) {
        TicworkLog::LogException(NullReferenceException("BaseCollector with id <b>" + staticDataId() +
                                                        "</b> has no economy; its duration stays " +
                                                        std::to_string(_durationCache) + " ms."));
        return;
    }
    const int64_t previous = _durationCache;
    _durationCache = _economy->GetDuration(*this, true);
    // A running cycle takes the new duration from its saved start, and may end here.
    if (std::shared_ptr<IGeneratorState> state = _generatorState)
        state->RefreshTimer();
    // Sent after the timer refresh, so a listener may find the collector already in its next
    // state.
    if (_durationCache != previous)
        SendSpeedChangedEvent(previous);
}

// ---- permissions ----

bool BaseCollectorEntity::CheckToSendGeneratorStateNullException() const {
    if (_generatorState)
        return true;
    TicworkLog::LogException(GeneratorException("BaseCollector with id " + staticDataId() +
                                                " has a null GeneratorState. Call Initialize() on the "
                                                "BaseCollector first."));
    return false;
}

bool BaseCollectorEntity::CanBuy() const {
    if (!CheckToSendGeneratorStateNullException())
        return false;
    // The state is asked first and the purse last; all three must agree.
    return _generatorState->canBuy() && MeetsBuyUnlockRequirements() && MeetsBuyCosts();
}

// Missing balance data or a missing currency manager counts as unaffordable. Holding exactly the
// price is enough: 100 buys at a cost of 100.
bool BaseCollectorEntity::MeetsBuyCosts() const {
    if (IsBought() || !_baseCollectorBalanceData || !_currencyManager)
        return false;
    return _currencyManager->GetCurrencyAmount(_baseCollectorBalanceData->buyCurrencyId()) >= costToBuy();
}

bool BaseCollectorEntity::MeetsBuyUnlockRequirements() const {
    if (IsBought())
        return false;
    // No balance data means no requirements to fail, though CanBuy still says no through
    // MeetsBuyCosts.
    if (!_baseCollectorBalanceData)
        return true;
    return MeetsUpgradeableCurrencyRequirements(_baseCollectorBalanceData->upgradeableCurrencyBuyRequirements());
}

// All requirements must hold, and an empty list passes. A currency that cannot be found fails, as
// does any requirement when there is no currency manager. With level 3 required, level 2 fails and
// level 3 passes.
bool BaseCollectorEntity::MeetsUpgradeableCurrencyRequirements(
    const UpgradeableCurrencyRequirements& requirements) const {
    for (const UpgradeableCurrencyRequirement& requirement : requirements) {
        std::shared_ptr<IUpgradeableCurrency> currency =
            _currencyManager ? _currencyManager->GetCurrency<IUpgradeableCurrency>(requirement.upgradeableCurrencyId())
                             : nullptr;
        // Obtained first: a level-0 requirement means "own it", which level alone cannot tell.
        if (!currency || !currency->obtained() || currency->level() < requirement.upgradeableCurrencyLevel())
            return false;
    }
    return true;
}

bool BaseCollectorEntity::IsBought() const {
    return _baseCollectorEntitySavedData && _baseCollectorEntitySavedData->isPurchased();
}

bool BaseCollectorEntity::CanCollect() const {
    if (!CheckToSendGeneratorStateNullException())
        return false;
    return _generatorState->canCollect();
}

// ---- commands ----

bool BaseCollectorEntity::Collect(int64_t count) {
    // The state is checked before the count, so a bad count is logged only when the collector
    // could have been collected.
    if (!CanCollect())
        return false;
    if (count < 0) {
        // A negative count would take the payout away from the player.
        TicworkLog::LogException(ArgumentOutOfRangeException("BaseCollector with id <b>" + staticDataId() +
                                                             "</b> cannot collect <b>" + std::to_string(count) +
                                                             "</b> times; nothing is collected."));
        return false;
    }
    // Collecting here means sending the event: this method neither adds currency nor changes state
    // itself. A count of 0 passes and is sent as 0.
    SendCollectionEvent(count);
    return true;
}

void BaseCollectorEntity::ChangeState(GeneratorStateType type) {
    if (!CheckToSendGeneratorStateNullException())
        return;
    const GeneratorStateList& states = allGeneratorStates();
    const auto index = static_cast<size_t>(type);
    if (index >= states.size() || !states[index]) {
        TicworkLog::LogException(ArgumentOutOfRangeException(
            "BaseCollector with id <b>" + staticDataId() + "</b> has no state of type <b>" +
            std::to_string(static_cast<int32_t>(type)) + "</b>; it stays in state <b>" +
            std::to_string(static_cast<int32_t>(_generatorStateType)) + "</b>."));
        return;
    }
    std::shared_ptr<IGeneratorState> next = states[index];
    // Asking for the current state does nothing at all: no Exit, no Enter, no event, and so no
    // restart of a cycle.
    if (next == _generatorState)
        return;
    std::shared_ptr<IGeneratorState> previous = _generatorState;
    const GeneratorStateType previousType = _generatorStateType;
    // Exit runs while the old state is still the current one; the fields move only afterwards, so
    // a throwing Exit leaves the collector where it was.
    previous->Exit(next);
    _generatorStateType = type;
    _generatorState = next;
    // Entering may move on at once (a cycle already over): both changes are
    // announced, this one first, once the outermost change is done.
    _unannouncedStateChanges.emplace_back(previousType, type);
    // Counts the ChangeState calls in progress, and gives the count back even when Enter or a
    // handler throws. Without that, the depth would stay above zero and later changes would queue
    // up unannounced.
    struct Depth {
        BaseCollectorEntity& entity;
        explicit Depth(BaseCollectorEntity& e) : entity(e) { ++entity._stateChangeDepth; }
        ~Depth() {
            // A throwing state leaves nothing queued for a later change to announce.
            if (--entity._stateChangeDepth == 0 && std::uncaught_exceptions() > 0)
                entity._unannouncedStateChanges.clear();
        }
    };
    {
        Depth entering(*this);
        next->Enter(previous);
    }
    // A nested call stops here and leaves its entry to the outermost one. If a change from
    // WaitToBuy to Produce moves on to WaitToCollect during Enter, the inner call returns with
    // depth 1, and the outer call then sends WaitToBuy to Produce followed by Produce to
    // WaitToCollect.
    if (_stateChangeDepth != 0)
        return;
    // A handler that changes the state again queues behind the changes being announced.
    Depth announcing(*this);
    // Walked by index with the size read again each time, because a handler may append while the
    // loop runs.
    for (size_t i = 0; i < _unannouncedStateChanges.size(); ++i) {
        // Copied out, not referenced, since an append may move the stored entries while the event
        // is being handled.
        const auto [from, to] = _unannouncedStateChanges[i];
        SendStateChangedEvent(from, to);
    }
    _unannouncedStateChanges.clear();
}

} // namespace Ticwork
