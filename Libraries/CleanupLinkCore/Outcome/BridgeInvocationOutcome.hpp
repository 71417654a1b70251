/*
 * Holds the end of a call as exactly one of four cases, each with its own payload. The constructor
 * is private, so other code makes outcomes through the named factories and reads them by visiting
 * `value()` or asking `as<Case>()`. Equality and hash both take in the case and its payload, which
 * lets outcomes serve as keys.
 */
#pragma once

#include <CleanupLinkCore/Outcome/BridgeUnservedReason.hpp>
#include <CleanupLinkCore/Wire/BridgeInvocationResult.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace CleanupLinkCore {

/// How one bridged call ended.
class BridgeInvocationOutcome {
public:
    /// The worker's result exactly as sent, an error result included.
    struct Served {
        BridgeInvocationResult result;
        friend bool operator==(const Served&, const Served&) = default;
    };
    // Kept apart from `Lost` because here the request certainly did not go out, whereas `Lost` has
    // to say whether it did.
    struct Unserved {
        BridgeUnservedReason reason;
        friend bool operator==(const Unserved&, const Unserved&) = default;
    };
    /// The link failed during the call; with `requestSent` the worker may have done part or all of the work.
    struct Lost {
        bool requestSent = false;
        friend bool operator==(Lost, Lost) = default;
    };
    struct Cancelled {
        friend bool operator==(Cancelled, Cancelled) = default;
    };
    using Value = std::variant<Served, Unserved, Lost, Cancelled>;

    [[nodiscard]] static BridgeInvocationOutcome served(BridgeInvocationResult result) {
        return BridgeInvocationOutcome(Served{std::move(result)});
    }
    [[nodiscard]] static BridgeInvocationOutcome unserved(BridgeUnservedReason reason) {
        return BridgeInvocationOutcome(Unserved{std::move(reason)});
    }
    [[nodiscard]] static BridgeInvocationOutcome lost(bool requestSent) {
        return BridgeInvocationOutcome(Lost{requestSent});
    }
    [[nodiscard]] static BridgeInvocationOutcome cancelled() { return BridgeInvocationOutcome(Cancelled{}); }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    // Null when another case is held. The pointer leads into this outcome, so it must not outlive
    // it or be used after the outcome is assigned anew.
    template <typename Case> [[nodiscard]] const Case* as() const noexcept { return std::get_if<Case>(&value_); }
    // Lets the holder change the payload or move it out; the outcome still counts as the same case
    // afterwards.
    template <typename Case> [[nodiscard]] Case* as() noexcept { return std::get_if<Case>(&value_); }
    /// "served", "unserved(helloTimedOut)", "lost(requestSent: true)", "cancelled".
    [[nodiscard]] std::string description() const;

    // Different cases are unequal, and equal cases compare payloads: `lost(true)` differs from
    // `lost(false)`, while two `cancelled()` are equal.
    friend bool operator==(const BridgeInvocationOutcome&, const BridgeInvocationOutcome&) = default;
    [[nodiscard]] std::size_t hash() const;

private:
    explicit BridgeInvocationOutcome(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace CleanupLinkCore

// Allows outcomes in unordered containers. `hash()` may only use what `==` compares, or equal keys
// would land in different buckets.
template <> struct std::hash<CleanupLinkCore::BridgeInvocationOutcome> {
    std::size_t operator()(const CleanupLinkCore::BridgeInvocationOutcome& value) const { return value.hash(); }
};
