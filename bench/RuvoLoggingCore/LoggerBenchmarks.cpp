/*
 * Measures what one log call costs in time and heap allocations: filtered out by every
 * destination, delivered to three of them, and both again while a turn id is set. spdlog's
 * filtered call serves as the comparison. To count allocations, the global operator new is
 * replaced for the whole program. The single-threaded logger benchmarks read the counter just
 * before their loop and divide the growth by the iterations.
 */
#include <RuvoLoggingCore/LogContext.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because threads allocate at the same time. It is constant-initialised, so allocations
// made by other static initialisers already find it ready.
std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    // Relaxed is enough: only the total matters, and no other data is ordered by it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer even for size zero.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
// The compiler may call the sized form instead of the plain one, so both have to release to
// malloc's heap.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace RuvoLoggingCore;

class NullDestination final : public LoggerDestination {
public:
    explicit NullDestination(LogLevel minimum) : minimum_(minimum) {}
    std::string identifier() const override { return "null"; }
    LogLevel minimumLogLevel() const override { return minimum_; }
    void log(std::string_view, LogLevel, std::string_view message) override { benchmark::DoNotOptimize(message); }

private:
    LogLevel minimum_;
};

Logger makeLogger(LogLevel minimum) {
    // Two destinations go to bootstrap and a third to the sub-logger, which makes up the three of
    // the delivery benchmarks. All have the same minimum, so a line is taken by all or by none.
    Logger::bootstrap({std::make_shared<NullDestination>(minimum), std::make_shared<NullDestination>(minimum)});
    return Logger::root().subLogger("Bench", {std::make_shared<NullDestination>(minimum)}, true);
}

// before must be read after the logger is built, or its construction would be charged to the
// calls. For example, 3,000 new allocations over 1,000 iterations show as 3.
void countAllocations(benchmark::State& state, long before) {
    state.counters["allocations/call"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

/// A line below every destination's minimum: one snapshot of the process-wide list, nothing built.
void BM_LogFilteredOutEverywhere(benchmark::State& state) {
    const Logger logger = makeLogger(LogLevel::error);
    const long before = allocations.load();
    for (auto _ : state) {
        logger.log(LogLevel::verbose, "a line nobody takes");
    }
    countAllocations(state, before);
}
BENCHMARK(BM_LogFilteredOutEverywhere);

/// The same call from eight threads at once on one shared logger: the cost per call should not grow.
void BM_LogFilteredOutEverywhereFromManyThreads(benchmark::State& state) {
    // Each benchmark thread runs this function; the static makes them share one logger and
    // bootstrap only once. Allocations are not reported, since the process-wide counter would mix
    // those of all threads.
    static const Logger logger = makeLogger(LogLevel::error);
    for (auto _ : state) {
        logger.log(LogLevel::verbose, "a line nobody takes");
    }
}
BENCHMARK(BM_LogFilteredOutEverywhereFromManyThreads)->Threads(1)->Threads(8);

/// The peer: spdlog's filtered call on a logger with a null sink, from one and from eight threads.
void BM_PeerSpdlogFilteredOut(benchmark::State& state) {
    static const auto logger = [] {
        auto made = std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>());
        // trace lies below err, so the call is turned away by the level check and never reaches
        // the sink.
        made->set_level(spdlog::level::err);
        return made;
    }();
    for (auto _ : state) {
        logger->trace("a line nobody takes");
    }
}
BENCHMARK(BM_PeerSpdlogFilteredOut)->Threads(1)->Threads(8);

void BM_LogFilteredOutInsideATurn(benchmark::State& state) {
    const Logger logger = makeLogger(LogLevel::error);
    LogContext::turnLocal().withValue("6F9619FF-8B86-D011-B42D-00C04FC964FF", [&] {
        // Read inside the callback, so setting the turn id is not counted; the timed loop leaves
        // it out too.
        const long before = allocations.load();
        for (auto _ : state) {
            logger.log(LogLevel::verbose, "a line nobody takes");
        }
        countAllocations(state, before);
    });
}
BENCHMARK(BM_LogFilteredOutInsideATurn);

void BM_LogDeliveredToThreeDestinations(benchmark::State& state) {
    // With the lowest minimum used here, the info line passes every destination's filter.
    const Logger logger = makeLogger(LogLevel::verbose);
    const long before = allocations.load();
    for (auto _ : state) {
        logger.log(LogLevel::info, "a line everybody takes");
    }
    countAllocations(state, before);
}
BENCHMARK(BM_LogDeliveredToThreeDestinations);

void BM_LogDeliveredInsideATurn(benchmark::State& state) {
    const Logger logger = makeLogger(LogLevel::verbose);
    LogContext::turnLocal().withValue("6F9619FF-8B86-D011-B42D-00C04FC964FF", [&] {
        // As in the filtered case, counting starts once the turn id is set, so a difference from
        // the delivery benchmark without a turn comes from the calls themselves.
        const long before = allocations.load();
        for (auto _ : state) {
            logger.log(LogLevel::info, "a line everybody takes");
        }
        countAllocations(state, before);
    });
}
BENCHMARK(BM_LogDeliveredInsideATurn);

} // namespace
