/*
 * Runs a generator that can be bought, enlarged unit by unit, collected from and automated.
 * Commands check their conditions first, then dispatch a player event, and afterwards update the
 * cached values or the state. Prices come from the economy service and amounts from the currency
 * manager. Changes are announced through events tied to this instance, and when no event can be
 * taken, the notification or command is dropped.
 */
#include "economy/GeneratorEntity.h"

#include "economy/GeneratorStates.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/ModifierCategoryData.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerExceptions.h"
#include "economy/ProducerPlayerEvents.h"
#include "idle/EntityCache.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// The parameters go to the base without a move because the member initializers after it still read
// them.
GeneratorEntity::GeneratorEntity(GeneratorEntityParameters parameters)
    : BaseCollectorEntity(parameters),
      _generatorUnitTargetSequence(parameters.generatorUnitTargetSequence),
      _generatorEntityData(parameters.generatorEntityData()),
      _generatorBalanceData(parameters.generatorBalanceData()),
      _generatorData(parameters.generatorData()),
      _generatorEntitySavedData(parameters.generatorEntitySavedData()) {}

int32_t GeneratorEntity::GeneratorUnitTargetHit() const {
    return _generatorEntitySavedData ? _generatorEntitySavedData->generatorUnitTargetHit() : 0;
}

// The 0 returned without a balance record does not make automation free: MeetsAutomationCosts
// refuses in that case.
double GeneratorEntity::costToAutomate() const {
    return _generatorBalanceData ? _generatorBalanceData->costToAutomate() : 0;
}

bool GeneratorEntity::IsAutomated() const {
    return _generatorEntitySavedData && _generatorEntitySavedData->isAutomated();
}

// An automated generator starts in AutoCollect and so does not wait for a manual collection.
GeneratorStateType GeneratorEntity::GetInitialState() const {
    return IsAutomated() ? GeneratorStateType::AutoCollect : BaseCollectorEntity::GetInitialState();
}

GeneratorEntity::GeneratorStateList GeneratorEntity::CreateGeneratorStates() {
    GeneratorStateList states = BaseCollectorEntity::CreateGeneratorStates();
    // The list is indexed by the numeric value of GeneratorStateType. It has to grow before the
    // AutoCollect slot is written, because the base list may be shorter.
    states.resize(static_cast<size_t>(GeneratorStateTypeCount));
    states[static_cast<size_t>(GeneratorStateType::AutoCollect)] =
        std::make_shared<AutoCollectState>(Self<IGeneratorEntity>(), timerService());
    return states;
}

// ---- life cycle ----

void GeneratorEntity::Initialize() {
    // The base goes first so that the event below reports the state the generator has after
    // initialization.
    BaseCollectorEntity::Initialize();
    if (auto initialized = TakeEvent<GeneratorInitializedEvent>()) {
        std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
        initialized->Initialize(self, generatorStateType());
        eventManager()->Dispatch(initialized, EventInstance(self));
    }
}

void GeneratorEntity::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // The target sequence belongs to this generator's life cycle and is cleaned up along with it.
    if (_generatorUnitTargetSequence)
        _generatorUnitTargetSequence->Cleanup(entityCache);
    BaseCollectorEntity::Cleanup(entityCache);
}

// ---- notifications ----

void GeneratorEntity::SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) {
    if (auto changed = TakeEvent<GeneratorStateChangedEvent>()) {
        std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
        changed->Initialize(self, previous, next);
        eventManager()->Dispatch(changed, EventInstance(self));
    }
}

// Only the old payout is passed in; the new one is read when the event is sent. The cached payout
// must therefore be updated before this is called.
void GeneratorEntity::SendPayoutChangedEvent(double previousPayout) {
    if (auto changed = TakeEvent<GeneratorPayoutChangedEvent>()) {
        std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
        changed->Initialize(self, previousPayout, payout());
        eventManager()->Dispatch(changed, EventInstance(self));
    }
}

// Speed is expressed as a duration here, so a smaller new value means a faster generator.
void GeneratorEntity::SendSpeedChangedEvent(int64_t previousSpeed) {
    if (auto changed = TakeEvent<GeneratorSpeedChangedEvent>()) {
        std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
        changed->Initialize(self, static_cast<double>(previousSpeed), static_cast<double>(duration()));
        eventManager()->Dispatch(changed, EventInstance(self));
    }
}

void GeneratorEntity::SendCollectionEvent(int64_t count) {
    if (auto collect = TakeEvent<CollectFromGeneratorPlayerEvent>()) {
        std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
        collect->Initialize(self, count);
        eventManager()->Dispatch(collect, EventInstance(self));
    }
}

// The category here must match the one Economy::GetPayout applies, and the one in
// ModifierAffectsSpeed must match GetDuration. Otherwise a modifier could change a value without
// this generator noticing.
bool GeneratorEntity::ModifierAffectsPay(const std::shared_ptr<IModifier>& modifier) const {
    return ModifierAffectsCategoryType<GeneratorPayoutModifierCategoryData>(modifier);
}

bool GeneratorEntity::ModifierAffectsSpeed(const std::shared_ptr<IModifier>& modifier) const {
    return ModifierAffectsCategoryType<GeneratorSpeedModifierCategoryData>(modifier);
}

// The final index comes first in this signature, while the event takes the starting index first.
// With a first target at 10, going from 9 to 12 units moves the index from 0 to 1 and sends the
// event, while going from 5 to 7 only refreshes the payout. Both callers follow up with
// RefreshCache.
void GeneratorEntity::GeneratorUnitChanged(int32_t finalUnitTargetIndex, int32_t startingUnitTargetIndex) {
    if (finalUnitTargetIndex == startingUnitTargetIndex) {
        // More units at the same level.
        RefreshPayout();
        return;
    }
    if (auto hit = TakeEvent<GeneratorUnitTargetHitEvent>()) {
        std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
        hit->Initialize(self, startingUnitTargetIndex, finalUnitTargetIndex);
        eventManager()->Dispatch(hit, EventInstance(self));
    }
}

// ---- commands ----

void GeneratorEntity::Buy() {
    if (!CanBuy())
        return;
    auto buy = TakeEvent<BuyGeneratorPlayerEvent>();
    if (!buy)
        return;
    // Read before the dispatch so that it can be compared with the index found afterwards; read
    // later, the two would match and a target hit would go unnoticed.
    const int32_t startingIndex = GeneratorUnitTargetHit();
    std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
    buy->Initialize(self);
    eventManager()->Dispatch(buy, EventInstance(self));
    GeneratorUnitChanged(GeneratorUnitTargetHit(), startingIndex);
    RefreshCache();
    ChangeState(GeneratorStateType::Produce);
}

// When the base refuses the collection, the state stays as it is. Otherwise the next cycle starts
// at once, in AutoCollect if automated and in Produce if not.
bool GeneratorEntity::Collect(int64_t count) {
    if (!BaseCollectorEntity::Collect(count))
        return false;
    ChangeState(IsAutomated() ? GeneratorStateType::AutoCollect : GeneratorStateType::Produce);
    return true;
}

bool GeneratorEntity::CanIncrementGeneratorUnit(int32_t value) const {
    // Evaluated before the value is checked, so a missing state is reported even when the value is
    // invalid too.
    const bool hasState = CheckToSendGeneratorStateNullException();
    if (value <= 0) {
        TicworkLog::LogWarning("Cannot increment generatorUnit by invalid value.");
        return false;
    }
    if (!hasState || !generatorState()->canIncrementGeneratorUnit())
        return false;
    if (!_generatorBalanceData || !currencyManager() || !economy())
        return false;
    // Asks for the total price of the added units with modifiers applied. An amount exactly equal
    // to it is enough.
    const double price = economy()->GetIncrementGeneratorUnitCost(value, *this, true);
    return currencyManager()->GetCurrencyAmount(_generatorBalanceData->generatorUnitCurrencyId()) >= price;
}

void GeneratorEntity::IncrementGeneratorUnit(int32_t value) {
    // Checked here as well as in CanIncrementGeneratorUnit, because a command with an invalid
    // value is logged as an exception, while the mere question only gets a warning.
    if (value <= 0) {
        TicworkLog::LogException(
            InvalidGeneratorUnitException("Attempting to increment generatorUnit by invalid value."));
        return;
    }
    if (!CanIncrementGeneratorUnit(value))
        return;
    auto increment = TakeEvent<IncrementGeneratorUnitPlayerEvent>();
    if (!increment)
        return;
    // As in Buy, the index has to be taken before the event is dispatched.
    const int32_t startingIndex = GeneratorUnitTargetHit();
    std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
    increment->Initialize(self, value);
    eventManager()->Dispatch(increment, EventInstance(self));
    GeneratorUnitChanged(GeneratorUnitTargetHit(), startingIndex);
    RefreshCache();
}

bool GeneratorEntity::CanAutomate() const {
    if (!CheckToSendGeneratorStateNullException())
        return false;
    // The state is asked first, then the unlock requirements, then the cost; the first refusal
    // skips the rest.
    return generatorState()->canAutomate() && MeetsAutomationUnlockRequirements() && MeetsAutomationCosts();
}

bool GeneratorEntity::MeetsAutomationUnlockRequirements() const {
    if (IsAutomated())
        return false;
    // No record means no requirements to meet, but CanAutomate still answers false because
    // MeetsAutomationCosts needs the record.
    if (!_generatorBalanceData)
        return true;
    return MeetsUpgradeableCurrencyRequirements(_generatorBalanceData->upgradeableCurrencyAutomationRequirements());
}

bool GeneratorEntity::MeetsAutomationCosts() const {
    if (IsAutomated() || !_generatorBalanceData || !currencyManager())
        return false;
    return currencyManager()->GetCurrencyAmount(_generatorBalanceData->automateCurrencyId()) >= costToAutomate();
}

void GeneratorEntity::Automate() {
    if (!CanAutomate())
        return;
    // If no event can be taken, the method ends before anything is collected or the state changes.
    auto automate = TakeEvent<AutomateGeneratorPlayerEvent>();
    if (!automate)
        return;
    std::shared_ptr<IGeneratorEntity> self = Self<IGeneratorEntity>();
    automate->Initialize(self);
    eventManager()->Dispatch(automate, EventInstance(self));
    // Collected once when it was waiting to be collected (which already moves
    // it to AutoCollect); refused while producing.
    Collect(1);
    // Needed for the case where Collect refused and left the state alone.
    ChangeState(GeneratorStateType::AutoCollect);
}

} // namespace Ticwork
