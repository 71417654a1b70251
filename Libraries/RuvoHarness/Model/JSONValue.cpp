/*
 * Moves the harness's JSON value to and from the platform coders, gives typed access to its
 * payload and hashes it. Decoding takes the platform's already parsed value and copies it
 * recursively into the harness's own type; encoding switches on the stored case. The accessors
 * report a mismatched case as nullopt, and numbers are the one place where a neighbouring case is
 * converted.
 */
#include <RuvoHarness/Model/JSONValue.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cmath>
#include <functional>

namespace RuvoHarness {

namespace {

namespace Foundation = Platform::Foundation;

// 2 to the 63rd, one more than the largest std::int64_t. A double holds it exactly, which is not
// true of that largest value itself, so range checks compare against this bound and exclude it.
constexpr double twoToThe63 = 9223372036854775808.0;

// Builds a deep copy, calling itself for each element and member, so call depth follows the
// nesting of the input. Every dereference relies on the kind just matched.
JSONValue fromFoundation(const Foundation::JSONValue& value) {
    switch (value.kind()) {
    case Foundation::JSONValue::Kind::null:
        return JSONValue();
    case Foundation::JSONValue::Kind::boolean:
        return JSONValue(*value.boolValue());
    // The reader has already told integers from doubles by the number rules.
    case Foundation::JSONValue::Kind::integer:
        return JSONValue(*value.intValue());
    case Foundation::JSONValue::Kind::number:
        return JSONValue(*value.doubleValue());
    case Foundation::JSONValue::Kind::string:
        return JSONValue(*value.stringValue());
    case Foundation::JSONValue::Kind::array: {
        JSONValue::Array array;
        array.reserve(value.arrayValue()->size());
        for (const auto& element : *value.arrayValue()) {
            array.push_back(fromFoundation(element));
        }
        return JSONValue(std::move(array));
    }
    case Foundation::JSONValue::Kind::object: {
        JSONValue::Object object;
        for (const auto& [key, member] : *value.objectValue()) {
            // Should a key come up twice, the later member wins. The map keeps keys sorted, so the
            // source order of members is not preserved.
            object.insert_or_assign(key, fromFoundation(member));
        }
        return JSONValue(std::move(object));
    }
    }
    // Each case above returns, so only a kind outside those listed gets here; it becomes null.
    return JSONValue();
}

} // namespace

// Returns a copy, as do arrayValue and objectValue; ifString, ifArray and ifObject lend a pointer
// instead.
std::optional<std::string> JSONValue::stringValue() const {
    if (const auto* text = ifString()) {
        return *text;
    }
    return std::nullopt;
}

std::optional<std::int64_t> JSONValue::intValue() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        return *integer;
    }
    if (const auto* number = std::get_if<double>(&storage_)) {
        // The range must be checked before the cast, because converting an out-of-range double to
        // an integer is undefined behaviour. -2^63 is a valid std::int64_t and is let in, while
        // 2^63 is not. So 3.0 gives 3, 3.5 gives nullopt, and NaN and the infinities stop at
        // isfinite.
        if (std::isfinite(*number) && std::round(*number) == *number && *number >= -twoToThe63 &&
            *number < twoToThe63) {
            return static_cast<std::int64_t>(*number);
        }
    }
    return std::nullopt;
}

std::optional<double> JSONValue::doubleValue() const {
    if (const auto* number = std::get_if<double>(&storage_)) {
        return *number;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        // Beyond 2^53 not every integer has its own double, so the result can be rounded:
        // 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(*integer);
    }
    return std::nullopt;
}

std::optional<bool> JSONValue::boolValue() const {
    if (const auto* flag = std::get_if<bool>(&storage_)) {
        return *flag;
    }
    return std::nullopt;
}

std::optional<JSONValue::Array> JSONValue::arrayValue() const {
    if (const auto* array = ifArray()) {
        return *array;
    }
    return std::nullopt;
}

std::optional<JSONValue::Object> JSONValue::objectValue() const {
    if (const auto* object = ifObject()) {
        return *object;
    }
    return std::nullopt;
}

void JSONValue::encode(Foundation::Encoder& encoder) const {
    // kind() is the variant's index cast to Kind, so the enum and the variant's alternatives must
    // stay in the same order. If they got out of step, std::get would throw
    // std::bad_variant_access.
    switch (kind()) {
    case Kind::null:
        encoder.encodeNil();
        break;
    case Kind::bool_:
        encoder.encode(std::get<bool>(storage_));
        break;
    case Kind::int_:
        encoder.encode(std::get<std::int64_t>(storage_));
        break;
    case Kind::double_:
        encoder.encode(std::get<double>(storage_));
        break;
    case Kind::string:
        encoder.encode(std::get<std::string>(storage_));
        break;
    case Kind::array: {
        auto container = encoder.unkeyedContainer();
        for (const auto& element : std::get<Array>(storage_)) {
            container.encode(element);
        }
        break;
    }
    case Kind::object: {
        auto container = encoder.container();
        // Members are handed over in sorted key order, since Object is a std::map.
        for (const auto& [key, member] : std::get<Object>(storage_)) {
            container.encode(key, member);
        }
        break;
    }
    }
}

JSONValue JSONValue::decode(const Foundation::Decoder& decoder) {
    return fromFoundation(decoder.value());
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::JSONValue>::operator()(const RuvoHarness::JSONValue& value) const noexcept {
    using Platform::Foundation::Unicode::hashCombine;
    using RuvoHarness::JSONValue;
    // Starting from the kind separates cases with similar payloads, such as an empty string and an
    // empty array, or int 1 and double 1.0, which equality also tells apart.
    std::size_t seed = static_cast<std::size_t>(value.kind());
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return seed;
    case JSONValue::Kind::bool_:
        return hashCombine(seed, std::hash<bool>{}(*value.boolValue()));
    case JSONValue::Kind::int_:
        return hashCombine(seed, std::hash<std::int64_t>{}(*value.intValue()));
    case JSONValue::Kind::double_: {
        double number = *value.doubleValue();
        // 0.0 and -0.0 are equal, so they must hash alike.
        return hashCombine(seed, std::hash<double>{}(number == 0.0 ? 0.0 : number));
    }
    case JSONValue::Kind::string:
        return hashCombine(seed, std::hash<std::string>{}(*value.ifString()));
    case JSONValue::Kind::array: {
        // Borrowed through the pointer, since arrayValue would copy the whole array at each level
        // of nesting.
        const auto& array = *value.ifArray();
        seed = hashCombine(seed, array.size());
        for (const auto& element : array) {
            seed = hashCombine(seed, (*this)(element));
        }
        return seed;
    }
    case JSONValue::Kind::object:
        return hashCombine(seed, std::hash<JSONValue::Object>{}(*value.ifObject()));
    }
    return seed;
}

std::size_t
std::hash<RuvoHarness::JSONValue::Object>::operator()(const RuvoHarness::JSONValue::Object& object) const noexcept {
    using Platform::Foundation::Unicode::hashCombine;
    // An empty object gives 0 here; the JSONValue hash above mixes in the kind itself. Nested
    // objects are reached through the member's JSONValue hash, so the two specializations call
    // each other.
    std::size_t seed = object.size();
    for (const auto& [key, member] : object) {
        seed =
            hashCombine(hashCombine(seed, std::hash<std::string>{}(key)), std::hash<RuvoHarness::JSONValue>{}(member));
    }
    return seed;
}
