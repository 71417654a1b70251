#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one way every tool reads its argument object. The require accessors fail with `ToolArgumentError`: a missing
// key with `missingField`, any unreadable value (null included) with `wrongType`. The optional ones give nothing for
// a missing or unreadable value, except `optionalDate`, which refuses a present value that is not a date. Nothing
// converts between strings and other kinds; an integer reads as a double, and a whole double in the signed 64-bit
// range as an integer (others, 1e300 among them, are refused).
namespace RuvoHarness {

[[nodiscard]] std::string requireString(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] std::optional<std::string> optionalString(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] std::int64_t requireInt(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] std::optional<std::int64_t> optionalInt(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] bool requireBool(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] std::optional<bool> optionalBool(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] double requireDouble(const JSONValue::Object& arguments, std::string_view key);
[[nodiscard]] std::optional<double> optionalDouble(const JSONValue::Object& arguments, std::string_view key);
/// Missing or null gives nothing; a string `dateFromISO8601` reads gives its date; anything else fails with
/// `wrongType`, expected "ISO-8601 date".
[[nodiscard]] std::optional<Platform::Foundation::Date> optionalDate(const JSONValue::Object& arguments,
                                                                     std::string_view key);

/// An instant from a date-time with a zone ("2024-05-01T09:30:00Z"), or midnight UTC of a calendar day written
/// exactly as `iso8601Day` writes it ("2024-05-01"); white space around is ignored. Nothing otherwise.
[[nodiscard]] std::optional<Platform::Foundation::Date> dateFromISO8601(std::string_view text);
/// The calendar day of `date` in UTC, "YYYY-MM-DD".
[[nodiscard]] std::string iso8601Day(Platform::Foundation::Date date);
/// Midnight UTC of a "YYYY-MM-DD" day; nothing for a day that does not exist or is not written with all digits.
[[nodiscard]] std::optional<Platform::Foundation::Date> parseISO8601Day(std::string_view text);

} // namespace RuvoHarness
