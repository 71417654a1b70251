#pragma once

#include <AgentAbilitiesCore/Catalog/InterruptionClass.hpp>
#include <AgentAbilitiesCore/Definitions/WorkerFailureText.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <variant>
#include <vector>

namespace AgentAbilitiesCore {

/// The skill server's answers for a call its worker did not serve: still starting, not started, missing, of another
/// version, switched off, cut off during the call, or cancelled by the host.
struct WorkerFailureTexts {
    WorkerFailureTexts() = delete;

    /// How a running call was cut off.
    enum class Interruption {
        /// The worker quit.
        lost,
        /// Something went wrong inside the worker.
        internalError,
        /// The worker did not answer in time.
        timedOut,
    };
    static constexpr std::array allInterruptions{Interruption::lost, Interruption::internalError,
                                                 Interruption::timedOut};
    /// "app_terminated", "internal_error", "timed_out".
    [[nodiscard]] static std::string_view code(Interruption interruption);

    /// Why the worker did not serve a call.
    class Failure {
    public:
        /// `repeated`: it happened again for the same call.
        struct Starting {
            bool repeated = false;
            friend bool operator==(const Starting&, const Starting&) = default;
        };
        struct StartFailed {
            friend bool operator==(const StartFailed&, const StartFailed&) = default;
        };
        /// The host application is not where the skill expects it.
        struct NoHostApp {
            friend bool operator==(const NoHostApp&, const NoHostApp&) = default;
        };
        /// The host application was updated while the assistant was open.
        struct VersionMismatch {
            friend bool operator==(const VersionMismatch&, const VersionMismatch&) = default;
        };
        /// `repeated`: the call had already been repeated once.
        struct Interrupted {
            Interruption interruption = Interruption::lost;
            InterruptionClass interruptionClass = InterruptionClass::reads;
            bool repeated = false;
            friend bool operator==(const Interrupted&, const Interrupted&) = default;
        };
        /// The user switched off the assistant's use of the host application.
        struct Disabled {
            friend bool operator==(const Disabled&, const Disabled&) = default;
        };
        struct CancelledByHost {
            InterruptionClass interruptionClass = InterruptionClass::reads;
            friend bool operator==(const CancelledByHost&, const CancelledByHost&) = default;
        };
        using Value =
            std::variant<Starting, StartFailed, NoHostApp, VersionMismatch, Interrupted, Disabled, CancelledByHost>;

        [[nodiscard]] static Failure starting(bool repeated) { return Failure(Starting{repeated}); }
        [[nodiscard]] static Failure startFailed() { return Failure(StartFailed{}); }
        [[nodiscard]] static Failure noHostApp() { return Failure(NoHostApp{}); }
        [[nodiscard]] static Failure versionMismatch() { return Failure(VersionMismatch{}); }
        [[nodiscard]] static Failure interrupted(Interruption interruption, InterruptionClass interruptionClass,
                                                 bool repeated) {
            return Failure(Interrupted{interruption, interruptionClass, repeated});
        }
        [[nodiscard]] static Failure disabled() { return Failure(Disabled{}); }
        [[nodiscard]] static Failure cancelledByHost(InterruptionClass interruptionClass) {
            return Failure(CancelledByHost{interruptionClass});
        }

        /// All 48 values: the six without a class, then every interruption by class and repetition, then every
        /// cancellation by class.
        [[nodiscard]] static const std::vector<Failure>& allCases();

        [[nodiscard]] const Value& value() const noexcept { return value_; }
        friend bool operator==(const Failure&, const Failure&) = default;

    private:
        explicit Failure(Value value) : value_(value) {}

        Value value_;
    };

    /// The answer for `failure`.
    [[nodiscard]] static WorkerFailureText text(const Failure& failure);

    /// Whether a call of `interruptionClass` cut off by `interruption` may be repeated once: never for one that
    /// changes files, moves items or runs tasks, and not after the worker quit for one that needs what it kept.
    [[nodiscard]] static bool allowsOneRetry(Interruption interruption, InterruptionClass interruptionClass);

    /// Added to the skill server's own answers with the invalid-input code.
    static constexpr std::string_view invalidArgumentsRule = "Correct the arguments and call the tool again.";
    /// Added to the skill server's own answers with the internal-error code.
    static constexpr std::string_view shellInternalErrorRule =
        "Do not call the tool again in this reply: tell the user that Sparrowick could not do this.";
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::WorkerFailureTexts::Failure> {
    std::size_t operator()(const AgentAbilitiesCore::WorkerFailureTexts::Failure& failure) const noexcept;
};
