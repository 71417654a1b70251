#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// A failed capability call (kind "error"): its code and message and, where the failure carries them, the rejected
/// argument, the current scan or the missing permissions.
struct Failure {
    /// The code and the message once more.
    struct Detail {
        std::string code{};
        std::string message{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("code", &Detail::code), field("message", &Detail::message));
        }();
        template <std::same_as<Detail> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::error;

    Failure() = default;
    /// A failure with only its code and message.
    Failure(std::string code, std::string message);
    /// From `failure`'s base: its code and message, the field of an invalid input, the scan of a changed selection
    /// when its output's document reads as one, and the notices of a missing permission.
    explicit Failure(const CapabilityFailure& failure);

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    std::string code{};
    std::string message{};
    /// The rejected argument.
    std::optional<std::string> field{};
    /// The scan as it is now, when the selection changed under the caller.
    std::optional<Scan> current{};
    std::optional<std::vector<PermissionNotice>> permissions{};
    Detail error{};

    static constexpr auto fields = [] {
        // Qualified: the member `field` hides the function.
        namespace F = Platform::Foundation;
        return F::fieldTable<F::TextEquality::exact>(
            F::field("schema_version", &Failure::schemaVersion), F::field("kind", &Failure::kind),
            F::field("code", &Failure::code), F::field("message", &Failure::message),
            F::field("field", &Failure::field).omittedWhenAbsent(),
            F::field("current", &Failure::current).omittedWhenAbsent(),
            F::field("permissions", &Failure::permissions).omittedWhenAbsent(), F::field("error", &Failure::error));
    }();
    template <std::same_as<Failure> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Failure::Detail>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Failure::Detail> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Failure>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Failure> {};
