#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace CapabilityFront {

/// The user's answer to a confirmation card.
class CleanupConfirmation {
public:
    /// The user confirmed the selection of this version, which the clean then expects.
    struct Confirmed {
        std::string selectionVersion;
        friend bool operator==(const Confirmed&, const Confirmed&) = default;
    };
    /// The user declined; nothing is cleaned.
    struct Declined {
        friend bool operator==(Declined, Declined) = default;
    };
    /// The card was replaced before an answer.
    struct Replaced {
        friend bool operator==(Replaced, Replaced) = default;
    };
    /// The card was not available for this confirmation.
    struct Unavailable {
        friend bool operator==(Unavailable, Unavailable) = default;
    };
    /// No card was shown.
    struct NotShown {
        friend bool operator==(NotShown, NotShown) = default;
    };
    /// The cases in declaration order.
    using Value = std::variant<Confirmed, Declined, Replaced, Unavailable, NotShown>;

    explicit CleanupConfirmation(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static CleanupConfirmation confirmed(std::string selectionVersion) {
        return CleanupConfirmation(Confirmed{std::move(selectionVersion)});
    }
    [[nodiscard]] static CleanupConfirmation declined() { return CleanupConfirmation(Declined{}); }
    [[nodiscard]] static CleanupConfirmation replaced() { return CleanupConfirmation(Replaced{}); }
    [[nodiscard]] static CleanupConfirmation unavailable() { return CleanupConfirmation(Unavailable{}); }
    [[nodiscard]] static CleanupConfirmation notShown() { return CleanupConfirmation(NotShown{}); }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    /// The confirmed version; none for the other answers.
    [[nodiscard]] const std::string* confirmedVersion() const noexcept {
        const auto* confirmed = std::get_if<Confirmed>(&value_);
        return confirmed == nullptr ? nullptr : &confirmed->selectionVersion;
    }

    friend bool operator==(const CleanupConfirmation&, const CleanupConfirmation&) = default;

private:
    Value value_;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupConfirmation> {
    /// The case's position, then the confirmed version.
    std::size_t operator()(const CapabilityFront::CleanupConfirmation& confirmation) const noexcept;
};
