#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace RuvoDesignKit {

/// A value with a textual description, such as the domain's values and errors.
template <class T>
concept Described = requires(const T& value) {
    { value.description() } -> std::convertible_to<std::string>;
};

/// A text argument of a format leaf: any value shown by its description. A text is shown as written (never read as
/// a format), a value with `description()` by that, a truth value as "true" or "false", a number by its decimal
/// text.
class TextArgument {
public:
    TextArgument(std::string_view text) : text_(text) {}
    TextArgument(const char* text) : text_(text) {}
    TextArgument(std::string text) : text_(std::move(text)) {}
    template <Described T> TextArgument(const T& value) : text_(value.description()) {}
    // Exactly a bool: a pointer or a number never reads as a truth value.
    template <std::same_as<bool> T> TextArgument(T value) : text_(value ? "true" : "false") {}
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) TextArgument(T number) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        text_.assign(buffer, result.ptr);
    }

    [[nodiscard]] const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

namespace detail {

/// One argument as the formatter takes it: a text for "%s", an integer for "%lld".
class FormatArgument {
public:
    FormatArgument(const TextArgument& text) : value_(std::string_view(text.text())) {}
    FormatArgument(std::string_view text) : value_(text) {}
    FormatArgument(std::int64_t integer) : value_(integer) {}

    [[nodiscard]] const std::string_view* text() const noexcept { return std::get_if<std::string_view>(&value_); }
    [[nodiscard]] const std::int64_t* integer() const noexcept { return std::get_if<std::int64_t>(&value_); }

private:
    std::variant<std::string_view, std::int64_t> value_;
};

} // namespace detail

} // namespace RuvoDesignKit
