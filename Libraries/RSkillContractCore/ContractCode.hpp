#pragma once

#include <RSkillContractCore/RSkillContractError.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace RSkillContractCore {

/// A code type of the skill contract: a snake_case text value with a set of the codes it defines. A model:
///
///     class QuotaCode {
///     public:
///         static QuotaCode unchecked(std::string rawValue);          // builds a code from any text
///         const std::string& rawValue() const;
///         static const std::unordered_set<QuotaCode>& known();       // the codes the type defines
///         friend bool operator==(const QuotaCode&, const QuotaCode&) = default;
///     };
///     template <> struct std::hash<QuotaCode> { ... };             // by raw value
///
/// The shared operations below give it construction by the code rule, `isKnown`, `description` and its JSON form.
template <typename C>
concept ContractCode = std::equality_comparable<C> && requires(const C& code, std::string text) {
    { C::unchecked(text) } -> std::same_as<C>;
    { code.rawValue() } -> std::convertible_to<std::string_view>;
    { C::known() } -> std::same_as<const std::unordered_set<C>&>;
    { std::hash<C>{}(code) } -> std::convertible_to<std::size_t>;
};

/// The code rule: 1 to 64 characters, the first a to z, each further one a to z, 0 to 9 or "_". Every accepted
/// character is ASCII, so checking bytes is exact.
[[nodiscard]] bool isValidCode(std::string_view text) noexcept;

/// The error for a text that breaks the code rule: field "code", "must be snake_case, 1–64 characters".
[[nodiscard]] RSkillContractError invalidCodeError();

/// The code for a text that obeys the rule, whether or not the type defines it.
template <ContractCode C> [[nodiscard]] std::optional<C> makeCode(std::string_view text) {
    if (!isValidCode(text)) {
        return std::nullopt;
    }
    return C::unchecked(std::string(text));
}

/// The code for `text`; throws `RSkillContractError` when it breaks the rule.
template <ContractCode C> [[nodiscard]] C validatingCode(std::string_view text) {
    if (!isValidCode(text)) {
        throw invalidCodeError();
    }
    return C::unchecked(std::string(text));
}

template <ContractCode C> [[nodiscard]] bool isKnown(const C& code) {
    return C::known().contains(code);
}

/// The raw value.
template <ContractCode C> [[nodiscard]] std::string description(const C& code) {
    return std::string(code.rawValue());
}

/// Reads one JSON string; a text that breaks the rule throws `RSkillContractError`.
template <ContractCode C> [[nodiscard]] C decodeCode(const Platform::Foundation::Decoder& decoder) {
    return validatingCode<C>(decoder.decode<std::string>());
}

/// Writes the raw value as one JSON string.
template <ContractCode C> void encodeCode(const C& code, Platform::Foundation::Encoder& encoder) {
    encoder.encode(std::string(code.rawValue()));
}

} // namespace RSkillContractCore
