#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Foundation::detail {

struct ParsedMember;

/// A value of the reader's parse of a document, read in place, with the reader's rules: whole numbers in the
/// 64-bit range are integers however written, other numbers doubles. Valid while its `ParsedDocument` lives.
///
/// The parse is simdjson's tape: one 64-bit word per value, its type character in the top byte and a payload
/// below; a number is followed by a word holding its bits; a string's payload is its offset in a buffer of texts,
/// each a 32-bit length and the bytes; an array's or object's payload is its count (top 24 bits, saturated) and
/// the position just past its closing word; an object's members are a key string and its value.
class ParsedValue {
public:
    ParsedValue() = default;
    ParsedValue(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t position) noexcept
        : tape_(tape), strings_(strings), position_(position) {}

    /// False for the value that `find` gives for a missing key.
    [[nodiscard]] bool exists() const noexcept { return tape_ != nullptr; }

    [[nodiscard]] JSONValue::Kind kind() const noexcept {
        switch (type()) {
        case 't':
        case 'f':
            return JSONValue::Kind::boolean;
        case 'l':
            return JSONValue::Kind::integer;
        case 'u':
            return unsignedBits() <= static_cast<std::uint64_t>(INT64_MAX) ? JSONValue::Kind::integer
                                                                           : JSONValue::Kind::number;
        case 'd':
            return wholeInRange(doubleBits()) ? JSONValue::Kind::integer : JSONValue::Kind::number;
        case '"':
            return JSONValue::Kind::string;
        case '[':
            return JSONValue::Kind::array;
        case '{':
            return JSONValue::Kind::object;
        default:
            return JSONValue::Kind::null;
        }
    }
    [[nodiscard]] bool isNull() const noexcept { return type() == 'n'; }

    [[nodiscard]] std::optional<bool> boolValue() const noexcept {
        if (type() == 't') {
            return true;
        }
        if (type() == 'f') {
            return false;
        }
        return std::nullopt;
    }
    /// The integer, or a whole double inside the signed 64-bit range.
    [[nodiscard]] std::optional<std::int64_t> intValue() const noexcept {
        switch (type()) {
        case 'l':
            return static_cast<std::int64_t>(tape_[position_ + 1]);
        case 'u':
            if (unsignedBits() <= static_cast<std::uint64_t>(INT64_MAX)) {
                return static_cast<std::int64_t>(unsignedBits());
            }
            return std::nullopt;
        case 'd':
            if (wholeInRange(doubleBits())) {
                return static_cast<std::int64_t>(doubleBits());
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }
    [[nodiscard]] std::optional<double> doubleValue() const noexcept {
        switch (type()) {
        case 'l':
            return static_cast<double>(static_cast<std::int64_t>(tape_[position_ + 1]));
        case 'u':
            return static_cast<double>(unsignedBits());
        case 'd':
            return doubleBits();
        default:
            return std::nullopt;
        }
    }
    [[nodiscard]] std::optional<std::string_view> stringValue() const noexcept {
        if (type() != '"') {
            return std::nullopt;
        }
        return text();
    }

    /// The elements of an array or the members of an object, a repeated key counted each time.
    [[nodiscard]] std::size_t count() const noexcept {
        const std::size_t saturated = (payload() >> 32) & 0xFFFFFF;
        if (saturated < 0xFFFFFF) {
            return saturated;
        }
        std::size_t counted = 0;
        for (ParsedValue child = first(); !isEnd(child); child = child.next()) {
            ++counted;
        }
        return type() == '{' ? counted / 2 : counted;
    }
    /// The first element of an array, or the first key of an object.
    [[nodiscard]] ParsedValue first() const noexcept { return at(position_ + 1); }
    /// Whether `child` is past the last element or member of this array or object.
    [[nodiscard]] bool isEnd(const ParsedValue& child) const noexcept {
        return child.position_ + 1 >= (payload() & 0xFFFFFFFF);
    }
    /// The value after this one: the next element of an array; after a key its value, after a value the next key.
    [[nodiscard]] ParsedValue next() const noexcept {
        switch (type()) {
        case '[':
        case '{':
            return at(payload() & 0xFFFFFFFF);
        case 'l':
        case 'u':
        case 'd':
            return at(position_ + 2);
        default:
            return at(position_ + 1);
        }
    }

    /// The value of the last member named `key` (a repeated key keeps its last value), or one that does not exist.
    [[nodiscard]] ParsedValue find(std::string_view key) const noexcept {
        ParsedValue found;
        for (ParsedValue name = first(); !isEnd(name); name = name.next().next()) {
            if (name.text() == key) {
                found = name.next();
            }
        }
        return found;
    }

    /// The object's members as `JSONReader` keeps them: each key once, in its first place, with its last value.
    [[nodiscard]] std::vector<ParsedMember> members() const;

    /// The value as the reader builds it.
    [[nodiscard]] JSONValue materialize() const;

private:
    friend class JSONTreeBuilder;

    [[nodiscard]] ParsedValue at(std::size_t position) const noexcept { return {tape_, strings_, position}; }
    [[nodiscard]] char type() const noexcept { return static_cast<char>(tape_[position_] >> 56); }
    [[nodiscard]] std::uint64_t payload() const noexcept { return tape_[position_] & 0x00FFFFFFFFFFFFFFULL; }
    [[nodiscard]] std::uint64_t unsignedBits() const noexcept { return tape_[position_ + 1]; }
    [[nodiscard]] double doubleBits() const noexcept {
        double value;
        std::memcpy(&value, &tape_[position_ + 1], sizeof value);
        return value;
    }
    [[nodiscard]] std::string_view text() const noexcept {
        const std::uint8_t* entry = strings_ + payload();
        std::uint32_t length;
        std::memcpy(&length, entry, sizeof length);
        return {reinterpret_cast<const char*>(entry + sizeof length), length};
    }
    /// simdjson hands every integer literal over as a 64-bit integer, so a double was written with a fraction or
    /// an exponent, and it is an integer exactly when it is whole and in range.
    static bool wholeInRange(double value) noexcept {
        return std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0;
    }

    const std::uint64_t* tape_ = nullptr;
    const std::uint8_t* strings_ = nullptr;
    std::size_t position_ = 0;
};

struct ParsedMember {
    std::string_view key;
    ParsedValue value;
};

} // namespace Platform::Foundation::detail
