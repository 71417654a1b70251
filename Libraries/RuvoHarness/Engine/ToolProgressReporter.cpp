/*
 * Normalises a report outside the state's lock, then tests the state and delivers in one locked
 * step, so finish() cannot fall between test and delivery.
 */
#include <RuvoHarness/Engine/ToolProgressReporter.hpp>

namespace RuvoHarness {

void ToolProgressReporter::report(const ToolExecutionProgress& progress) {
    auto normalized = progress.normalized();
    if (!normalized) {
        return;
    }
    (void)state_.mutate([&](State& state) {
        if (state == State::active) {
            deliver_(*normalized);
        }
    });
}

void ToolProgressReporter::finish() {
    (void)state_.mutate([](State& state) { state = State::finished; });
}

} // namespace RuvoHarness
