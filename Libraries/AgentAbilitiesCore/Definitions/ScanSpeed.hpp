#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace AgentAbilitiesCore {

/// How long a tool's scan takes: quick, slow, or slow only when one input parameter is not given.
class ScanSpeed {
public:
    struct Quick {
        friend bool operator==(const Quick&, const Quick&) = default;
    };
    struct Slow {
        friend bool operator==(const Slow&, const Slow&) = default;
    };
    /// Slow when the parameter named `parameter` is not given.
    struct SlowWithout {
        std::string parameter;
        friend bool operator==(const SlowWithout&, const SlowWithout&) = default;
    };
    using Value = std::variant<Quick, Slow, SlowWithout>;

    [[nodiscard]] static ScanSpeed quick() { return ScanSpeed(Quick{}); }
    [[nodiscard]] static ScanSpeed slow() { return ScanSpeed(Slow{}); }
    [[nodiscard]] static ScanSpeed slowWithout(std::string parameter) {
        return ScanSpeed(SlowWithout{std::move(parameter)});
    }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    /// The parameter name of `slowWithout`; null for the other cases.
    [[nodiscard]] const std::string* slowWithoutParameter() const noexcept {
        const auto* payload = std::get_if<SlowWithout>(&value_);
        return payload ? &payload->parameter : nullptr;
    }

    friend bool operator==(const ScanSpeed&, const ScanSpeed&) = default;

private:
    explicit ScanSpeed(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::ScanSpeed> {
    std::size_t operator()(const AgentAbilitiesCore::ScanSpeed& speed) const noexcept;
};
