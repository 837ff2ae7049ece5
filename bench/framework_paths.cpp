// The framework's hot paths on their own: amount texts beside the standard
// library's shortest digits of the same numbers, timer subscribe/unsubscribe
// churn among many listeners (a generator restarting its cycle), a refresh of
// every listener's timer at once, one timer pass, and one event's trip out of
// its pool, through the bus and back.
#include "engine/core/Log.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "idle/NumberFormatter.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace FrameworkPathsBench {

using namespace Ticwork;
using Ticwork::Tools::Common::NumberFormatter;

// Amounts as a game shows them: mostly whole or two-decimal values from a few
// units up to the two-letter suffixes, a few below 1000.
const std::vector<double>& Amounts() {
    static const std::vector<double> amounts = [] {
        std::mt19937_64 random(25);
        std::uniform_real_distribution<double> mantissa(1.0, 1000.0);
        std::uniform_int_distribution<int> exponent(0, 30);
        std::vector<double> values;
        for (int i = 0; i < 4096; ++i) {
            double value = mantissa(random) * std::pow(1000.0, exponent(random));
            if (i % 3 == 0)
                value = std::round(value);
            values.push_back(value);
        }
        return values;
    }();
    return amounts;
}

void BM_ToChars(benchmark::State& state) {
    const std::vector<double>& amounts = Amounts();
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), amounts[i++ & 4095]);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToChars);

void BM_FormatDouble(benchmark::State& state) {
    const std::vector<double>& amounts = Amounts();
    size_t i = 0;
    for (auto _ : state) {
        std::string text = NumberFormatter::FormatDouble(amounts[i++ & 4095]);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDouble);

class LoopTimer : public ITimerListener {
public:
    explicit LoopTimer(int64_t duration) : _subscription(std::make_shared<TimerSubscription>(duration, true)) {}
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _subscription; }
    void UpdateProgression(float progression) override { benchmark::DoNotOptimize(progression); }
    void OnTimerEnded(int64_t count) override { benchmark::DoNotOptimize(count); }

private:
    std::shared_ptr<TimerSubscription> _subscription;
};
ENGINE_CLASS(LoopTimer, ITimerListener);

struct Timers {
    explicit Timers(int count) {
        Engine::Log::SetStderrEnabled(false);
        service = std::make_unique<TimerService>(nullptr);
        Engine::Log::SetStderrEnabled(true);
        for (int i = 0; i < count; ++i) {
            listeners.push_back(std::make_shared<LoopTimer>(1000 + i));
            service->Subscribe(listeners.back());
        }
    }
    std::unique_ptr<TimerService> service;
    std::vector<std::shared_ptr<LoopTimer>> listeners;
};

// One listener unsubscribed and subscribed again, round the list.
void BM_TimerChurn(benchmark::State& state) {
    Timers timers(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const std::shared_ptr<LoopTimer>& listener = timers.listeners[i++ % timers.listeners.size()];
        timers.service->Unsubscribe(listener.get());
        timers.service->Subscribe(listener);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimerChurn)->Arg(50)->Arg(1000);

// Every listener's timer restarted, as a refresh of all generators does.
void BM_TimerRefreshAll(benchmark::State& state) {
    Timers timers(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const std::shared_ptr<LoopTimer>& listener : timers.listeners) {
            timers.service->Unsubscribe(listener.get());
            timers.service->Subscribe(listener);
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerRefreshAll)->Arg(50)->Arg(1000);

// One evaluation pass over every listener.
void BM_TimerPass(benchmark::State& state) {
    Timers timers(static_cast<int>(state.range(0)));
    int64_t now = timers.service->timestamp();
    for (auto _ : state)
        timers.service->SetTime(now += 16);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerPass)->Arg(50)->Arg(1000);

class NoticeEvent : public virtual IEvent {
public:
    NoticeEvent() : _typesToDispatchAs(EventTypes<NoticeEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override { amount = 0; }
    double amount = 0;

protected:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(NoticeEvent, IEvent);

// Dispatched as itself and as its base, as the upgrade commands are.
class SpendPlayerEvent : public NoticeEvent, public IPlayerStateEvent {
public:
    SpendPlayerEvent() { _typesToDispatchAs = EventTypes<SpendPlayerEvent, NoticeEvent>(); }
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override { NoticeEvent::OnReturnToPool(); }
    void Apply() override { benchmark::DoNotOptimize(amount); }
};
ENGINE_CLASS(SpendPlayerEvent, NoticeEvent, IPlayerStateEvent);

struct Receiver {
    void OnSpend(SpendPlayerEvent& event) { total += event.amount; }
    void OnNotice(NoticeEvent& event) { total += event.amount; }
    double total = 0;
};

void BM_EventGetDispatch(benchmark::State& state) {
    auto pools = std::make_shared<EventPools>();
    pools->AddEventToPool<SpendPlayerEvent>();
    EventManager bus(pools);
    Receiver receiver;
    bus.Subscribe<SpendPlayerEvent>(Engine::MakeDelegate(&receiver, &Receiver::OnSpend));
    bus.Subscribe<NoticeEvent>(Engine::MakeDelegate(&receiver, &Receiver::OnNotice));
    for (auto _ : state) {
        std::shared_ptr<SpendPlayerEvent> event = bus.Get<SpendPlayerEvent>();
        event->amount = 1;
        bus.Dispatch(event);
    }
    benchmark::DoNotOptimize(receiver.total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventGetDispatch);

} // namespace FrameworkPathsBench

BENCHMARK_MAIN();
