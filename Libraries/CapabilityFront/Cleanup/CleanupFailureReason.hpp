#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// Why part of a clean was not removed. The case order is part of the hash and of the result documents' mapping.
class CleanupFailureReason {
public:
    struct AppsOpen {
        /// The open apps, whose items stayed.
        std::vector<std::string> names;
        friend bool operator==(const AppsOpen&, const AppsOpen&) = default;
    };
    /// The host's helper tool was not allowed.
    struct HelperNotAllowed {
        friend bool operator==(const HelperNotAllowed&, const HelperNotAllowed&) = default;
    };
    struct NoPermission {
        friend bool operator==(const NoPermission&, const NoPermission&) = default;
    };
    struct DisksNotConnected {
        std::vector<std::string> names;
        friend bool operator==(const DisksNotConnected&, const DisksNotConnected&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    using Value = std::variant<AppsOpen, HelperNotAllowed, NoPermission, DisksNotConnected, Unknown>;

    explicit CleanupFailureReason(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static CleanupFailureReason appsOpen(std::vector<std::string> names) {
        return CleanupFailureReason(AppsOpen{std::move(names)});
    }
    [[nodiscard]] static CleanupFailureReason helperNotAllowed() { return CleanupFailureReason(HelperNotAllowed{}); }
    [[nodiscard]] static CleanupFailureReason noPermission() { return CleanupFailureReason(NoPermission{}); }
    [[nodiscard]] static CleanupFailureReason disksNotConnected(std::vector<std::string> names) {
        return CleanupFailureReason(DisksNotConnected{std::move(names)});
    }
    [[nodiscard]] static CleanupFailureReason unknown() { return CleanupFailureReason(Unknown{}); }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    /// The names an `appsOpen` or `disksNotConnected` reason carries; none for the other cases.
    [[nodiscard]] const std::vector<std::string>* names() const noexcept;

    friend bool operator==(const CleanupFailureReason&, const CleanupFailureReason&) = default;

private:
    Value value_;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupFailureReason> {
    /// The case's position, then for the cases with names their count and each name.
    std::size_t operator()(const CapabilityFront::CleanupFailureReason& reason) const;
};
