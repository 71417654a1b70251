/*
 * Describes a chat card as a tree of plain records. Nearly every record states its JSON keys once,
 * in a `fields` table, and takes its equality and its hash from that same table, so the three stay
 * in step and a member left out of the table is missing from all of them. The exceptions are an
 * item's target, a union with its own coding, and the choices, which are compared and hashed but
 * not written. A card holds a `folder` part or a `mac` part beside the solutions and options, and
 * `choices()` copies out what is offered next.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace AgentAbilitiesCore {

/// The card the capability layer asks the chat to show for the show-folder-card tool: one folder's facts or
/// recommendations for the whole Mac, the suggested solutions and the choices offered after it. Written with its
/// field names as keys; an absent optional has no key, and null reads as absent.
struct FolderCard {
    // Says which sort of card this is, while the facts sit in the optional `folder` and `mac`. The
    // record does not check that they agree; whoever fills the card does.
    enum class Kind { folder, recommendations };
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>(
            {{Kind::folder, "folder"}, {Kind::recommendations, "recommendations"}});
    }

    /// A choice the assistant offers.
    struct Option {
        /// The verb of a row's or an option's button; the record takes every verb.
        enum class Action { start, cleanUp, remove, uninstall, run, scan, continue_, end };
        // The texts are the stored form and differ from the C++ names in two places: `cleanUp` is
        // "clean_up", and `continue_` has its underscore because `continue` is a keyword, yet
        // reads "continue".
        friend constexpr auto rawValues(Action) {
            return std::to_array<std::pair<Action, std::string_view>>({
                {Action::start, "start"},
                {Action::cleanUp, "clean_up"},
                {Action::remove, "remove"},
                {Action::uninstall, "uninstall"},
                {Action::run, "run"},
                {Action::scan, "scan"},
                {Action::continue_, "continue"},
                {Action::end, "end"},
            });
        }

        std::string title{};
        // Absent and 0 are different: an absent size has no key, while 0 is written as a size of
        // 0, and the two options compare unequal.
        std::optional<std::int64_t> sizeBytes{};
        Action action = Action::start;

        // Has to stand below the members, because its initialiser is evaluated at this point in
        // the class and can name only what is already declared.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("title", &Option::title),
                                                   field("sizeBytes", &Option::sizeBytes).omittedWhenAbsent(),
                                                   field("action", &Option::action));
        }();
        // Takes part only when both operands are exactly this type, so nothing is converted to an
        // `Option` in order to be compared. Texts are compared exactly, as the table asks.
        template <std::same_as<Option> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// A suggested solution: one row with its button.
    struct Solution {
        /// The row's title, and what picking it sends in the chat.
        std::string request{};
        std::string reason{};
        // Starts as `cleanUp`, whereas an `Option` starts as `start`; code that leaves the action
        // unset gets a different verb from each.
        Option::Action action = Option::Action::cleanUp;
        /// The total size of the folders it covers, as an upper bound; none when it covers none.
        std::optional<std::int64_t> sizeBytes{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            // `request`, `reason` and `action` are written even when they hold their defaults;
            // only the size can be missing.
            return fieldTable<TextEquality::exact>(
                field("request", &Solution::request), field("reason", &Solution::reason),
                field("action", &Solution::action), field("sizeBytes", &Solution::sizeBytes).omittedWhenAbsent());
        }();
        template <std::same_as<Solution> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    struct GuidedCleanup {
        // The order of the steps counts in equality, so the same steps in another order make a
        // different guided clean-up.
        std::vector<std::string> steps{};
        std::optional<std::int64_t> sizeBytes{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            // An empty step list keeps its key. To offer no guided clean-up at all, leave the
            // whole optional unset in the card.
            return fieldTable<TextEquality::exact>(field("steps", &GuidedCleanup::steps),
                                                   field("sizeBytes", &GuidedCleanup::sizeBytes).omittedWhenAbsent());
        }();
        template <std::same_as<GuidedCleanup> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// What the assistant offers right after a shown card; no JSON form.
    struct Choices {
        // Keep this member order: `choices()` fills the struct by position, and since `options`
        // and `followUps` have the same type, a swap would still compile and exchange the two
        // lists.
        std::vector<Option> options{};
        std::vector<Option> followUps{};
        std::optional<GuidedCleanup> guidedCleanup{};

        /// No options, no follow-ups, no guided clean-up.
        static const Choices none;

        // Can be defaulted because there is no table here; it compares the three members in turn,
        // each with its own equality.
        friend bool operator==(const Choices&, const Choices&) = default;
    };

    struct Folder {
        struct TypeShare {
            std::string type{};
            /// Of the folder's size, 0 to 1; 0.0 equals -0.0, and a NaN share cannot be written.
            double share = 0;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("type", &TypeShare::type),
                                                       field("share", &TypeShare::share));
            }();
            template <std::same_as<TypeShare> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        struct Item {
            /// A folder, maybe with its identifier from earlier folder results, or a file at a path; a one-key
            /// union in JSON.
            class Target {
            public:
                // The id is optional, so "a folder, id unknown" can be told from a folder whose id
                // is an empty text.
                struct FolderCase {
                    std::optional<std::string> id{};
                    friend bool operator==(const FolderCase&, const FolderCase&) = default;
                };
                // The location is a plain string, so unlike a folder's id it has to be present
                // when a file target is read.
                struct FileCase {
                    std::string location{};
                    friend bool operator==(const FileCase&, const FileCase&) = default;
                };

                [[nodiscard]] static Target folder(std::optional<std::string> id) {
                    return Target(FolderCase{std::move(id)});
                }
                [[nodiscard]] static Target file(std::string location) { return Target(FileCase{std::move(location)}); }

                // Gives read access only; to change a target, assign a new one made by `folder` or
                // `file`.
                [[nodiscard]] const std::variant<FolderCase, FileCase>& value() const { return value_; }

                /// The case first, then its value.
                friend bool operator==(const Target&, const Target&) = default;
                void encode(Platform::Foundation::Encoder& encoder) const;
                static Target decode(const Platform::Foundation::Decoder& decoder);

            private:
                // Private, so outside code has to go through the two named factories and its
                // choice of case can be read at the call.
                explicit Target(std::variant<FolderCase, FileCase> value) : value_(std::move(value)) {}

                std::variant<FolderCase, FileCase> value_;
            };

            std::string name{};
            // `Target` has no default constructor, so a fresh item needs a starting value: a
            // folder without an id.
            Target target = Target::folder(std::nullopt);
            std::int64_t sizeBytes = 0;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("name", &Item::name), field("target", &Item::target),
                                                       field("sizeBytes", &Item::sizeBytes));
            }();
            template <std::same_as<Item> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::int64_t sizeBytes = 0;
        std::string kindLine{};
        std::string factsLine{};
        /// The folder's size by file type.
        std::optional<std::vector<TypeShare>> shares{};
        // Not optional, unlike `shares`: an empty list here is written as a list, while `shares`
        // can also be absent, which differs from an empty breakdown.
        std::vector<Item> largestItems{};
        /// The folder's path.
        std::optional<std::string> location{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            // A default folder writes `sizeBytes`, `kindLine`, `factsLine` and `largestItems`, and
            // has no keys for `shares` and `location`.
            return fieldTable<TextEquality::exact>(
                field("sizeBytes", &Folder::sizeBytes), field("kindLine", &Folder::kindLine),
                field("factsLine", &Folder::factsLine), field("shares", &Folder::shares).omittedWhenAbsent(),
                field("largestItems", &Folder::largestItems), field("location", &Folder::location).omittedWhenAbsent());
        }();
        template <std::same_as<Folder> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // The whole-Mac counterpart of `Folder`, in three independent parts: the disk, the kinds of
    // space and the home folder.
    struct Mac {
        enum class Category { documents, applications, desktop, downloads, other };
        // These texts are the stored names of the categories; renaming an enumerator leaves the
        // JSON alone, while changing a text does not.
        friend constexpr auto rawValues(Category) {
            return std::to_array<std::pair<Category, std::string_view>>({
                {Category::documents, "documents"},
                {Category::applications, "applications"},
                {Category::desktop, "desktop"},
                {Category::downloads, "downloads"},
                {Category::other, "other"},
            });
        }

        struct CategorySize {
            // Starts as `other`, so an entry whose category was not set counts as uncategorised
            // space.
            Category category = Category::other;
            std::int64_t bytes = 0;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("category", &CategorySize::category),
                                                       field("bytes", &CategorySize::bytes));
            }();
            template <std::same_as<CategorySize> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        struct Disk {
            std::string volumeName{};
            // Total, used and free are three stored figures, and none is worked out from the
            // others. With 500 total and 380 used, `freeBytes` stays 0 until it is set.
            std::int64_t totalBytes = 0;
            std::int64_t usedBytes = 0;
            std::int64_t freeBytes = 0;
            /// Used space by category.
            std::vector<CategorySize> categories{};

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                // The category list is written as it stands: entries are not sorted, and two for
                // the same category are not merged or added up.
                return fieldTable<TextEquality::exact>(
                    field("volumeName", &Disk::volumeName), field("totalBytes", &Disk::totalBytes),
                    field("usedBytes", &Disk::usedBytes), field("freeBytes", &Disk::freeBytes),
                    field("categories", &Disk::categories));
            }();
            template <std::same_as<Disk> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        struct SpaceKind {
            /// A folder-kind word such as "dormant_store".
            std::string kind{};
            // Not optional, so a kind with no known size cannot be told from one of 0 bytes; leave
            // such a kind out of the list if that matters.
            std::int64_t sizeBytes = 0;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("kind", &SpaceKind::kind),
                                                       field("sizeBytes", &SpaceKind::sizeBytes));
            }();
            template <std::same_as<SpaceKind> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        // Each figure can be missing by itself. A `Home` with none of them is still present and
        // writes an object without keys, which is not the same as an absent `home`.
        struct Home {
            std::optional<std::int64_t> sizeBytes{};
            std::optional<std::int64_t> fileCount{};
            std::optional<std::int64_t> diskTotalBytes{};

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(
                    field("sizeBytes", &Home::sizeBytes).omittedWhenAbsent(),
                    field("fileCount", &Home::fileCount).omittedWhenAbsent(),
                    field("diskTotalBytes", &Home::diskTotalBytes).omittedWhenAbsent());
            }();
            template <std::same_as<Home> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        // A default `Mac` writes only `kinds`, as an empty list; the disk and the home part have
        // no key until they are set.
        std::optional<Disk> disk{};
        std::vector<SpaceKind> kinds{};
        std::optional<Home> home{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("disk", &Mac::disk).omittedWhenAbsent(),
                                                   field("kinds", &Mac::kinds),
                                                   field("home", &Mac::home).omittedWhenAbsent());
        }();
        template <std::same_as<Mac> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // Part of equality and hash like any other field, so two cards with the same content but
    // different ids are unequal.
    Platform::Foundation::UUID id{};
    Kind kind = Kind::folder;
    std::string title{};
    std::string subtitle{};
    /// One row each, in display order.
    std::vector<Solution> solutions{};
    // This and `mac` are separate optionals and not a variant, so the type also admits a card with
    // both or with neither.
    std::optional<Folder> folder{};
    std::optional<Mac> mac{};
    std::vector<Option> options{};
    /// Held back for a later question.
    std::vector<Option> followUps{};
    std::optional<GuidedCleanup> guidedCleanup{};

    /// The card's options, follow-ups and guided clean-up, unchanged.
    [[nodiscard]] Choices choices() const { return {options, followUps, guidedCleanup}; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // `solutions`, `options` and `followUps` keep their keys when empty; `folder`, `mac` and
        // `guidedCleanup` lose theirs when absent.
        return fieldTable<TextEquality::exact>(
            field("id", &FolderCard::id), field("kind", &FolderCard::kind), field("title", &FolderCard::title),
            field("subtitle", &FolderCard::subtitle), field("solutions", &FolderCard::solutions),
            field("folder", &FolderCard::folder).omittedWhenAbsent(),
            field("mac", &FolderCard::mac).omittedWhenAbsent(), field("options", &FolderCard::options),
            field("followUps", &FolderCard::followUps),
            field("guidedCleanup", &FolderCard::guidedCleanup).omittedWhenAbsent());
    }();
    template <std::same_as<FolderCard> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

// Defined out here because `Choices` is still incomplete inside its own body, where the constant
// can only be declared. `inline` lets several source files include this header and share one
// object.
inline const FolderCard::Choices FolderCard::Choices::none{};

} // namespace AgentAbilitiesCore

// The specialisations stand after the class because they name its nested types, and outside the
// namespace because they belong to `std`. The three enums come first, ahead of the records that
// contain them.
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Kind> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Option::Action> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Mac::Category> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
// Hashes through the record's own table, the one its equality uses, so equal options hash alike
// and a new table entry reaches both without a change here.
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Option>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Option> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Solution>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Solution> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::GuidedCleanup>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::GuidedCleanup> {};
// Written by hand in the source file, since `Choices` has no table to hash from. A member added to
// the struct has to be added there too.
template <> struct std::hash<AgentAbilitiesCore::FolderCard::Choices> {
    std::size_t operator()(const AgentAbilitiesCore::FolderCard::Choices& choices) const;
};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Folder::TypeShare>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Folder::TypeShare> {};
// Also by hand, because the value to hash depends on which case the target holds.
template <> struct std::hash<AgentAbilitiesCore::FolderCard::Folder::Item::Target> {
    std::size_t operator()(const AgentAbilitiesCore::FolderCard::Folder::Item::Target& target) const;
};
// Placed after the target's specialisation, which has to be declared before hashing an item could
// first call for it.
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Folder::Item>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Folder::Item> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Folder>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Folder> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Mac::CategorySize>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Mac::CategorySize> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Mac::Disk>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Mac::Disk> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Mac::SpaceKind>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Mac::SpaceKind> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Mac::Home>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Mac::Home> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCard::Mac>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard::Mac> {};
// The outermost record closes the list; the hashes of all the parts it contains are declared above
// it.
template <>
struct std::hash<AgentAbilitiesCore::FolderCard>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCard> {};
