#pragma once

#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// Which apps own how much of the home folder (kind "app_footprint"). Every key is written, null for an optional
/// without a value.
struct AppFootprint {
    /// One of an owner's largest folders.
    struct Folder {
        std::string folderID{};
        std::string name{};
        std::optional<std::string> parentName{};
        std::int64_t sizeBytes = 0;
        /// A folder-kind phrase of the folder engine; free text.
        std::optional<std::string> kind{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("folder_id", &Folder::folderID), field("name", &Folder::name),
                                                   field("parent_name", &Folder::parentName).nullWhenAbsent(),
                                                   field("size_bytes", &Folder::sizeBytes),
                                                   field("kind", &Folder::kind).nullWhenAbsent());
        }();
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// An app the system is sure owns folders.
    struct Owner {
        enum class Kind { app, removedApp };
        friend constexpr auto rawValues(Kind) {
            return std::to_array<std::pair<Kind, std::string_view>>(
                {{Kind::app, "app"}, {Kind::removedApp, "removed_app"}});
        }

        Kind kind = Kind::app;
        /// An installed app's name, or its bundle identifier when the host has no name; a removed app's remembered
        /// name, if any.
        std::optional<std::string> name{};
        /// None for a removed app.
        std::optional<std::string> bundleID{};
        std::int64_t sizeBytes = 0;
        std::int64_t folderCount = 0;
        /// The UTC day of the latest activity seen (`Folders::dayText`).
        std::optional<std::string> lastActivityDate{};
        std::vector<Folder> folders{};
        std::vector<Folders::Related> related{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("kind", &Owner::kind), field("name", &Owner::name).nullWhenAbsent(),
                field("bundle_id", &Owner::bundleID).nullWhenAbsent(), field("size_bytes", &Owner::sizeBytes),
                field("folder_count", &Owner::folderCount),
                field("last_activity_date", &Owner::lastActivityDate).nullWhenAbsent(),
                field("folders", &Owner::folders), field("related", &Owner::related));
        }();
        template <std::same_as<Owner> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::appFootprint;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    std::int64_t coveredSizeBytes = 0;
    std::int64_t uncountedSizeBytes = 0;
    /// Largest first.
    std::vector<Owner> owners{};
    /// The apps found but not listed.
    Folders::Total otherOwners{};
    /// The folders that belong to macOS.
    Folders::Total macos{};
    Folders::Total ownerNotSure{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &AppFootprint::schemaVersion), field("kind", &AppFootprint::kind),
            field("covered_size_bytes", &AppFootprint::coveredSizeBytes),
            field("uncounted_size_bytes", &AppFootprint::uncountedSizeBytes), field("owners", &AppFootprint::owners),
            field("other_owners", &AppFootprint::otherOwners), field("macos", &AppFootprint::macos),
            field("owner_not_sure", &AppFootprint::ownerNotSure));
    }();
    template <std::same_as<AppFootprint> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint::Owner::Kind>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint::Folder>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint::Folder> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint::Owner>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint::Owner> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::AppFootprint> {};
