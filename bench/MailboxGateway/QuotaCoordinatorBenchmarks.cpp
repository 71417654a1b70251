#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using MailboxGateway::GmailQuotaCoordinator;
using MailboxGateway::GmailQuotaPriority;

// An immediate grant on the system clock: a cost of 0 always fits.
void immediateGrantOnTheMonotonicClock(benchmark::State& state) {
    const auto coordinator = GmailQuotaCoordinator::make(250);
    for (auto _ : state) {
        coordinator->acquire(0, GmailQuotaPriority::background);
    }
}
BENCHMARK(immediateGrantOnTheMonotonicClock);

// An immediate grant that takes a unit: the clock moves 10 ms per reading, so the bucket never runs dry.
void immediateGrantOfOneUnit(benchmark::State& state) {
    std::uint64_t now = 0;
    const auto coordinator = GmailQuotaCoordinator::make(250, [&now] { return now += 10'000'000; });
    for (auto _ : state) {
        coordinator->acquire(1, GmailQuotaPriority::userAction);
    }
}
BENCHMARK(immediateGrantOfOneUnit);

} // namespace
