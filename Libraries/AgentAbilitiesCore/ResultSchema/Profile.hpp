#pragma once

#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// What takes the space in the home folder, from the folder index (kind "profile"). Every key is written;
/// "observed_days" is null without a value.
struct Profile {
    /// What the groups are.
    enum class Grouping { folderKind, fileType };
    friend constexpr auto rawValues(Grouping) {
        return std::to_array<std::pair<Grouping, std::string_view>>(
            {{Grouping::folderKind, "folder_kind"}, {Grouping::fileType, "file_type"}});
    }

    /// One of a group's largest folders.
    struct GroupFolder {
        std::string folderID{};
        std::string name{};
        std::string parentName{};
        std::int64_t sizeBytes = 0;
        /// Days without writes; none when it cannot be said.
        std::optional<std::int64_t> quietDays{};
        std::optional<Folders::Owner> owner{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("folder_id", &GroupFolder::folderID), field("name", &GroupFolder::name),
                field("parent_name", &GroupFolder::parentName), field("size_bytes", &GroupFolder::sizeBytes),
                field("quiet_days", &GroupFolder::quietDays).nullWhenAbsent(),
                field("owner", &GroupFolder::owner).nullWhenAbsent());
        }();
        template <std::same_as<GroupFolder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// A kind of folder, or a file type, with its largest folders.
    struct Group {
        /// The key other tools accept for the group, such as "dormant_store" or "media_video".
        std::string key{};
        std::string label{};
        std::int64_t sizeBytes = 0;
        std::int64_t folderCount = 0;
        /// Of the covered size, in whole percent from 0 to 100 (`share`).
        std::int64_t sharePercent = 0;
        std::vector<GroupFolder> folders{};

        /// The share of `sizeBytes` in `coveredSizeBytes`: 0 when nothing is covered, else the percentage rounded
        /// half away from zero and capped at 100.
        [[nodiscard]] static std::int64_t share(std::int64_t sizeBytes, std::int64_t coveredSizeBytes);

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("key", &Group::key), field("label", &Group::label), field("size_bytes", &Group::sizeBytes),
                field("folder_count", &Group::folderCount), field("share_percent", &Group::sharePercent),
                field("folders", &Group::folders));
        }();
        template <std::same_as<Group> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// An app that owns much of the covered space.
    struct App {
        /// None when the app's identifier resolves to no name.
        std::optional<std::string> name{};
        std::int64_t sizeBytes = 0;
        std::int64_t folderCount = 0;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("name", &App::name).nullWhenAbsent(),
                                                   field("size_bytes", &App::sizeBytes),
                                                   field("folder_count", &App::folderCount));
        }();
        template <std::same_as<App> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::profile;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    std::int64_t coveredSizeBytes = 0;
    std::int64_t coveredFileCount = 0;
    /// In protected folders that counting needs Full Disk Access for.
    std::int64_t uncountedSizeBytes = 0;
    std::optional<std::int64_t> observedDays{};
    Grouping grouping = Grouping::folderKind;
    std::vector<Group> groups{};
    Folders::Total otherGroups{};
    std::vector<App> apps{};
    Folders::Total otherApps{};
    Folders::FileTypes fileTypes{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Profile::schemaVersion), field("kind", &Profile::kind),
            field("covered_size_bytes", &Profile::coveredSizeBytes),
            field("covered_file_count", &Profile::coveredFileCount),
            field("uncounted_size_bytes", &Profile::uncountedSizeBytes),
            field("observed_days", &Profile::observedDays).nullWhenAbsent(), field("grouping", &Profile::grouping),
            field("groups", &Profile::groups), field("other_groups", &Profile::otherGroups),
            field("apps", &Profile::apps), field("other_apps", &Profile::otherApps),
            field("file_types", &Profile::fileTypes));
    }();
    template <std::same_as<Profile> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Profile::Grouping>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Profile::GroupFolder>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Profile::GroupFolder> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Profile::Group>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Profile::Group> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Profile::App>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Profile::App> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Profile>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Profile> {};
