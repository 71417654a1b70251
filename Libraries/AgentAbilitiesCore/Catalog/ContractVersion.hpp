#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <compare>
#include <cstdint>
#include <string>

namespace AgentAbilitiesCore {

/// The major.minor version of one host's capability contract. Compares major first, then minor, both as integers
/// (7.10 is above 7.5). JSON `{"major":8,"minor":0}`, both members required.
struct ContractVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;

    /// "7.5", "8.0", "7.10".
    [[nodiscard]] std::string description() const { return std::to_string(major) + "." + std::to_string(minor); }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("major", &ContractVersion::major),
                                               field("minor", &ContractVersion::minor));
    }();
    friend constexpr bool operator==(const ContractVersion&, const ContractVersion&) = default;
    friend constexpr auto operator<=>(const ContractVersion&, const ContractVersion&) = default;
};

} // namespace AgentAbilitiesCore

template <>
struct std::hash<AgentAbilitiesCore::ContractVersion>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ContractVersion> {};
