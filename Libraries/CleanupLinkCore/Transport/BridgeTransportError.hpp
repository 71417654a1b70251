#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace CleanupLinkCore {

/// Why a payload could not be sent.
class BridgeTransportError {
public:
    /// There is no open link to send on.
    struct NotConnected {
        friend bool operator==(const NotConnected&, const NotConnected&) = default;
    };
    /// A send failed; `reason` says why.
    struct DeliveryFailed {
        std::string reason;
        friend bool operator==(const DeliveryFailed&, const DeliveryFailed&) = default;
    };
    using Value = std::variant<NotConnected, DeliveryFailed>;

    [[nodiscard]] static BridgeTransportError notConnected() { return BridgeTransportError(NotConnected{}); }
    [[nodiscard]] static BridgeTransportError deliveryFailed(std::string reason) {
        return BridgeTransportError(DeliveryFailed{std::move(reason)});
    }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    [[nodiscard]] bool isNotConnected() const noexcept { return value_.index() == 0; }
    /// The reason of `deliveryFailed`; nullptr for `notConnected`.
    [[nodiscard]] const std::string* deliveryFailureReason() const noexcept {
        const auto* failed = std::get_if<DeliveryFailed>(&value_);
        return failed ? &failed->reason : nullptr;
    }
    /// The case name, and the reason of `deliveryFailed`: "notConnected", "deliveryFailed(Broken pipe)".
    [[nodiscard]] std::string description() const {
        const std::string* reason = deliveryFailureReason();
        return reason ? "deliveryFailed(" + *reason + ")" : "notConnected";
    }

    friend bool operator==(const BridgeTransportError&, const BridgeTransportError&) = default;

private:
    explicit BridgeTransportError(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace CleanupLinkCore

template <> struct std::hash<CleanupLinkCore::BridgeTransportError> {
    std::size_t operator()(const CleanupLinkCore::BridgeTransportError& error) const {
        const std::string* reason = error.deliveryFailureReason();
        return reason ? std::hash<std::string>{}(*reason) ^ 0x9e3779b9U : 0;
    }
};
