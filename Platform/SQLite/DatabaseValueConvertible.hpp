#pragma once

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/SQLite/DatabaseValue.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform::SQLite {

/// How a type becomes a column value and back. Specialise it for a type of your own with
/// `static DatabaseValue databaseValue(const T&)`, `static std::optional<T> fromDatabaseValue(const DatabaseValue&)`
/// (absent when the value cannot be read as `T`) and `static constexpr std::string_view typeName`.
template <typename T, typename Enable = void> struct DatabaseValueConvertible;

template <typename T>
concept DatabaseValueConvertibleType = requires(const T& value, const DatabaseValue& stored) {
    { DatabaseValueConvertible<T>::databaseValue(value) } -> std::same_as<DatabaseValue>;
    { DatabaseValueConvertible<T>::fromDatabaseValue(stored) } -> std::same_as<std::optional<T>>;
};

/// The column value of `value`; any text (a literal, a view) is a text value.
template <typename T> [[nodiscard]] DatabaseValue databaseValue(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return DatabaseValue(std::string_view(value));
    } else {
        return DatabaseValueConvertible<T>::databaseValue(value);
    }
}

template <> struct DatabaseValueConvertible<DatabaseValue> {
    static constexpr std::string_view typeName = "DatabaseValue";
    static DatabaseValue databaseValue(const DatabaseValue& value) { return value; }
    static std::optional<DatabaseValue> fromDatabaseValue(const DatabaseValue& value) { return value; }
};

/// Text reads from a text or a blob.
template <> struct DatabaseValueConvertible<std::string> {
    static constexpr std::string_view typeName = "String";
    static DatabaseValue databaseValue(const std::string& value) { return DatabaseValue(value); }
    static std::optional<std::string> fromDatabaseValue(const DatabaseValue& value) {
        if (const auto* bytes = value.textOrBlobBytes()) {
            return *bytes;
        }
        return std::nullopt;
    }
};

/// Integers read from an integer, or from a real that holds a whole number in range.
template <typename T>
struct DatabaseValueConvertible<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static_assert(std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t), "unsigned 64-bit integers do not fit");
    static constexpr std::string_view typeName = Foundation::detail::typeName<T>();
    static DatabaseValue databaseValue(T value) { return DatabaseValue(static_cast<std::int64_t>(value)); }
    static std::optional<T> fromDatabaseValue(const DatabaseValue& value) {
        std::int64_t whole = 0;
        if (const auto* integer = value.integer()) {
            whole = *integer;
        } else if (const auto* real = value.real()) {
            // 2^63 itself is out of range, so the upper bound is exclusive.
            if (!(std::trunc(*real) == *real && *real >= -9223372036854775808.0 && *real < 9223372036854775808.0)) {
                return std::nullopt;
            }
            whole = static_cast<std::int64_t>(*real);
        } else {
            return std::nullopt;
        }
        if (whole < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            whole > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
        return static_cast<T>(whole);
    }
};

/// Booleans are the integers 0 and 1; any non-zero number reads as true.
template <> struct DatabaseValueConvertible<bool> {
    static constexpr std::string_view typeName = "Bool";
    static DatabaseValue databaseValue(bool value) { return DatabaseValue(std::int64_t(value ? 1 : 0)); }
    static std::optional<bool> fromDatabaseValue(const DatabaseValue& value) {
        if (const auto* integer = value.integer()) {
            return *integer != 0;
        }
        if (const auto* real = value.real()) {
            return *real != 0;
        }
        return std::nullopt;
    }
};

template <> struct DatabaseValueConvertible<double> {
    static constexpr std::string_view typeName = "Double";
    static DatabaseValue databaseValue(double value) { return DatabaseValue(value); }
    static std::optional<double> fromDatabaseValue(const DatabaseValue& value) {
        if (const auto* real = value.real()) {
            return *real;
        }
        if (const auto* integer = value.integer()) {
            return static_cast<double>(*integer);
        }
        return std::nullopt;
    }
};

/// Dates are written as "yyyy-MM-dd HH:mm:ss.SSS" in UTC, cut to the millisecond, so text order is time order.
/// Reading takes that text (or a blob of it), or a number of seconds since 1970 within the four-digit years.
template <> struct DatabaseValueConvertible<Foundation::Date> {
    static constexpr std::string_view typeName = "Date";
    static DatabaseValue databaseValue(Foundation::Date value);
    static std::optional<Foundation::Date> fromDatabaseValue(const DatabaseValue& value);
};

/// Raw-text enumerations (a `rawValues` table) are their raw text; any other text fails the read.
template <typename E> struct DatabaseValueConvertible<E, std::enable_if_t<Foundation::RawTextEnumeration<E>>> {
    static constexpr std::string_view typeName = "enumeration";
    static DatabaseValue databaseValue(E value) { return DatabaseValue(Foundation::rawValue(value)); }
    static std::optional<E> fromDatabaseValue(const DatabaseValue& value) {
        if (const auto* bytes = value.textOrBlobBytes()) {
            return Foundation::fromRawValue<E>(*bytes);
        }
        return std::nullopt;
    }
};

/// An absent value is NULL. Reading gives an outer value holding nothing for NULL, and nothing at all when a
/// non-NULL value cannot be read as `T`.
template <typename T> struct DatabaseValueConvertible<std::optional<T>> {
    static constexpr std::string_view typeName = DatabaseValueConvertible<T>::typeName;
    static DatabaseValue databaseValue(const std::optional<T>& value) {
        return value ? DatabaseValueConvertible<T>::databaseValue(*value) : DatabaseValue();
    }
    static std::optional<std::optional<T>> fromDatabaseValue(const DatabaseValue& value) {
        if (value.isNull()) {
            return std::optional<T>();
        }
        auto inner = DatabaseValueConvertible<T>::fromDatabaseValue(value);
        if (!inner) {
            return std::nullopt;
        }
        return std::optional<T>(std::move(*inner));
    }
};

/// The date text form on its own, for callers that build their own statements.
[[nodiscard]] std::string databaseDateText(Foundation::Date date);
/// Reads exactly "yyyy-MM-dd HH:mm:ss.SSS" as UTC; anything else gives nothing.
[[nodiscard]] std::optional<Foundation::Date> dateFromDatabaseText(std::string_view text) noexcept;

} // namespace Platform::SQLite
