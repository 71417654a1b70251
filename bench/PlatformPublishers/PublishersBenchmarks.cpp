#include <Platform/Publishers/Publishers.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <vector>

namespace {

using namespace Platform::Publishers;

// One million values through map, removeDuplicates and a sink; every second value is a duplicate.
void millionValuesThroughMapRemoveDuplicatesSink(benchmark::State& state) {
    std::vector<std::int64_t> values(1'000'000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = std::int64_t(i / 2);
    }
    const auto publisher = Platform::Publishers::sequence<std::int64_t>(std::move(values))
                               .map([](std::int64_t v) { return v * 3; })
                               .removeDuplicates();
    for (auto _ : state) {
        std::int64_t sum = 0;
        auto cancellable = publisher.sink([&](const std::int64_t& v) { sum += v; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(millionValuesThroughMapRemoveDuplicatesSink)->Unit(benchmark::kMillisecond);

void sendToSubjectWithTenSubscribers(benchmark::State& state) {
    PassthroughSubject<int> subject;
    CancellableSet subscriptions;
    std::int64_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        subject.sink([&](const int& v) { sum += v; }).store(subscriptions);
    }
    int value = 0;
    for (auto _ : state) {
        subject.send(++value);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(sendToSubjectWithTenSubscribers);

// How late timed work on a serial queue runs after its time (the counter, in microseconds).
void timedWorkLateness(benchmark::State& state) {
    auto serial = DispatchQueueScheduler::serial("bench.timed");
    double totalLateness = 0;
    double worstLateness = 0;
    for (auto _ : state) {
        const auto due = serial.now() + Platform::Concurrency::Duration::milliseconds(2);
        std::promise<Scheduler::Instant> ran;
        auto timer = serial.schedule(due, [&] { ran.set_value(serial.now()); });
        const double lateness = (ran.get_future().get() - due).toSeconds() * 1e6;
        totalLateness += lateness;
        worstLateness = std::max(worstLateness, lateness);
    }
    state.counters["lateness_us"] = totalLateness / double(state.iterations());
    state.counters["worst_lateness_us"] = worstLateness;
}
BENCHMARK(timedWorkLateness)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
