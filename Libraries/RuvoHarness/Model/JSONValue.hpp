#pragma once

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace RuvoHarness {

/// The harness's value for arbitrary JSON: tool schemas and arguments, result metadata, raw provider reasoning.
/// Integers and doubles are distinct values (`int` 1 differs from `double` 1.0); objects compare as maps.
class JSONValue {
public:
    using Array = std::vector<JSONValue>;
    using Object = std::map<std::string, JSONValue>;

    /// The cases in declaration order; the trailing underscore only avoids the keywords.
    enum class Kind { null, bool_, int_, double_, string, array, object };

    JSONValue() = default;
    JSONValue(std::nullptr_t) {}
    JSONValue(bool value) : storage_(value) {}
    /// Any integer type whose values all fit a signed 64-bit integer.
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char> && (std::is_signed_v<I> || sizeof(I) < 8))
        JSONValue(I value)
        : storage_(static_cast<std::int64_t>(value)) {}
    JSONValue(double value) : storage_(value) {}
    JSONValue(std::string value) : storage_(std::move(value)) {}
    JSONValue(const char* value) : storage_(std::string(value)) {}
    JSONValue(Array value) : storage_(std::move(value)) {}
    JSONValue(Object value) : storage_(std::move(value)) {}

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(storage_.index()); }
    [[nodiscard]] bool isNull() const { return kind() == Kind::null; }

    /// The payload of `string`; absent for every other case.
    [[nodiscard]] std::optional<std::string> stringValue() const;
    /// The payload of `int`, or of a `double` that is a whole number in the signed 64-bit range.
    [[nodiscard]] std::optional<std::int64_t> intValue() const;
    /// The payload of `double`, or an `int` converted.
    [[nodiscard]] std::optional<double> doubleValue() const;
    [[nodiscard]] std::optional<bool> boolValue() const;
    [[nodiscard]] std::optional<Array> arrayValue() const;
    [[nodiscard]] std::optional<Object> objectValue() const;

    /// `value` written with `encoder` and the text read back with `decoder`; throws what either step throws.
    template <Platform::Foundation::Encodable T>
    [[nodiscard]] static JSONValue encoding(const T& value,
                                            const Platform::Foundation::JSONEncoder& encoder = defaultJSONEncoder(),
                                            const Platform::Foundation::JSONDecoder& decoder = defaultJSONDecoder()) {
        return decoder.decode<JSONValue>(encoder.encode(value));
    }
    /// This value written with `encoder` and read back as a `T` with `decoder`.
    template <Platform::Foundation::Decodable T>
    [[nodiscard]] T decoded(const Platform::Foundation::JSONEncoder& encoder = defaultJSONEncoder(),
                            const Platform::Foundation::JSONDecoder& decoder = defaultJSONDecoder()) const {
        return decoder.decode<T>(encoder.encode(*this));
    }

    /// Borrowing access for callers that only look.
    [[nodiscard]] const std::string* ifString() const { return std::get_if<std::string>(&storage_); }
    [[nodiscard]] const Array* ifArray() const { return std::get_if<Array>(&storage_); }
    [[nodiscard]] const Object* ifObject() const { return std::get_if<Object>(&storage_); }

    /// Writes the value as the JSON value of its case; a NaN or infinite double fails with an invalid-value error.
    void encode(Platform::Foundation::Encoder& encoder) const;
    /// Reads any JSON value: null, a Boolean, a whole number in the signed 64-bit range as `int` (1.0 and 1e0 too),
    /// any other number as `double`, a string, an array or an object.
    [[nodiscard]] static JSONValue decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const JSONValue&, const JSONValue&) = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> storage_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::JSONValue> {
    std::size_t operator()(const RuvoHarness::JSONValue& value) const noexcept;
};

/// Members in key order, so equal objects hash alike.
template <> struct std::hash<RuvoHarness::JSONValue::Object> {
    std::size_t operator()(const RuvoHarness::JSONValue::Object& object) const noexcept;
};
