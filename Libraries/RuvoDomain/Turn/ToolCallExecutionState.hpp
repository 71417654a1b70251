/*
 * Represents the state of a tool call as a variant in which only the finished case carries data.
 * Factories build the states, value() exposes the variant for case checks, and result() reaches
 * the payload of a finished call. The order of the alternatives matters beyond this header: encode
 * picks the case name by index, and the hash mixes the index in.
 */
#pragma once

#include <RuvoDomain/Turn/ToolCallResult.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <variant>

namespace RuvoDomain {

/// Where a tool call stands. JSON: {"idle":{}}, {"executing":{}}, {"cancelled":{}} or {"finished":{"_0":…}}.
class ToolCallExecutionState {
public:
    // The cases without data compare equal to their own kind, so two idle states are equal through
    // the variant index alone.
    struct Idle {
        friend bool operator==(Idle, Idle) = default;
    };
    struct Executing {
        friend bool operator==(Executing, Executing) = default;
    };
    /// Stopped before it produced a result.
    struct Cancelled {
        friend bool operator==(Cancelled, Cancelled) = default;
    };
    /// Ended with this result, which may itself report failure or cancellation.
    struct Finished {
        ToolCallResult result;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    using Value = std::variant<Idle, Executing, Cancelled, Finished>;

    // Not explicit, so a Value converts implicitly. A bare Idle{} does not, because that would
    // take two user-defined conversions in a row.
    ToolCallExecutionState(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static ToolCallExecutionState idle() { return ToolCallExecutionState(Value(Idle{})); }
    [[nodiscard]] static ToolCallExecutionState executing() { return ToolCallExecutionState(Value(Executing{})); }
    [[nodiscard]] static ToolCallExecutionState cancelled() { return ToolCallExecutionState(Value(Cancelled{})); }
    [[nodiscard]] static ToolCallExecutionState finished(ToolCallResult result) {
        return ToolCallExecutionState(Value(Finished{std::move(result)}));
    }

    [[nodiscard]] const Value& value() const { return value_; }
    /// The result of a finished call.
    [[nodiscard]] const ToolCallResult* result() const;

    // Compares the variant's index first and the payload only when both hold the same case, so
    // executing never equals cancelled.
    friend bool operator==(const ToolCallExecutionState&, const ToolCallExecutionState&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolCallExecutionState decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

} // namespace RuvoDomain

// The index is always part of the hash, which keeps the three cases without a payload
// distinguishable; a finished state adds its result.
template <> struct std::hash<RuvoDomain::ToolCallExecutionState> {
    std::size_t operator()(const RuvoDomain::ToolCallExecutionState& state) const {
        const auto* result = state.result();
        return result ? Platform::Foundation::hashValues(state.value().index(), *result)
                      : Platform::Foundation::hashValues(state.value().index());
    }
};
