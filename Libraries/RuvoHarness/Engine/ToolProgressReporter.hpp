#pragma once

#include <RuvoHarness/Tools/ToolExecutionProgress.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <functional>

namespace RuvoHarness {

/// Carries one call's progress reports to the engine's events until the call is finished. Reports are delivered
/// inside the state's lock, so once `finish()` has returned nothing more is delivered, and a delivery under way
/// holds `finish()` back until it is done.
class ToolProgressReporter {
public:
    enum class State { active, finished };

    /// Receives each normalised report; it must not call back into the same reporter.
    using Deliver = std::function<void(const ToolExecutionProgress&)>;

    explicit ToolProgressReporter(Deliver deliver) : deliver_(std::move(deliver)) {}
    ToolProgressReporter(const ToolProgressReporter&) = delete;
    ToolProgressReporter& operator=(const ToolProgressReporter&) = delete;

    /// Delivers the normalised report while active; a report that normalises to nothing, or comes after
    /// `finish()`, is dropped. Callable from any thread.
    void report(const ToolExecutionProgress& progress);
    /// Ends delivery for good; callable more than once.
    void finish();

    [[nodiscard]] State state() const { return state_.value(); }

private:
    RuvoFoundationExtensions::Atomic<State> state_{State::active};
    Deliver deliver_;
};

} // namespace RuvoHarness
