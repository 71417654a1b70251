/*
 * Records which of four obstacles kept a call from being served, with details where a case has
 * them. Reasons are made through the named factories, since the constructor is private, and read
 * by visiting `value()`. Equality, hash and description all cover the case together with its
 * details.
 */
#pragma once

#include <CleanupLinkCore/Outcome/WorkerStartFailure.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace CleanupLinkCore {

/// Why a call never reached a worker; in every case the request was never sent.
class BridgeUnservedReason {
public:
    /// The skill server has no host application to start.
    struct NoHostApp {
        // With no members, two of these are always equal, so the variant's case alone decides the
        // comparison.
        friend bool operator==(NoHostApp, NoHostApp) = default;
    };
    // Wraps the finer cause, so that callers can treat all start failures alike or look into
    // `failure`.
    struct StartFailed {
        WorkerStartFailure failure;
        friend bool operator==(StartFailed, StartFailed) = default;
    };
    struct HelloTimedOut {
        friend bool operator==(HelloTimedOut, HelloTimedOut) = default;
    };
    /// The worker greeted with `worker`; `client` is this build's contract.
    struct ContractMismatch {
        // Both numbers have the same type and are filled by position, worker first. Swapped
        // arguments would compile and merely report the mismatch the wrong way round.
        std::int64_t worker = 0;
        std::int64_t client = 0;
        friend bool operator==(ContractMismatch, ContractMismatch) = default;
    };
    using Value = std::variant<NoHostApp, StartFailed, HelloTimedOut, ContractMismatch>;

    [[nodiscard]] static BridgeUnservedReason noHostApp() { return BridgeUnservedReason(NoHostApp{}); }
    [[nodiscard]] static BridgeUnservedReason startFailed(WorkerStartFailure failure) {
        return BridgeUnservedReason(StartFailed{failure});
    }
    [[nodiscard]] static BridgeUnservedReason helloTimedOut() { return BridgeUnservedReason(HelloTimedOut{}); }
    [[nodiscard]] static BridgeUnservedReason contractMismatch(std::int64_t worker, std::int64_t client) {
        return BridgeUnservedReason(ContractMismatch{worker, client});
    }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    /// "startFailed(codeCheckFailed)", "contractMismatch(worker: 3, client: 4)", ...
    [[nodiscard]] std::string description() const;

    // The details count: `contractMismatch(3, 4)` and `contractMismatch(4, 3)` are different
    // reasons.
    friend bool operator==(const BridgeUnservedReason&, const BridgeUnservedReason&) = default;
    [[nodiscard]] std::size_t hash() const;

private:
    // Copying is enough here, as the cases hold at most an enum or two integers.
    explicit BridgeUnservedReason(Value value) : value_(value) {}
    Value value_;
};

} // namespace CleanupLinkCore

// Forwards to `hash()`, so that reasons can be keys in unordered containers and
// `BridgeInvocationOutcome` has a hash to build on.
template <> struct std::hash<CleanupLinkCore::BridgeUnservedReason> {
    std::size_t operator()(const CleanupLinkCore::BridgeUnservedReason& value) const { return value.hash(); }
};
