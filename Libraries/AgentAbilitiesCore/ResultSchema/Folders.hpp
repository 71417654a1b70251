/*
 * Defines the document that answers a request about folders, and the records it is built from. A
 * `Folders` document holds the schema header and a list of `Folder` entries; an entry carries its
 * status and, as far as they are known, the nested records for owner, activity, file types and
 * subfolders. Each record pairs its data members with a `fields` table that names their keys, and
 * equality goes through that table. The enums have `rawValues` tables for their text instead.
 * `DormantSpace` reuses `Owner`, `Confidence`, `Related` and `Total`, so a change to one of these
 * alters that document too.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// What the folder index knows of each folder a request named (kind "folders"), and the small records every folder
/// document shares. These documents write every key: an optional without a value is written as null.
struct Folders {
    /// How sure the owner and quiet estimates are.
    enum class Confidence { sure, fairlySure, unsure };
    // A friend defined in the class is found only through its argument's type, so the unnamed
    // parameter just selects the table for this enum. The text is what documents carry:
    // `fairlySure` stands as "fairly_sure". An enumerator can be renamed freely, but a changed
    // string changes the document format.
    friend constexpr auto rawValues(Confidence) {
        return std::to_array<std::pair<Confidence, std::string_view>>(
            {{Confidence::sure, "sure"}, {Confidence::fairlySure, "fairly_sure"}, {Confidence::unsure, "unsure"}});
    }

    /// What the index could say about a folder.
    enum class Status { described, quickLook, notCovered, notFound };
    // The array takes its length from the rows, so a new enumerator without a row still compiles
    // here; add both together.
    friend constexpr auto rawValues(Status) {
        return std::to_array<std::pair<Status, std::string_view>>({
            {Status::described, "described"},
            {Status::quickLook, "quick_look"},
            {Status::notCovered, "not_covered"},
            {Status::notFound, "not_found"},
        });
    }

    /// Why a folder lies outside what the index covers; the raw values are the index's own.
    enum class NotCoveredReason {
        outsideHome,
        tooBroad,
        cloudFolder,
        mailOrMessages,
        privateData,
        trash,
        // Full Disk Access is the macOS privacy permission. This reason and the next have separate
        // raw values and must stay two enumerators.
        needsFullDiskAccess,
        notIndexedWithoutFullDiskAccess,
        notIndexedYet,
    };
    // These strings have to match the index's own spelling, so they cannot be reworded here alone.
    friend constexpr auto rawValues(NotCoveredReason) {
        return std::to_array<std::pair<NotCoveredReason, std::string_view>>({
            {NotCoveredReason::outsideHome, "outside_home"},
            {NotCoveredReason::tooBroad, "too_broad"},
            {NotCoveredReason::cloudFolder, "cloud_folder"},
            {NotCoveredReason::mailOrMessages, "mail_or_messages"},
            {NotCoveredReason::privateData, "private_data"},
            {NotCoveredReason::trash, "trash"},
            {NotCoveredReason::needsFullDiskAccess, "needs_full_disk_access"},
            {NotCoveredReason::notIndexedWithoutFullDiskAccess, "not_indexed_without_full_disk_access"},
            {NotCoveredReason::notIndexedYet, "not_indexed_yet"},
        });
    }

    /// Who owns a folder.
    struct Owner {
        // Inside `Owner`, `Kind` means this enum; in `Folders` itself the name still means the
        // document kind of the namespace.
        enum class Kind { app, removedApp, macos };
        friend constexpr auto rawValues(Kind) {
            return std::to_array<std::pair<Kind, std::string_view>>(
                {{Kind::app, "app"}, {Kind::removedApp, "removed_app"}, {Kind::macos, "macos"}});
        }

        // A default `Owner` therefore reads as an app without a name, so code that fills one for
        // macOS has to set the kind explicitly.
        Kind kind = Kind::app;
        /// The app's name; none for macOS.
        std::optional<std::string> name{};

        // The table follows the data members because the initializer of a static member can name
        // only what is declared above it. An owner of kind `macos` is written with "kind" as
        // "macos" and "name" as null.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("kind", &Owner::kind),
                                                   field("name", &Owner::name).nullWhenAbsent());
        }();
        // The constraint admits exactly this type, so an argument that merely converts to `Owner`
        // does not match. As a template, the body is compiled only when a comparison is used. The
        // other records here follow the same pattern.
        template <std::same_as<Owner> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// A tool or a host module that fits a folder; exactly one of the two is set.
    struct Related {
        // Whoever fills the record sets one of these two and leaves the other without a value. The
        // unset one is still written, as null, so a reader has to test for null and not for a
        // missing key.
        std::optional<std::string> tool{};
        std::optional<std::string> module{};
        /// Why it fits, in words for the model.
        std::string reason{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("tool", &Related::tool).nullWhenAbsent(),
                                                   field("module", &Related::module).nullWhenAbsent(),
                                                   field("reason", &Related::reason));
        }();
        template <std::same_as<Related> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// How many things and the bytes they hold together.
    struct Total {
        // Zero here is a real count. Where a total may be unknown or not asked for, the holder
        // wraps the whole record in an optional, as `Folder` does with `otherChildren` and
        // `directFiles`.
        std::int64_t count = 0;
        std::int64_t sizeBytes = 0;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("count", &Total::count),
                                                   field("size_bytes", &Total::sizeBytes));
        }();
        template <std::same_as<Total> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// How many files fall in each file type (counts, not bytes).
    struct FileTypes {
        // None of these counters is optional, so a type without files is written as 0. When the
        // counts as a whole are unavailable, `Folder::fileTypes` has no value and the document
        // shows one null instead of ten zeros.
        std::int64_t code = 0;
        std::int64_t document = 0;
        std::int64_t mediaImage = 0;
        std::int64_t mediaVideo = 0;
        std::int64_t mediaAudio = 0;
        std::int64_t text = 0;
        std::int64_t compressed = 0;
        std::int64_t system = 0;
        std::int64_t app = 0;
        std::int64_t other = 0;

        // A new file type needs a member above and a row here; a member without a row is neither
        // written nor compared.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("code", &FileTypes::code), field("document", &FileTypes::document),
                field("media_image", &FileTypes::mediaImage), field("media_video", &FileTypes::mediaVideo),
                field("media_audio", &FileTypes::mediaAudio), field("text", &FileTypes::text),
                field("compressed", &FileTypes::compressed), field("system", &FileTypes::system),
                field("app", &FileTypes::app), field("other", &FileTypes::other));
        }();
        template <std::same_as<FileTypes> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// One of the parts inside a folder that take most of its size.
    struct Part {
        // Not optional, unlike the id of a `Child`: a part is expected to come with an id.
        std::string folderID{};
        std::string name{};
        std::int64_t sizeBytes = 0;
        // Without a value the key remains in the document as null.
        std::optional<std::string> parentName{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("folder_id", &Part::folderID), field("name", &Part::name),
                                                   field("size_bytes", &Part::sizeBytes),
                                                   field("parent_name", &Part::parentName).nullWhenAbsent());
        }();
        template <std::same_as<Part> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// One of a folder's largest direct subfolders.
    struct Child {
        /// None when the index does not hold the child.
        std::optional<std::string> folderID{};
        std::string name{};
        std::int64_t sizeBytes = 0;
        std::int64_t fileCount = 0;
        std::optional<std::string> parentName{};

        // `folder_id` can be null while name, size and file count are still given, so a reader
        // must not use the id as the only way to tell children apart.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("folder_id", &Child::folderID).nullWhenAbsent(),
                                                   field("name", &Child::name), field("size_bytes", &Child::sizeBytes),
                                                   field("file_count", &Child::fileCount),
                                                   field("parent_name", &Child::parentName).nullWhenAbsent());
        }();
        template <std::same_as<Child> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// Write activity in one window of days before now.
    struct Activity {
        // Both bounds count days back from now, so a larger number lies further in the past.
        std::int64_t daysAgoFrom = 0;
        std::int64_t daysAgoTo = 0;
        // Writes and deletes are counts of events, while `bytesWritten` is an amount of data; the
        // three are kept apart because none can be derived from the others.
        std::int64_t writes = 0;
        std::int64_t deletes = 0;
        std::int64_t bytesWritten = 0;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("days_ago_from", &Activity::daysAgoFrom), field("days_ago_to", &Activity::daysAgoTo),
                field("writes", &Activity::writes), field("deletes", &Activity::deletes),
                field("bytes_written", &Activity::bytesWritten));
        }();
        template <std::same_as<Activity> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The answer for one folder reference of the request.
    struct Folder {
        /// Counted from 0 in the request's references.
        std::int64_t referenceIndex = 0;
        // An entry that is never filled in reports `notFound`, not a description without content.
        Status status = Status::notFound;
        /// Only with status `notCovered`.
        std::optional<NotCoveredReason> notCoveredReason{};
        // This and the other optionals of the entry are empty until a value is set, so an entry
        // that is not covered or not found can leave them out and still have the full set of keys.
        std::optional<std::string> folderID{};
        std::optional<std::string> name{};
        /// Free text.
        std::optional<std::string> kind{};
        // An empty folder has the value 0 here; no value means that the size was not given. The
        // same holds for the two counters below.
        std::optional<std::int64_t> sizeBytes{};
        std::optional<std::int64_t> fileCount{};
        std::optional<std::int64_t> largestFileBytes{};
        // A plain vector, so an entry without activity holds an empty list and not null. `related`
        // and `largestParts` work the same way.
        std::vector<Activity> activity{};
        /// In words; "unknown" when it cannot be said, "too_early" when the folder was watched too briefly.
        std::string quiet = "unknown";
        // Optional here, so an entry can go without an estimate; a dormant folder instead starts
        // as `unsure`.
        std::optional<Confidence> confidence{};
        std::optional<Owner> owner{};
        std::vector<Related> related{};
        // Counts per type, so they relate to `fileCount` and not to `sizeBytes`.
        std::optional<FileTypes> fileTypes{};
        /// UTC days in `dayText`'s form.
        std::optional<std::string> oldestFileDate{};
        // Held as text, so `dayText` has to be applied before the value is stored. In its form,
        // with four-digit years, comparing the text also compares the days: "2023-09-30" sorts
        // before "2023-10-01".
        std::optional<std::string> newestFileDate{};
        std::optional<std::int64_t> subfolderCount{};
        // Parts need not be direct subfolders, which is why each can name its parent; `children`
        // covers the direct ones.
        std::vector<Part> largestParts{};
        /// The three below are none unless the caller asked for children.
        std::optional<std::vector<Child>> children{};
        std::optional<Total> otherChildren{};
        std::optional<Total> directFiles{};
        /// For a quick look: the walk stopped early.
        std::optional<bool> partial{};

        // Each optional member has `nullWhenAbsent` in its row; a new optional needs it too, or
        // the rule that every key is written would depend on the table's default. For a default
        // entry the document gives index 0, status "not_found", quiet "unknown", three empty lists
        // and null for the rest.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("reference_index", &Folder::referenceIndex), field("status", &Folder::status),
                field("not_covered_reason", &Folder::notCoveredReason).nullWhenAbsent(),
                field("folder_id", &Folder::folderID).nullWhenAbsent(), field("name", &Folder::name).nullWhenAbsent(),
                field("kind", &Folder::kind).nullWhenAbsent(), field("size_bytes", &Folder::sizeBytes).nullWhenAbsent(),
                field("file_count", &Folder::fileCount).nullWhenAbsent(),
                field("largest_file_bytes", &Folder::largestFileBytes).nullWhenAbsent(),
                field("activity", &Folder::activity), field("quiet", &Folder::quiet),
                field("confidence", &Folder::confidence).nullWhenAbsent(),
                field("owner", &Folder::owner).nullWhenAbsent(), field("related", &Folder::related),
                field("file_types", &Folder::fileTypes).nullWhenAbsent(),
                field("oldest_file_date", &Folder::oldestFileDate).nullWhenAbsent(),
                field("newest_file_date", &Folder::newestFileDate).nullWhenAbsent(),
                field("subfolder_count", &Folder::subfolderCount).nullWhenAbsent(),
                field("largest_parts", &Folder::largestParts), field("children", &Folder::children).nullWhenAbsent(),
                field("other_children", &Folder::otherChildren).nullWhenAbsent(),
                field("direct_files", &Folder::directFiles).nullWhenAbsent(),
                field("partial", &Folder::partial).nullWhenAbsent());
        }();
        // Compares `referenceIndex` as well, so the same folder named at two places of a request
        // gives two unequal entries.
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // Lets a template read the kind from the type, without an object; `kind` below starts from the
    // same value.
    static constexpr Kind staticKind = Kind::folders;

    /// The UTC calendar day of `date` as "YYYY-MM-DD", the form of every day a folder document gives as text.
    [[nodiscard]] static std::string dayText(Platform::Foundation::Date date);

    // The header shared with the other documents; the default comes from the namespace's
    // `version`, so it needs no setting by hand.
    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    /// One entry per requested folder, in request order.
    std::vector<Folder> folders{};

    // Only the header and the list are rows here. The nested records bring their own tables.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("schema_version", &Folders::schemaVersion),
                                               field("kind", &Folders::kind), field("folders", &Folders::folders));
    }();
    template <std::same_as<Folders> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

// The specializations stand outside the namespace because they belong to `std`, hence the full
// names. Enums derive from `RawValueHash`, records from `FieldTableHash`.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Confidence>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Status>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::NotCoveredReason>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
// Comes before the hash of `Owner`, which has a member of this type. An explicit specialization
// has to be declared before anything that would instantiate it, so the list runs from the inner
// types to the outer ones.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Owner::Kind>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Owner>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Owner> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Related>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Related> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Total>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Total> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::FileTypes>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::FileTypes> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Part>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Part> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Child>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Child> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Activity>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Activity> {};
// Placed after the hashes of all the nested types that a `Folder` holds; a new nested record
// belongs above this line.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders::Folder>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders::Folder> {};
// Last, since the document contains the entries hashed above.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Folders>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Folders> {};
