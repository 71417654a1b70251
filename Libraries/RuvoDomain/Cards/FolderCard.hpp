/*
 * Holds the data of one chat card as plain values, from the card down to single folder items and
 * disk categories, together with their JSON keys, equality and hashing. Apart from the item target
 * and its two cases, each type lists its members once in a static `fields` table. Equality and the
 * hash specializations at the end both work from that table, so a member left out of it would be
 * ignored by both. The target is a choice between two cases and has hand-written equality, coding
 * and hash instead. A card takes its values through the constructor and hands them out through
 * const accessors.
 */
#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace RuvoDomain {

/// The chat's folder card: the facts of one folder or an overview of the Mac, with suggested solutions. Nothing is
/// checked: byte counts may be negative, shares any number, and `folder` and `mac` are independent of `kind`.
class FolderCard {
public:
    enum class Kind { folder, recommendations };
    // The unnamed parameter only selects this overload by enum type; its value is not used. A new
    // enumerator needs its own pair here, and the texts are the stored form, so renaming one
    // breaks cards already written.
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>(
            {{Kind::folder, "folder"}, {Kind::recommendations, "recommendations"}});
    }

    struct Solution {
        /// An identifier the producer may attach.
        std::optional<std::string> caseID;
        std::string title;
        /// The request wording that goes with the solution.
        std::optional<std::string> request;
        /// Why the solution is suggested.
        std::string reason;

        // The table is built by a lambda called on the spot, because a using-directive is not
        // allowed directly in a class body. It has to stand below the members it names: the
        // initializer of a static member sees only what is declared above it.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            // Text is compared by Unicode canonical equivalence, so "é" as one code point equals
            // "e" followed by a combining accent. An absent `caseID` or `request` leaves its key
            // out of the JSON.
            return fieldTable<TextEquality::canonical>(
                field("caseID", &Solution::caseID).omittedWhenAbsent(), field("title", &Solution::title),
                field("request", &Solution::request).omittedWhenAbsent(), field("reason", &Solution::reason));
        }();
        // The constraint admits exactly this type on both sides, so a derived or convertible type
        // does not slip into the comparison. As a template, the body is instantiated only where
        // two values are really compared.
        template <std::same_as<Solution> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // The facts of a single folder. The total, the shares and the largest items are stored side by
    // side and not derived from one another: a folder of 1000 bytes may list items of 300 and 200.
    struct Folder {
        struct TypeShare {
            /// Name of a file type.
            std::string type;
            /// The type's share of the folder; 0.0 equals -0.0, and a NaN share equals nothing.
            double share;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(field("type", &TypeShare::type),
                                                           field("share", &TypeShare::share));
            }();
            template <std::same_as<TypeShare> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        struct Item {
            /// What the item is and where it leads; a one-key union in JSON.
            class Target {
            public:
                // A folder may be known without an identifier, which is still a different target
                // from a file.
                struct FolderCase {
                    std::optional<std::string> id;
                };
                struct FileCase {
                    std::string location;
                };

                // The named case type picks the variant's alternative, so a folder identifier
                // cannot end up as a file location, though both are strings.
                [[nodiscard]] static Target folder(std::optional<std::string> id) {
                    return Target(FolderCase{std::move(id)});
                }
                [[nodiscard]] static Target file(std::string location) { return Target(FileCase{std::move(location)}); }

                // Gives the variant itself, for callers that want to visit both cases; the
                // reference is valid only as long as the target lives.
                [[nodiscard]] const std::variant<FolderCase, FileCase>& value() const { return value_; }
                // Relies on `FolderCase` being the first alternative of the variant; swapping the
                // two would invert this test, and with it equality and the hash.
                [[nodiscard]] bool isFolder() const { return value_.index() == 0; }
                /// The folder's identifier; nothing for a file or a folder without one.
                [[nodiscard]] std::optional<std::string> folderID() const;
                /// The file's path; nothing for a folder.
                [[nodiscard]] std::optional<std::string> fileLocation() const;

                // Same case and canonically equivalent text; the case is compared first.
                friend bool operator==(const Target& a, const Target& b);
                // Writes the case name as the single key with its data beneath, for example
                // {"folder":{"id":"a1"}} or {"file":{"location":"/tmp/a"}}.
                void encode(Platform::Foundation::Encoder& encoder) const;
                // Accepts a folder payload without `id`, but reads `location` as a required value
                // for a file.
                static Target decode(const Platform::Foundation::Decoder& decoder);

            private:
                // Private, so new targets come from `folder`, `file` or `decode`. There is no
                // default constructor either, so an `Item` cannot be created without naming its
                // target.
                explicit Target(std::variant<FolderCase, FileCase> value) : value_(std::move(value)) {}

                std::variant<FolderCase, FileCase> value_;
            };

            std::string name;
            Target target;
            std::int64_t sizeBytes;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(field("name", &Item::name), field("target", &Item::target),
                                                           field("sizeBytes", &Item::sizeBytes));
            }();
            template <std::same_as<Item> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::int64_t sizeBytes;
        /// Display line telling what kind of folder it is.
        std::string kindLine;
        /// Display line of facts about the folder.
        std::string factsLine;
        /// Absent differs from empty.
        std::optional<std::vector<TypeShare>> shares;
        /// In the order shown.
        std::vector<Item> largestItems;
        /// The folder's file-system path, as plain text.
        std::optional<std::string> location;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            // Without shares the `shares` key is missing, while an empty list is written as an
            // empty array; this is how the two stay distinct in JSON.
            return fieldTable<TextEquality::canonical>(
                field("sizeBytes", &Folder::sizeBytes), field("kindLine", &Folder::kindLine),
                field("factsLine", &Folder::factsLine), field("shares", &Folder::shares).omittedWhenAbsent(),
                field("largestItems", &Folder::largestItems), field("location", &Folder::location).omittedWhenAbsent());
        }();
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // The overview of the whole machine. Its three parts are filled independently, so a card may
    // carry the kinds of content without disk figures.
    struct Mac {
        struct CategorySize {
            std::string category;
            std::int64_t bytes;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(field("category", &CategorySize::category),
                                                           field("bytes", &CategorySize::bytes));
            }();
            template <std::same_as<CategorySize> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        // The three byte counts are stored as given: `usedBytes` and `freeBytes` need not add up
        // to `totalBytes`, so derive none of them from the others.
        struct Disk {
            std::string volumeName;
            std::int64_t totalBytes;
            std::int64_t usedBytes;
            std::int64_t freeBytes;
            // A plain list: order is kept, and nothing stops a category from appearing twice.
            std::vector<CategorySize> categories;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(
                    field("volumeName", &Disk::volumeName), field("totalBytes", &Disk::totalBytes),
                    field("usedBytes", &Disk::usedBytes), field("freeBytes", &Disk::freeBytes),
                    field("categories", &Disk::categories));
            }();
            template <std::same_as<Disk> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        // Has the same shape as `CategorySize` but other JSON keys, `kind` and `sizeBytes` instead
        // of `category` and `bytes`, so the two are not interchangeable in stored data.
        struct SpaceKind {
            /// Name of a kind of content.
            std::string kind;
            std::int64_t sizeBytes;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(field("kind", &SpaceKind::kind),
                                                           field("sizeBytes", &SpaceKind::sizeBytes));
            }();
            template <std::same_as<SpaceKind> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        // Each figure may be missing on its own, and a missing figure differs from 0. A `Home`
        // with none of them is still present, and so differs from a `Mac` without a `Home`.
        struct Home {
            std::optional<std::int64_t> sizeBytes;
            std::optional<std::int64_t> fileCount;
            // Held apart from `Disk::totalBytes`; the two are not compared or kept in step.
            std::optional<std::int64_t> diskTotalBytes;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(
                    field("sizeBytes", &Home::sizeBytes).omittedWhenAbsent(),
                    field("fileCount", &Home::fileCount).omittedWhenAbsent(),
                    field("diskTotalBytes", &Home::diskTotalBytes).omittedWhenAbsent());
            }();
            template <std::same_as<Home> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::optional<Disk> disk;
        // Not optional, unlike its neighbours: having no kinds is expressed by an empty list.
        std::vector<SpaceKind> kinds;
        std::optional<Home> home;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::canonical>(field("disk", &Mac::disk).omittedWhenAbsent(),
                                                       field("kinds", &Mac::kinds),
                                                       field("home", &Mac::home).omittedWhenAbsent());
        }();
        template <std::same_as<Mac> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // Takes its arguments by value and moves them into place, so a caller that is done with its
    // strings and lists can move them in without a copy.
    FolderCard(Phantom<FolderCard, UUID> identifier, Kind kind, std::string title, std::string subtitle,
               std::vector<Solution> solutions, std::optional<Folder> folder, std::optional<Mac> mac);

    // The tag type makes this a different type from the identifier of another card class, so the
    // two cannot be mixed up. It is part of equality: two cards with the same content but
    // different identifiers are unequal.
    [[nodiscard]] const Phantom<FolderCard, UUID>& identifier() const { return identifier_; }
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] const std::string& subtitle() const { return subtitle_; }
    /// In the order shown.
    [[nodiscard]] const std::vector<Solution>& solutions() const { return solutions_; }
    // The reference points into the card, so do not keep it beyond the card's life, above all when
    // the card is a temporary.
    [[nodiscard]] const std::optional<Folder>& folder() const { return folder_; }
    [[nodiscard]] const std::optional<Mac>& mac() const { return mac_; }

    // Can use `fields` although it is declared further down, because function bodies inside a
    // class are compiled as if the class were complete.
    template <std::same_as<FolderCard> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    Phantom<FolderCard, UUID> identifier_;
    Kind kind_;
    std::string title_;
    std::string subtitle_;
    std::vector<Solution> solutions_;
    std::optional<Folder> folder_;
    std::optional<Mac> mac_;

public:
    // Stands after the private members because its initializer must already see them, and is
    // public so that code outside the class, such as the hash base, can use it. The member
    // pointers are formed inside the class, so they reach private data without opening it to
    // callers.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // The JSON keys drop the trailing underscore of the member names. Both `folder` and `mac`
        // may be left out, whatever `kind` says.
        return fieldTable<TextEquality::canonical>(
            field("identifier", &FolderCard::identifier_), field("kind", &FolderCard::kind_),
            field("title", &FolderCard::title_), field("subtitle", &FolderCard::subtitle_),
            field("solutions", &FolderCard::solutions_), field("folder", &FolderCard::folder_).omittedWhenAbsent(),
            field("mac", &FolderCard::mac_).omittedWhenAbsent());
    }();
};

} // namespace RuvoDomain

// Hashing goes through the same table as equality, so a member added to `fields` is picked up by
// both at once.
template <>
struct std::hash<RuvoDomain::FolderCard::Solution>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Solution> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Folder::TypeShare>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Folder::TypeShare> {};
// Written by hand because the target has no field table; the body is in the source file.
template <> struct std::hash<RuvoDomain::FolderCard::Folder::Item::Target> {
    std::size_t operator()(const RuvoDomain::FolderCard::Folder::Item::Target& target) const;
};
template <>
struct std::hash<RuvoDomain::FolderCard::Folder::Item>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Folder::Item> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Folder>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Folder> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Mac::CategorySize>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Mac::CategorySize> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Mac::Disk>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Mac::Disk> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Mac::SpaceKind>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Mac::SpaceKind> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Mac::Home>
    : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Mac::Home> {};
template <>
struct std::hash<RuvoDomain::FolderCard::Mac> : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard::Mac> {};
// Covers the whole card including its identifier, in line with equality.
template <> struct std::hash<RuvoDomain::FolderCard> : Platform::Foundation::FieldTableHash<RuvoDomain::FolderCard> {};
