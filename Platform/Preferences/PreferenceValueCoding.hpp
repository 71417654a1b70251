/*
 * Converts typed preference values to and from the JSON values a store holds, with the conversion
 * picked at compile time by specialisation. The primary template is only declared, so a type
 * without a specialisation fails to compile. Decoding is strict: a wrong kind, or one wrong
 * element in a container, gives none for the whole value and leaves the fallback to the caller.
 * The specialisation for optionals builds on that of the contained type, so a new value type gets
 * its optional form for free.
 */
#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Preferences {

/// How a value type is kept in a preference store. `encode` gives none only for an optional without a value
/// (nothing is stored); `decode` gives none when the stored value is of another type.
template <typename T> struct PreferenceValueCoding;

template <> struct PreferenceValueCoding<bool> {
    static std::optional<Foundation::JSONValue> encode(bool value) { return Foundation::JSONValue(value); }
    static std::optional<bool> decode(const Foundation::JSONValue& stored) { return stored.boolValue(); }
};

template <> struct PreferenceValueCoding<std::int64_t> {
    static std::optional<Foundation::JSONValue> encode(std::int64_t value) { return Foundation::JSONValue(value); }
    static std::optional<std::int64_t> decode(const Foundation::JSONValue& stored) { return stored.intValue(); }
};

/// Values above the signed range are kept as decimal text, since a JSON reader would turn them into doubles.
template <> struct PreferenceValueCoding<std::uint64_t> {
    static std::optional<Foundation::JSONValue> encode(std::uint64_t value) {
        // 9223372036854775807 is the last value stored as an integer; 9223372036854775808 is the
        // first stored as text. `decode` has to accept both forms, since one key can move between
        // them as its value changes.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Foundation::JSONValue(static_cast<std::int64_t>(value));
        }
        return Foundation::JSONValue(std::to_string(value));
    }
    static std::optional<std::uint64_t> decode(const Foundation::JSONValue& stored) {
        if (stored.kind() == Foundation::JSONValue::Kind::integer) {
            auto value = *stored.intValue();
            // Without this check the cast would wrap: a stored -1 would come back as
            // 18446744073709551615.
            if (value < 0) {
                return std::nullopt;
            }
            return static_cast<std::uint64_t>(value);
        }
        if (const auto* text = stored.stringValue()) {
            std::uint64_t value = 0;
            auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
            // Parsing must succeed and also use up the text. "12x" parses as 12 without an error
            // but stops at the "x", so the end check rejects it; "18446744073709551616" is one
            // past the range and sets the error; "-1" is no match for an unsigned target.
            if (error == std::errc{} && end == text->data() + text->size() && !text->empty()) {
                return value;
            }
        }
        return std::nullopt;
    }
};

template <> struct PreferenceValueCoding<double> {
    static std::optional<Foundation::JSONValue> encode(double value) { return Foundation::JSONValue(value); }
    static std::optional<double> decode(const Foundation::JSONValue& stored) { return stored.doubleValue(); }
};

template <> struct PreferenceValueCoding<std::string> {
    static std::optional<Foundation::JSONValue> encode(const std::string& value) {
        return Foundation::JSONValue(value);
    }
    static std::optional<std::string> decode(const Foundation::JSONValue& stored) {
        if (const auto* text = stored.stringValue()) {
            return *text;
        }
        return std::nullopt;
    }
};

/// Kept as seconds since 1970.
template <> struct PreferenceValueCoding<Foundation::Date> {
    // Fractions of a second survive, as the interval is stored as a double: 1.5 stays 1.5.
    static std::optional<Foundation::JSONValue> encode(const Foundation::Date& value) {
        return Foundation::JSONValue(value.timeIntervalSince1970());
    }
    static std::optional<Foundation::Date> decode(const Foundation::JSONValue& stored) {
        if (auto seconds = stored.doubleValue()) {
            return Foundation::Date::fromTimeIntervalSince1970(*seconds);
        }
        return std::nullopt;
    }
};

template <> struct PreferenceValueCoding<std::vector<std::string>> {
    // An empty list is encoded as an empty array, not as none, so a stored empty list stays
    // distinct from a key that was never written.
    static std::optional<Foundation::JSONValue> encode(const std::vector<std::string>& value) {
        Foundation::JSONArray array;
        array.reserve(value.size());
        for (const auto& text : value) {
            array.emplace_back(text);
        }
        return Foundation::JSONValue(std::move(array));
    }
    static std::optional<std::vector<std::string>> decode(const Foundation::JSONValue& stored) {
        const auto* array = stored.arrayValue();
        if (array == nullptr) {
            return std::nullopt;
        }
        std::vector<std::string> value;
        for (const auto& element : *array) {
            const auto* text = element.stringValue();
            // One element that is not text rejects the whole list: ["a", 1] gives none, not {"a"}.
            // A shortened list could otherwise pass for the stored one and be written back.
            if (text == nullptr) {
                return std::nullopt;
            }
            value.push_back(*text);
        }
        return value;
    }
};

template <> struct PreferenceValueCoding<std::map<std::string, bool>> {
    static std::optional<Foundation::JSONValue> encode(const std::map<std::string, bool>& value) {
        Foundation::JSONObject object;
        for (const auto& [key, flag] : value) {
            // Keys are already unique in a `std::map`, so no entry is overwritten here.
            object.insertOrAssign(key, Foundation::JSONValue(flag));
        }
        return Foundation::JSONValue(std::move(object));
    }
    static std::optional<std::map<std::string, bool>> decode(const Foundation::JSONValue& stored) {
        const auto* object = stored.objectValue();
        if (object == nullptr) {
            return std::nullopt;
        }
        std::map<std::string, bool> value;
        for (const auto& [key, member] : *object) {
            auto flag = member.boolValue();
            // As with lists, a single member that is not a boolean rejects the whole map: {"a":
            // true, "b": "x"} gives none.
            if (!flag) {
                return std::nullopt;
            }
            value.emplace(key, *flag);
        }
        return value;
    }
};

/// None is kept as nothing stored.
template <typename T> struct PreferenceValueCoding<std::optional<T>> {
    static std::optional<Foundation::JSONValue> encode(const std::optional<T>& value) {
        if (!value) {
            return std::nullopt;
        }
        return PreferenceValueCoding<T>::encode(*value);
    }
    // The outer optional tells whether decoding worked, the inner one is the value. Text read as
    // `std::optional<bool>` gives an empty outer optional, which the caller can tell apart from a
    // value and answer with the key's default. On success the inner optional is filled, because an
    // empty one is never encoded.
    static std::optional<std::optional<T>> decode(const Foundation::JSONValue& stored) {
        if (auto value = PreferenceValueCoding<T>::decode(stored)) {
            return std::optional<T>(std::move(*value));
        }
        return std::nullopt;
    }
};

} // namespace Platform::Preferences
