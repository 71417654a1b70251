#pragma once

#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>

namespace RuvoModule {

/// The textual description of `value`: a text unchanged, a value with `description()` by it, anything else that
/// {fmt} formats as "{}" prints it (numbers in their shortest form, `true`/`false`).
template <typename Value> [[nodiscard]] std::string describing(const Value& value) {
    if constexpr (std::convertible_to<const Value&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires {
                             { value.description() } -> std::convertible_to<std::string>;
                         }) {
        return value.description();
    } else {
        return fmt::format("{}", value);
    }
}

} // namespace RuvoModule
