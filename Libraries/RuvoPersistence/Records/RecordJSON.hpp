#pragma once

#include <Platform/Foundation/CodingPath.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/SQLite/Row.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// The coders of structured columns (parameter maps, follow-up calls): keys sorted, dates as milliseconds since
/// 1970, every other option at its default.
[[nodiscard]] const Platform::Foundation::JSONEncoder& recordJSONEncoder();
[[nodiscard]] const Platform::Foundation::JSONDecoder& recordJSONDecoder();

namespace detail {
[[nodiscard]] Platform::Foundation::DecodingError jsonColumnError(std::string_view column, std::string_view reason,
                                                                  std::exception_ptr underlying);
} // namespace detail

/// Reads the JSON text of a structured column as `T`; NULL or JSON that is no `T` fails with data corrupted at the
/// column, the JSON error kept as the underlying error.
template <typename T> [[nodiscard]] T decodeJSONColumn(const Platform::SQLite::Row& row, std::string_view column) {
    const auto text = row.decode<std::string>(column);
    try {
        return recordJSONDecoder().decode<T>(text);
    } catch (const Platform::Foundation::DecodingError& error) {
        throw detail::jsonColumnError(column, error.description(), std::current_exception());
    }
}

/// As `decodeJSONColumn`, NULL reading as absent.
template <typename T>
[[nodiscard]] std::optional<T> decodeOptionalJSONColumn(const Platform::SQLite::Row& row, std::string_view column) {
    if (!row.decode<std::optional<std::string>>(column)) {
        return std::nullopt;
    }
    return decodeJSONColumn<T>(row, column);
}

} // namespace RuvoPersistence
