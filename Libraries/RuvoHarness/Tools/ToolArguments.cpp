/*
 * Looks up one key in a tool's argument object and reads it as the wanted kind. The require
 * functions chain `required`, which throws for a missing key, the value's own accessor, and
 * `orWrongType`, which throws when that accessor gives nothing. The optional ones go through
 * `optionalRead`, which throws in neither case, except for `optionalDate`, which does its own
 * lookup. Date text is tried as an instant first and then as a bare day.
 */
#include <RuvoHarness/Tools/ToolArguments.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoHarness {

namespace {

// The pointer leads into `arguments` and is good only while that object lives unchanged.
const JSONValue* find(const JSONValue::Object& arguments, std::string_view key) {
    const auto found = arguments.find(std::string(key));
    return found == arguments.end() ? nullptr : &found->second;
}

// Tests presence alone: a null value is returned like the others and is left for `orWrongType` to
// refuse.
const JSONValue& required(const JSONValue::Object& arguments, std::string_view key) {
    const JSONValue* value = find(arguments, key);
    if (!value) {
        throw ToolArgumentError::missingField(std::string(key));
    }
    return *value;
}

template <typename T> T orWrongType(std::optional<T> value, std::string_view key, const char* expected) {
    if (!value) {
        throw ToolArgumentError::wrongType(std::string(key), expected);
    }
    return std::move(*value);
}

// The result type is taken from `read`, which must return an optional so that `std::nullopt` fits
// a missing key. A value of the wrong kind gives the same empty result, so the caller can't tell
// the two apart.
template <typename Read>
auto optionalRead(const JSONValue::Object& arguments, std::string_view key, Read read) -> decltype(read(JSONValue())) {
    const JSONValue* value = find(arguments, key);
    if (!value) {
        return std::nullopt;
    }
    return read(*value);
}

// `intValue()` reads only whole doubles inside the 64-bit range, so 1e300 is refused rather than cast.
std::optional<double> numberValue(const JSONValue& value) {
    return value.doubleValue();
}

} // namespace

std::string requireString(const JSONValue::Object& arguments, std::string_view key) {
    return orWrongType(required(arguments, key).stringValue(), key, "String");
}

std::optional<std::string> optionalString(const JSONValue::Object& arguments, std::string_view key) {
    return optionalRead(arguments, key, [](const JSONValue& value) { return value.stringValue(); });
}

std::int64_t requireInt(const JSONValue::Object& arguments, std::string_view key) {
    return orWrongType(required(arguments, key).intValue(), key, "Int");
}

std::optional<std::int64_t> optionalInt(const JSONValue::Object& arguments, std::string_view key) {
    return optionalRead(arguments, key, [](const JSONValue& value) { return value.intValue(); });
}

bool requireBool(const JSONValue::Object& arguments, std::string_view key) {
    return orWrongType(required(arguments, key).boolValue(), key, "Bool");
}

std::optional<bool> optionalBool(const JSONValue::Object& arguments, std::string_view key) {
    return optionalRead(arguments, key, [](const JSONValue& value) { return value.boolValue(); });
}

double requireDouble(const JSONValue::Object& arguments, std::string_view key) {
    return orWrongType(numberValue(required(arguments, key)), key, "Double");
}

std::optional<double> optionalDouble(const JSONValue::Object& arguments, std::string_view key) {
    return optionalRead(arguments, key, numberValue);
}

std::optional<Platform::Foundation::Date> optionalDate(const JSONValue::Object& arguments, std::string_view key) {
    const JSONValue* value = find(arguments, key);
    // Null counts as absent and leaves here, before the text is read; an empty string does not,
    // and ends in `wrongType`.
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    const std::string* text = value->ifString();
    std::optional<Platform::Foundation::Date> date = text ? dateFromISO8601(*text) : std::nullopt;
    return orWrongType(date, key, "ISO-8601 date");
}

std::optional<Platform::Foundation::Date> dateFromISO8601(std::string_view text) {
    const std::string_view trimmed = Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // The full form is tried first; what it does not accept falls through to the stricter day
    // check below.
    if (auto instant = Platform::Foundation::Date::fromISO8601(trimmed)) {
        return instant;
    }
    auto day = parseISO8601Day(trimmed);
    // Writing the day back must give the same text: a day that does not exist or a short field is refused.
    if (!day || iso8601Day(*day) != trimmed) {
        return std::nullopt;
    }
    return day;
}

std::string iso8601Day(Platform::Foundation::Date date) {
    // Keeps the first ten characters: 2024-05-01T09:30:00Z becomes 2024-05-01.
    return date.iso8601String().substr(0, 10);
}

std::optional<Platform::Foundation::Date> parseISO8601Day(std::string_view text) {
    // Ten characters is the length of YYYY-MM-DD, so 2024-5-1, with eight, is refused before the
    // time is appended.
    if (text.size() != 10) {
        return std::nullopt;
    }
    return Platform::Foundation::Date::fromISO8601(std::string(text) + "T00:00:00Z");
}

} // namespace RuvoHarness
