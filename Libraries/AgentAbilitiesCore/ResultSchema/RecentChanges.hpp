#pragma once

#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The folders of the home folder written to in the last few days (kind "recent_changes"). Every key is written,
/// null for an optional without a value.
struct RecentChanges {
    /// A number of folders and the bytes written to them.
    struct Written {
        std::int64_t count = 0;
        std::int64_t bytesWritten = 0;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("count", &Written::count),
                                                   field("bytes_written", &Written::bytesWritten));
        }();
        template <std::same_as<Written> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// One folder written to in the window.
    struct Folder {
        std::string folderID{};
        std::string name{};
        std::optional<std::string> parentName{};
        std::int64_t bytesWritten = 0;
        std::int64_t writes = 0;
        std::int64_t deletes = 0;
        /// The folder's size now.
        std::int64_t sizeBytes = 0;
        /// Whole days since its newest file changed, 0 for today; none when the index has no date.
        std::optional<std::int64_t> quietDays{};
        /// A folder-kind phrase of the folder engine; free text.
        std::optional<std::string> kind{};
        std::optional<Folders::Owner> owner{};
        std::vector<Folders::Related> related{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("folder_id", &Folder::folderID), field("name", &Folder::name),
                field("parent_name", &Folder::parentName).nullWhenAbsent(),
                field("bytes_written", &Folder::bytesWritten), field("writes", &Folder::writes),
                field("deletes", &Folder::deletes), field("size_bytes", &Folder::sizeBytes),
                field("quiet_days", &Folder::quietDays).nullWhenAbsent(), field("kind", &Folder::kind).nullWhenAbsent(),
                field("owner", &Folder::owner).nullWhenAbsent(), field("related", &Folder::related));
        }();
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::recentChanges;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    /// The window looked at, in days.
    std::int64_t days = 7;
    /// When smaller than `days`, only that part of the window could show changes.
    std::optional<std::int64_t> observedDays{};
    std::int64_t coveredSizeBytes = 0;
    std::int64_t uncountedSizeBytes = 0;
    Written total{};
    /// Most active first.
    std::vector<Folder> folders{};
    Written otherFolders{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &RecentChanges::schemaVersion), field("kind", &RecentChanges::kind),
            field("days", &RecentChanges::days), field("observed_days", &RecentChanges::observedDays).nullWhenAbsent(),
            field("covered_size_bytes", &RecentChanges::coveredSizeBytes),
            field("uncounted_size_bytes", &RecentChanges::uncountedSizeBytes), field("total", &RecentChanges::total),
            field("folders", &RecentChanges::folders), field("other_folders", &RecentChanges::otherFolders));
    }();
    template <std::same_as<RecentChanges> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::RecentChanges::Written>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::RecentChanges::Written> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::RecentChanges::Folder>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::RecentChanges::Folder> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::RecentChanges>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::RecentChanges> {};
