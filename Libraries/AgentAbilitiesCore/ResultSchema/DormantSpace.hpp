#pragma once

#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The largest folders of the home folder that have been quiet for long (kind "dormant_space"). Every key is
/// written, null for an optional without a value.
struct DormantSpace {
    /// One dormant folder.
    struct Folder {
        /// How many of a folder's subfolders are untouched.
        struct Subfolders {
            std::int64_t dormant = 0;
            std::int64_t total = 0;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("dormant", &Subfolders::dormant),
                                                       field("total", &Subfolders::total));
            }();
            template <std::same_as<Subfolders> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::string folderID{};
        std::string name{};
        std::optional<std::string> parentName{};
        std::int64_t sizeBytes = 0;
        std::int64_t fileCount = 0;
        /// Whole days without writes.
        std::int64_t quietDays = 0;
        /// The same time in words, such as "about 3 months".
        std::string quiet{};
        /// A folder-kind phrase of the folder engine; free text.
        std::optional<std::string> kind{};
        std::optional<Folders::Owner> owner{};
        Folders::Confidence confidence = Folders::Confidence::unsure;
        std::vector<Folders::Related> related{};
        /// None when the subfolders were not counted.
        std::optional<Subfolders> subfolders{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("folder_id", &Folder::folderID), field("name", &Folder::name),
                field("parent_name", &Folder::parentName).nullWhenAbsent(), field("size_bytes", &Folder::sizeBytes),
                field("file_count", &Folder::fileCount), field("quiet_days", &Folder::quietDays),
                field("quiet", &Folder::quiet), field("kind", &Folder::kind).nullWhenAbsent(),
                field("owner", &Folder::owner).nullWhenAbsent(), field("confidence", &Folder::confidence),
                field("related", &Folder::related), field("subfolders", &Folder::subfolders).nullWhenAbsent());
        }();
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::dormantSpace;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    /// The smallest folder size the search considered.
    std::int64_t minSizeBytes = 0;
    std::int64_t coveredSizeBytes = 0;
    std::int64_t uncountedSizeBytes = 0;
    std::optional<std::int64_t> observedDays{};
    /// Every dormant folder found.
    Folders::Total total{};
    /// Largest first.
    std::vector<Folder> folders{};
    /// The dormant folders found but not listed.
    Folders::Total otherFolders{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &DormantSpace::schemaVersion), field("kind", &DormantSpace::kind),
            field("min_size_bytes", &DormantSpace::minSizeBytes),
            field("covered_size_bytes", &DormantSpace::coveredSizeBytes),
            field("uncounted_size_bytes", &DormantSpace::uncountedSizeBytes),
            field("observed_days", &DormantSpace::observedDays).nullWhenAbsent(), field("total", &DormantSpace::total),
            field("folders", &DormantSpace::folders), field("other_folders", &DormantSpace::otherFolders));
    }();
    template <std::same_as<DormantSpace> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::DormantSpace::Folder::Subfolders>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::DormantSpace::Folder::Subfolders> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::DormantSpace::Folder>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::DormantSpace::Folder> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::DormantSpace>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::DormantSpace> {};
