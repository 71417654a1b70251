/*
 * Holds the status record as a plain value and describes it once in a field table, from which its
 * field names, equality and hash come. Building one from a SparrowickStatus fills four of the six
 * fields and leaves the two header fields at their defaults.
 */
#pragma once

#include <AgentAbilitiesCore/Outputs/SparrowickStatus.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The host's status record under the document header (kind "status").
struct Status {
    static constexpr Kind staticKind = Kind::status;

    Status() = default;
    explicit Status(const SparrowickStatus& status)
        : appVersion(status.appVersion), isRunning(status.isRunning), isAccessEnabled(status.isAccessEnabled),
          contractVersion(status.contractVersion) {}

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    // The one field marked omittedWhenAbsent, so an empty value leaves out the key.
    std::optional<std::string> appVersion{};
    bool isRunning = false;
    bool isAccessEnabled = false;
    std::string contractVersion{};

    // Equality and hashing go through this table, so a member added to the struct needs an entry
    // here to count in either.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Status::schemaVersion), field("kind", &Status::kind),
            field("app_version", &Status::appVersion).omittedWhenAbsent(), field("is_running", &Status::isRunning),
            field("is_access_enabled", &Status::isAccessEnabled), field("contract_version", &Status::contractVersion));
    }();
    template <std::same_as<Status> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Status>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Status> {};
