#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace AgentAbilitiesCore {

/// What the disk-space capability answers: the startup disk's name and capacity figures, in bytes.
struct DiskSpace {
    std::string volumeName{};
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;
    std::int64_t availableForImportantUsageBytes = 0;
    /// What the system can reclaim on demand; absent when the host has no figure.
    std::optional<std::int64_t> purgeableBytes{};

    /// The sentence for the model, such as "Macintosh HD: 120 GB available of 500 GB.", with the purgeable space
    /// only when it is above 0.
    [[nodiscard]] std::string sentence() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("volumeName", &DiskSpace::volumeName), field("totalBytes", &DiskSpace::totalBytes),
            field("availableBytes", &DiskSpace::availableBytes),
            field("availableForImportantUsageBytes", &DiskSpace::availableForImportantUsageBytes),
            field("purgeableBytes", &DiskSpace::purgeableBytes).omittedWhenAbsent());
    }();
    template <std::same_as<DiskSpace> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

template <>
struct std::hash<AgentAbilitiesCore::DiskSpace> : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::DiskSpace> {
};
