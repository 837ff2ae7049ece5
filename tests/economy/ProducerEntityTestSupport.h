/*
 * Two helpers meant to be used together: ProducerEntityWorld builds and drives the services, while
 * ProducerJournal subscribes to an event bus and turns what is dispatched there into text a test
 * can compare. The stepped clock has to be chosen before a world is constructed; Start then loads
 * the database, selects the content and begins timer updates, after which entities are loaded by
 * id and Step advances the frames. A journal sees only events dispatched during its lifetime, and
 * it touches the bus again when destroyed, so it has to go out of scope before the world that
 * supplies the bus.
 */
#pragma once
// Shared pieces of the producer entity tests: the framework as the game runs
// its producers (the economy's services, the economy, the reward manager and
// every producer and reward event pooled, the framework clock driven by the
// stepped frame loop) on the producer scenario database, and a journal that
// records the producers' commands and notifications, the currency changes
// and the reward grants as short lines in dispatch order.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/CollectorEntity.h"
#include "economy/Economy.h"
#include "economy/GeneratorEntity.h"
#include "economy/GeneratorStates.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "idle/EngineEventListener.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/RewardManager.h"

#include "economy/EconomyTestSupport.h"

namespace ProducerEntityTestSupport {

using Lines = std::vector<std::string>;

// 2026-01-01, where the stepped clock starts.
constexpr int64_t T0 = 1767225600000;

inline std::filesystem::path ScenarioDatabaseFile() {
    return EconomyTestSupport::DataFolder() / "Resources/Databases/ProducerScenarioDatabase.json";
}

// There is no default case, so a value outside the four named states falls through to its number:
// 42 would read "state 42" in a journal line instead of being lost.
inline std::string StateName(Ticwork::GeneratorStateType type) {
    switch (type) {
    case Ticwork::GeneratorStateType::WaitToBuy:
        return "WaitToBuy";
    case Ticwork::GeneratorStateType::Produce:
        return "Produce";
    case Ticwork::GeneratorStateType::WaitToCollect:
        return "WaitToCollect";
    case Ticwork::GeneratorStateType::AutoCollect:
        return "AutoCollect";
    }
    return "state " + std::to_string(static_cast<int32_t>(type));
}

// The framework services with the producers' events pooled, started on
// content "main" with the clock following the frame loop. Call
// Engine::Runtime::Instance().UseSteppedClock first.
class ProducerEntityWorld {
public:
    explicit ProducerEntityWorld(const std::filesystem::path& saveFolder) {
        using namespace Ticwork;
        // The listener comes first because the economy world is built on its event bus, and
        // everything after it takes services from that world.
        listener = Engine::Ref<EngineEventListener>(
            Engine::GameObject::Create("Ticwork")->AddComponent<EngineEventListener>());
        base = std::make_unique<EconomyTestSupport::EconomyWorld>(saveFolder, listener.Get()->events());
        economy = std::make_shared<Economy>(base->currencies, base->modifiers);
        rewards = std::make_shared<RewardManager>(base->events, base->loader);
        // The casts give interface pointers to the same two objects, so what is bound here and
        // what tests reach through the members are one instance each.
        base->container->Bind<IEconomy>(std::static_pointer_cast<IEconomy>(economy));
        base->container->Bind<IRewardManager>(std::static_pointer_cast<IRewardManager>(rewards));
        // The pools are handed the economy and the rewards, so both must exist by now; filling
        // them before the Load calls means the event types are pooled before either service
        // starts.
        ProducerEventPools::AddEventsToPools(*base->pools, base->currencies, base->timer, economy, rewards,
                                             base->events);
        RewardEventPools::AddEventsToPools(*base->pools, rewards, base->currencies, base->events, base->timer);
        economy->Load({});
        rewards->Load({});
    }
    ~ProducerEntityWorld() {
        // Cleanup runs in the reverse order of loading and while the base world still exists,
        // since both services were constructed on its members.
        rewards->Cleanup();
        economy->Cleanup();
        // Reset explicitly rather than left to member destruction, so that the base world is gone
        // before the game object whose event bus it was given.
        base.reset();
        // The listener's game object is destroyed only if the reference still resolves; otherwise
        // there is nothing left to remove.
        if (Ticwork::EngineEventListener* alive = listener.Get())
            Engine::Object::DestroyImmediate(alive->gameObject());
    }
    // A copy would share the services and run the teardown on them a second time.
    ProducerEntityWorld(const ProducerEntityWorld&) = delete;
    ProducerEntityWorld& operator=(const ProducerEntityWorld&) = delete;

    // The database, the content and the clock; the problems of the database.
    Lines Start() {
        // Problems do not stop the start: the content is set and the clock begins even when the
        // list is not empty, so a test has to check the returned lines itself.
        Lines problems = base->LoadDatabase(ScenarioDatabaseFile());
        base->SetContent("main");
        base->timer->BeginUpdates();
        return problems;
    }

    template <class T, class TData>
    std::shared_ptr<T> Load(const std::string& id) {
        // The task is not waited for. One that has failed or is still pending at this point gives
        // null, so callers should check the pointer before using it.
        auto task = base->loader->LoadEntity<T, TData>(id);
        if (!task.IsCompletedSuccessfully())
            return nullptr;
        return task.Result();
    }
    std::shared_ptr<Ticwork::GeneratorEntity> Generator(const std::string& id) {
        return Load<Ticwork::GeneratorEntity, Ticwork::IGeneratorEntityData>(id);
    }
    std::shared_ptr<Ticwork::CollectorEntity> Collector(const std::string& id) {
        return Load<Ticwork::CollectorEntity, Ticwork::ICollectorEntityData>(id);
    }

    double Amount(const std::string& currencyId) const { return base->currencies->GetCurrencyAmount(currencyId); }
    void SetAmount(const std::string& currencyId, double amount) {
        base->currencies->SetCurrencyAmount(currencyId, amount);
    }
    int64_t Now() const { return base->timer->timestamp(); }
    // One frame `ms` later on the stepped clock.
    static void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }

    // Declared in construction order, since members are destroyed in reverse: each service is
    // released before what it was built from.
    Engine::Ref<Ticwork::EngineEventListener> listener;
    std::unique_ptr<EconomyTestSupport::EconomyWorld> base;
    std::shared_ptr<Ticwork::Economy> economy;
    std::shared_ptr<Ticwork::RewardManager> rewards;
};

// The producers' events, the currency changes and the reward grants, as
// lines in dispatch order:
//   "buy nest_1 0->1", "collect nest_1 x3", "units nest_1 +15 0->2", "automate nest_1",
//   "hit nest_1 0->2", "payout nest_1 0->2", "speed nest_1 0->1000",
//   "state nest_1 WaitToBuy->Produce", "initialized nest_1 Produce",
//   "coins 10->8", "granted reward_10 gems 517".
class ProducerJournal {
public:
    // The handlers are bound to this object's address, which is why the journal can be neither
    // copied nor assigned.
    explicit ProducerJournal(Ticwork::IEventManager& bus) : _bus(bus) { Listen(true); }
    ~ProducerJournal() { Listen(false); }
    ProducerJournal(const ProducerJournal&) = delete;
    ProducerJournal& operator=(const ProducerJournal&) = delete;

    // Only the lines that start with one of `prefixes`.
    Lines Only(const std::vector<std::string>& prefixes) const {
        Lines kept;
        // Lines stay in dispatch order and the match is plain text, so "buy nest_1" also keeps
        // "buy nest_10 0->1"; end the prefix with a space to select one id.
        for (const std::string& line : lines)
            for (const std::string& prefix : prefixes)
                if (line.compare(0, prefix.size(), prefix) == 0) {
                    kept.push_back(line);
                    // Stops at the first matching prefix, so a line that fits both "co" and
                    // "coins" is kept once.
                    break;
                }
        return kept;
    }

    // Grows by one entry for each handled event and is never emptied by the journal; a test that
    // wants only the next step's lines can clear it first.
    Lines lines;

private:
    // Producers, currencies and rewards all pass through here; an event without its entity still
    // leaves a readable line.
    static std::string Id(const std::shared_ptr<Ticwork::IEntityController>& entity) {
        return entity ? entity->staticDataId() : "<none>";
    }
    static std::string N(double value) { return Ticwork::EconomyText::Number(value); }
    static std::string Indices(int32_t from, int32_t to) { return std::to_string(from) + "->" + std::to_string(to); }

    template <class T>
    void Toggle(bool on, void (ProducerJournal::*method)(T&)) {
        // T is deduced from the handler's parameter, so the subscribed event type cannot drift
        // from the signature. Unsubscribing builds a new delegate, which relies on the same object
        // and method matching the one registered earlier.
        if (on)
            _bus.Subscribe<T>(Engine::MakeDelegate(this, method));
        else
            _bus.Unsubscribe<T>(Engine::MakeDelegate(this, method));
    }
    // One list serves both directions, so each subscription has its removal. A new handler needs a
    // line here to be called at all.
    void Listen(bool on) {
        Toggle(on, &ProducerJournal::OnBuy);
        Toggle(on, &ProducerJournal::OnCollect);
        Toggle(on, &ProducerJournal::OnUnits);
        Toggle(on, &ProducerJournal::OnAutomate);
        Toggle(on, &ProducerJournal::OnHit);
        Toggle(on, &ProducerJournal::OnPayout);
        Toggle(on, &ProducerJournal::OnSpeed);
        Toggle(on, &ProducerJournal::OnState);
        Toggle(on, &ProducerJournal::OnInitialized);
        Toggle(on, &ProducerJournal::OnCurrency);
        Toggle(on, &ProducerJournal::OnGranted);
    }

    void OnBuy(Ticwork::BuyBaseCollectorPlayerEvent& e) {
        std::string line = "buy " + Id(e.baseCollectorEntity());
        // The handler takes the base purchase event; only a generator purchase carries target
        // indices, so other producers give just "buy" and the id.
        if (auto* generator = dynamic_cast<Ticwork::BuyGeneratorPlayerEvent*>(&e))
            line += " " + Indices(generator->startingUnitTargetIndex(), generator->finalUnitTargetIndex());
        lines.push_back(line);
    }
    void OnCollect(Ticwork::CollectFromBaseCollectorPlayerEvent& e) {
        lines.push_back("collect " + Id(e.baseCollectorEntity()) + " x" + std::to_string(e.count()));
    }
    // The plus sign is fixed text before the value. The pair after it holds unit target indices,
    // not unit counts: "+15 0->2" means 15 units moved the index from 0 to 2.
    void OnUnits(Ticwork::IncrementGeneratorUnitPlayerEvent& e) {
        lines.push_back("units " + Id(e.generatorEntity()) + " +" + std::to_string(e.value()) + " " +
                        Indices(e.startingUnitTargetIndex(), e.finalUnitTargetIndex()));
    }
    void OnAutomate(Ticwork::AutomateGeneratorPlayerEvent& e) {
        lines.push_back("automate " + Id(e.generatorEntity()));
    }
    // A jump over several targets within one event is one line, such as "0->2".
    void OnHit(Ticwork::GeneratorUnitTargetHitEvent& e) {
        lines.push_back("hit " + Id(e.generatorEntity()) + " " + Indices(e.previousIndex(), e.newIndex()));
    }
    void OnPayout(Ticwork::BaseCollectorPayoutChangedEvent& e) {
        lines.push_back("payout " + Id(e.baseCollectorEntity()) + " " + N(e.previousPayout()) + "->" +
                        N(e.currentPayout()));
    }
    void OnSpeed(Ticwork::BaseCollectorSpeedChangedEvent& e) {
        lines.push_back("speed " + Id(e.baseCollectorEntity()) + " " + N(e.previousSpeed()) + "->" +
                        N(e.currentSpeed()));
    }
    void OnState(Ticwork::BaseCollectorStateChangedEvent& e) {
        lines.push_back("state " + Id(e.baseCollectorEntity()) + " " + StateName(e.previousState()) + "->" +
                        StateName(e.currentState()));
    }
    // This event is written with its current state alone, so the line has no arrow, unlike a state
    // change.
    void OnInitialized(Ticwork::BaseCollectorInitializedEvent& e) {
        lines.push_back("initialized " + Id(e.baseCollectorEntity()) + " " + StateName(e.currentState()));
    }
    void OnCurrency(Ticwork::CurrencyChangedEvent& e) {
        // Starts with the currency id instead of a verb, so currency changes are filtered by id,
        // for example with the prefix "coins ".
        lines.push_back(Id(e.currency()) + " " + N(e.oldValue()) + "->" + N(e.newValue()));
    }
    void OnGranted(Ticwork::RewardGrantedEvent& e) {
        std::string line = "granted " + Id(e.reward());
        // All currencies of one grant share a line as id and amount pairs: gems 517 and coins 5
        // would end in "gems 517 coins 5". A grant without currencies stops after the reward id.
        for (const Ticwork::CurrencyAmount& amount : e.currencyRewarded())
            line += " " + amount.currencyId() + " " + N(amount.currencyAmount());
        lines.push_back(line);
    }

    // Not owned; the destructor unsubscribes through it, so the bus must outlive the journal.
    Ticwork::IEventManager& _bus;
};

} // namespace ProducerEntityTestSupport
