/*
 * Copies the host's disk-space figures into a document that also carries the schema version and
 * kind; its field table names the keys and serves equality.
 */
#pragma once

#include <AgentAbilitiesCore/Outputs/DiskSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The host's disk-space record under the document header (kind "disk_space").
struct DiskSpace {
    static constexpr Kind staticKind = Kind::diskSpace;

    // Needed beside the constructor below, which would otherwise leave the type without a default
    // one.
    DiskSpace() = default;
    // Sets only the figures and the volume name; `schemaVersion` and `kind` keep the defaults
    // given below.
    explicit DiskSpace(const AgentAbilitiesCore::DiskSpace& disk)
        : volumeName(disk.volumeName), totalBytes(disk.totalBytes), availableBytes(disk.availableBytes),
          availableForImportantUsageBytes(disk.availableForImportantUsageBytes), purgeableBytes(disk.purgeableBytes) {}

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    std::string volumeName{};
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;
    std::int64_t availableForImportantUsageBytes = 0;
    // Without a value the `purgeable_bytes` key is left out, which keeps "not known" distinct from
    // 0.
    std::optional<std::int64_t> purgeableBytes{};

    // Comes after the data members because its initializer can name only members already declared.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &DiskSpace::schemaVersion), field("kind", &DiskSpace::kind),
            field("volume_name", &DiskSpace::volumeName), field("total_bytes", &DiskSpace::totalBytes),
            field("available_bytes", &DiskSpace::availableBytes),
            field("available_for_important_usage_bytes", &DiskSpace::availableForImportantUsageBytes),
            field("purgeable_bytes", &DiskSpace::purgeableBytes).omittedWhenAbsent());
    }();
    // Compares the header too, since `schema_version` and `kind` are rows of the table.
    template <std::same_as<DiskSpace> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::DiskSpace>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::DiskSpace> {};
