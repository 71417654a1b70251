/*
 * Turns a failure of the worker into a code, facts and an instruction for the model. `text`
 * dispatches on the failure's alternative: the ones where the call never ran are answered in
 * place, while `interrupted` and `cancelled` choose their words by what the call was doing. Calls
 * that may have changed something are told not to run again, and calls that only read may be
 * repeated once. `allowsOneRetry` states the same policy as a yes or no, so a change to either has
 * to be matched in the other.
 */
#include <AgentAbilitiesCore/Definitions/WorkerFailureTexts.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <string>
#include <type_traits>

namespace AgentAbilitiesCore {
namespace {

using Interruption = WorkerFailureTexts::Interruption;
using Failure = WorkerFailureTexts::Failure;

constexpr std::string_view callAgainOnce = "Call the same tool again once with the same arguments.";
constexpr std::string_view nothingRemoved = "Nothing was removed.";
// Starts with a comma and ends the sentence, so it is appended to a clause without a full stop:
// "Sparrowick could not start, so this call did not run."
constexpr std::string_view notRun = ", so this call did not run.";

/// What happened, for a call that was doing `activity` ("the clean").
std::string activityLead(Interruption interruption, std::string_view activity) {
    const std::string phrase(activity);
    switch (interruption) {
    case Interruption::lost:
        return "Sparrowick quit before " + phrase + " finished.";
    case Interruption::internalError:
        return "Something went wrong in Sparrowick during " + phrase + ".";
    case Interruption::timedOut:
        return "Sparrowick did not answer in time during " + phrase + ".";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new enumerator is not handled.
    return {};
}

/// What happened, for a call that only read.
std::string readFact(Interruption interruption, bool repeated) {
    switch (interruption) {
    case Interruption::lost:
        return std::string("Sparrowick quit ") + (repeated ? "again " : "") + "before the request finished.";
    case Interruption::internalError:
        return std::string("Something went wrong in Sparrowick") + (repeated ? " again" : "") + ".";
    case Interruption::timedOut:
        return std::string("Sparrowick did not answer in time") + (repeated ? " again" : "") + ".";
    }
    return {};
}

/// "Do not call `tool`" and the rest.
std::string doNotCall(std::string_view tool, std::string_view rest) {
    return "Do not call `" + std::string(tool) + "`" + std::string(rest);
}

// Used for interrupted runs: the listing shows which items remain, but a task leaves no trace
// there, so the text warns that the listing cannot prove a task did not run.
const std::string& checkPerformance() {
    static const std::string text = "Do not call the tool again: call `get_performance` to see which items are still "
                                    "listed (a task's run leaves no trace there), and tell the user what happened.";
    return text;
}

// A clause without a full stop, made to fit between "tell the user that " and ", and offer to try
// again later." in `interrupted`.
std::string_view whatToTell(Interruption interruption) {
    switch (interruption) {
    case Interruption::lost:
        return "Sparrowick quit";
    case Interruption::internalError:
        return "Sparrowick could not do this";
    case Interruption::timedOut:
        return "Sparrowick did not answer";
    }
    return {};
}

// The classes that change things return from their own case and ignore `repeated`, since their
// instruction is the same the first time and later. The classes that only read reach the shared
// answer at the end, except where the lost worker took with it the data the call needs.
WorkerFailureText interrupted(const Failure::Interrupted& failure) {
    const std::string code(WorkerFailureTexts::code(failure.interruption));
    switch (failure.interruptionClass) {
    case InterruptionClass::cleans:
        // The facts say "may", because the cut-off does not tell how far the clean got; a fresh
        // scan is what shows the real state.
        return {code,
                {activityLead(failure.interruption, "the clean"),
                 "Some of the selected items may already be removed or updated."},
                doNotCall("clean_up", " again with this scan: scan again with the same tool and arguments to see what "
                                      "is left, and tell the user what happened.")};
    case InterruptionClass::moves:
        return {code,
                {activityLead(failure.interruption, "the move"), "Some of the items may already be moved."},
                doNotCall("move_items", " again with this scan: scan again with the same tool and arguments to see "
                                        "where the items are, and tell the user what happened.")};
    case InterruptionClass::performs:
        return {code,
                {activityLead(failure.interruption, "the run"),
                 "Some of the tasks may already have run, or some of the items may already be removed."},
                checkPerformance()};
    case InterruptionClass::readsStoredScan:
        // The stored scan went with the worker, so repeating the call could not succeed and a new
        // scan is asked for. After an internal error or a timeout this class gets the general
        // answer below.
        if (failure.interruption == Interruption::lost) {
            return {code,
                    {"Sparrowick quit before the request finished, and the scan is gone with it.",
                     std::string(nothingRemoved)},
                    "Scan again with the same tool and arguments, show the result and wait for the user."};
        }
        break;
    // Only a lost worker loses the record of the steps; the model then sums up from the results it
    // already holds. Other interruptions get the general answer.
    case InterruptionClass::sumsUpRun:
        if (failure.interruption == Interruption::lost) {
            return {code,
                    {"Sparrowick quit before the request finished, and its record of the steps is gone."},
                    doNotCall("finish_run", " again: say in one paragraph what each step did, from the results you "
                                            "have.")};
        }
        break;
    case InterruptionClass::reads:
        break;
    }
    // For a timed-out read, the first answer is "Call the same tool again once with the same
    // arguments." With `repeated` set it becomes "Do not call the tool again in this reply: tell
    // the user that Sparrowick did not answer, and offer to try again later." This is what ends
    // the retries after one.
    const std::string instruction = failure.repeated ? "Do not call the tool again in this reply: tell the user that " +
                                                           std::string(whatToTell(failure.interruption)) +
                                                           ", and offer to try again later."
                                                     : std::string(callAgainOnce);
    return {code, {readFact(failure.interruption, failure.repeated), std::string(nothingRemoved)}, instruction};
}

// A cancellation comes from the host, so no answer here asks for a retry: each says to report the
// stop, and to go on only at the user's wish. As in `interrupted`, the classes that change things
// warn of partial results.
WorkerFailureText cancelled(InterruptionClass interruptionClass) {
    constexpr std::string_view code = "cancelled";
    constexpr std::string_view scanOnlyWhenAsked = "Say that it was stopped. Scan again only when the user asks to go "
                                                   "on.";
    switch (interruptionClass) {
    case InterruptionClass::cleans:
        return {std::string(code),
                {"The clean was stopped before it finished.",
                 "Some of the selected items may already be removed or updated."},
                std::string(scanOnlyWhenAsked)};
    case InterruptionClass::moves:
        return {std::string(code),
                {"The move was stopped before it finished.", "Some of the items may already be moved."},
                std::string(scanOnlyWhenAsked)};
    case InterruptionClass::performs:
        return {std::string(code),
                {"The run was stopped before it finished.",
                 "Some of the tasks may already have run, or some of the items may already be removed."},
                "Say that it was stopped. Call `get_performance` only when the user asks to go on."};
    // These three only read, so they share one answer that can state that nothing was removed.
    case InterruptionClass::readsStoredScan:
    case InterruptionClass::sumsUpRun:
    case InterruptionClass::reads:
        break;
    }
    return {std::string(code),
            {"The request was stopped before it finished.", std::string(nothingRemoved)},
            "Say that it was stopped, and wait for the user."};
}

} // namespace

std::string_view WorkerFailureTexts::code(Interruption interruption) {
    switch (interruption) {
    case Interruption::lost:
        return "app_terminated";
    case Interruption::internalError:
        return "internal_error";
    case Interruption::timedOut:
        return "timed_out";
    }
    return {};
}

// Built on the first call and returned by reference afterwards. The order is fixed: the six values
// without a class, then 3 interruptions × 6 classes × 2 repetitions = 36, then 6 cancellations, 48
// in all. A new alternative of `Failure` has to be added here by hand.
const std::vector<Failure>& Failure::allCases() {
    static const std::vector<Failure> cases = [] {
        std::vector<Failure> all{starting(false), starting(true),    startFailed(),
                                 noHostApp(),     versionMismatch(), disabled()};
        for (const auto interruption : allInterruptions) {
            for (const auto interruptionClass : allInterruptionClasses) {
                all.push_back(interrupted(interruption, interruptionClass, false));
                all.push_back(interrupted(interruption, interruptionClass, true));
            }
        }
        for (const auto interruptionClass : allInterruptionClasses) {
            all.push_back(cancelledByHost(interruptionClass));
        }
        return all;
    }();
    return cases;
}

// The branches are chosen at compile time by the alternative's type. The last one has no test and
// takes `CancelledByHost`; a new alternative without its own branch would land there, and would
// compile only if it has a fitting `interruptionClass`.
WorkerFailureText WorkerFailureTexts::text(const Failure& failure) {
    return std::visit(
        [](const auto& value) -> WorkerFailureText {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Failure::Starting>) {
                // The first time, starting up is expected to pass and one more call is asked for;
                // the second time the answer treats it as not started and stops the model from
                // looping.
                if (value.repeated) {
                    return {"starting",
                            {"Sparrowick did not start" + std::string(notRun)},
                            "Do not call the tool again in this reply: tell the user that Sparrowick did not start, "
                            "and offer to try again later or to open Sparrowick once."};
                }
                return {"starting", {"Sparrowick is still starting" + std::string(notRun)}, std::string(callAgainOnce)};
            } else if constexpr (std::is_same_v<Case, Failure::StartFailed>) {
                return {"start_failed",
                        {"Sparrowick could not start" + std::string(notRun)},
                        "Do not call the tool again: tell the user to open Sparrowick once, and to reinstall "
                        "Sparrowick if that does not help."};
            } else if constexpr (std::is_same_v<Case, Failure::NoHostApp>) {
                return {"unavailable",
                        {"Sparrowick is not installed where its Ruvo skill expects it" + std::string(notRun)},
                        "Do not call the tool again: tell the user to reinstall Sparrowick."};
            } else if constexpr (std::is_same_v<Case, Failure::VersionMismatch>) {
                return {"version_mismatch",
                        {"Sparrowick was updated while Ruvo was open" + std::string(notRun)},
                        "Do not call the tool again: tell the user to quit Ruvo and open it again."};
            } else if constexpr (std::is_same_v<Case, Failure::Disabled>) {
                return {"disabled",
                        {"The user turned off \"Allow Ruvo to use Sparrowick\" in Sparrowick Settings" +
                         std::string(notRun)},
                        "Do not call the tool again: tell the user to turn it on in Sparrowick Settings."};
            } else if constexpr (std::is_same_v<Case, Failure::Interrupted>) {
                return interrupted(value);
            } else {
                return cancelled(value.interruptionClass);
            }
        },
        failure.value());
}

// Agrees with `interrupted` for a call not yet repeated: where this is true the text asks for the
// same call once more, and where it is false it does not. For example, `readsStoredScan` gives
// true for `timedOut` but false for `lost`, since the scan is gone. It does not know whether a
// repeat was already made; the caller has to keep count.
bool WorkerFailureTexts::allowsOneRetry(Interruption interruption, InterruptionClass interruptionClass) {
    switch (interruptionClass) {
    case InterruptionClass::cleans:
    case InterruptionClass::moves:
    case InterruptionClass::performs:
        return false;
    case InterruptionClass::readsStoredScan:
    case InterruptionClass::sumsUpRun:
        return interruption != Interruption::lost;
    case InterruptionClass::reads:
        return true;
    }
    return false;
}

} // namespace AgentAbilitiesCore

// Hashes the alternative's position together with its fields, which matches the defaulted
// equality.
std::size_t std::hash<AgentAbilitiesCore::WorkerFailureTexts::Failure>::operator()(
    const AgentAbilitiesCore::WorkerFailureTexts::Failure& failure) const noexcept {
    using F = AgentAbilitiesCore::WorkerFailureTexts::Failure;
    return std::visit(
        [&](const auto& value) -> std::size_t {
            using Case = std::decay_t<decltype(value)>;
            // Alternatives without fields differ only by this position, as `startFailed` (1) and
            // `disabled` (5) do; without it they would all hash alike. It is read from the failure
            // because the visited value does not know its place in the variant.
            const auto index = failure.value().index();
            if constexpr (std::is_same_v<Case, F::Starting>) {
                return Platform::Foundation::hashValues(index, value.repeated);
            } else if constexpr (std::is_same_v<Case, F::Interrupted>) {
                return Platform::Foundation::hashValues(index, value.interruption, value.interruptionClass,
                                                        value.repeated);
            } else if constexpr (std::is_same_v<Case, F::CancelledByHost>) {
                return Platform::Foundation::hashValues(index, value.interruptionClass);
            } else {
                return Platform::Foundation::hashValues(index);
            }
        },
        failure.value());
}
