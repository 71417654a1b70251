#pragma once

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace SparrowickRSkill {

/// `value` read as a result document of type T, or none when it is not one.
template <AgentAbilitiesCore::ResultSchemaV2::Root T>
[[nodiscard]] std::optional<T> readDocument(const RSkillContractCore::JSONValue& value) {
    namespace Schema = AgentAbilitiesCore::ResultSchemaV2;
    try {
        const auto header = Schema::detail::header(value);
        if (header.schemaVersion != Schema::version || header.kind != T::staticKind) {
            return std::nullopt;
        }
        return Schema::decoder().template decodeFromValue<T>(value);
    } catch (...) {
        return std::nullopt;
    }
}

/// The string member `key` of an object, or none.
[[nodiscard]] inline const Platform::Foundation::JSONText* stringMember(const RSkillContractCore::JSONValue& value,
                                                                        std::string_view key) noexcept {
    const auto* member = RSkillContractCore::subscript(value, key);
    return member ? member->stringValue() : nullptr;
}

} // namespace SparrowickRSkill
