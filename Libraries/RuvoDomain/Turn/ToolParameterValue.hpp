#pragma once

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/URL.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace RuvoDomain {

class ToolParameterValue;

/// Orders parameter names by their canonical composition, so canonically equivalent names are one key.
struct CanonicalTextLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

/// Tool arguments by parameter name.
using ToolParameters = std::map<std::string, ToolParameterValue, CanonicalTextLess>;

/// The value of one tool argument as the domain keeps it: float, int, bool, string, url, date, or an array of values.
///
/// JSON: the one-key union coding, {"int":{"_0":42}}; a float reads from any number in single-precision range, an int
/// only from an exact 64-bit integer, a date in the coder's date form.
class ToolParameterValue {
public:
    using Array = std::vector<ToolParameterValue>;
    using Storage = std::variant<float, std::int64_t, bool, std::string, Platform::Foundation::URL,
                                 Platform::Foundation::Date, Array>;

    /// Exactly one of the payload types: `ToolParameterValue(std::int64_t{1})` and `ToolParameterValue(1.0f)` differ.
    template <typename T>
    requires(std::same_as<T, float> || std::same_as<T, std::int64_t> || std::same_as<T, bool> ||
             std::same_as<T, std::string> || std::same_as<T, Platform::Foundation::URL> ||
             std::same_as<T, Platform::Foundation::Date> ||
             std::same_as<T, Array>) explicit ToolParameterValue(T payload)
        : storage_(std::move(payload)) {}

    [[nodiscard]] const Storage& storage() const { return storage_; }

    /// Floats compare as numbers (NaN equals nothing, 0 equals -0), texts as Unicode text.
    friend bool operator==(const ToolParameterValue& a, const ToolParameterValue& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolParameterValue decode(const Platform::Foundation::Decoder& decoder);

private:
    Storage storage_;
};

/// Same names (as Unicode text) with equal values.
[[nodiscard]] bool equivalent(const ToolParameters& a, const ToolParameters& b);
[[nodiscard]] std::size_t hashParameters(const ToolParameters& parameters);

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolParameterValue> {
    /// The case index, then the payload: a float's bits with -0 as +0, an array's count and then its elements.
    std::size_t operator()(const RuvoDomain::ToolParameterValue& value) const;
};
