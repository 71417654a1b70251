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

        friend bool operator==(const Solution& a, const Solution& b);
        void encode(Platform::Foundation::Encoder& encoder) const;
        static Solution decode(const Platform::Foundation::Decoder& decoder);
    };

    struct Folder {
        struct TypeShare {
            /// Name of a file type.
            std::string type;
            /// The type's share of the folder; 0.0 equals -0.0, and a NaN share equals nothing.
            double share;

            friend bool operator==(const TypeShare& a, const TypeShare& b);
            void encode(Platform::Foundation::Encoder& encoder) const;
            static TypeShare decode(const Platform::Foundation::Decoder& decoder);
        };

        struct Item {
            /// What the item is and where it leads; a one-key union in JSON.
            class Target {
            public:
                struct FolderCase {
                    std::optional<std::string> id;
                };
                struct FileCase {
                    std::string location;
                };

                [[nodiscard]] static Target folder(std::optional<std::string> id) {
                    return Target(FolderCase{std::move(id)});
                }
                [[nodiscard]] static Target file(std::string location) { return Target(FileCase{std::move(location)}); }

                [[nodiscard]] const std::variant<FolderCase, FileCase>& value() const { return value_; }
                [[nodiscard]] bool isFolder() const { return value_.index() == 0; }
                /// The folder's identifier; nothing for a file or a folder without one.
                [[nodiscard]] std::optional<std::string> folderID() const;
                /// The file's path; nothing for a folder.
                [[nodiscard]] std::optional<std::string> fileLocation() const;

                friend bool operator==(const Target& a, const Target& b);
                void encode(Platform::Foundation::Encoder& encoder) const;
                static Target decode(const Platform::Foundation::Decoder& decoder);

            private:
                explicit Target(std::variant<FolderCase, FileCase> value) : value_(std::move(value)) {}

                std::variant<FolderCase, FileCase> value_;
            };

            std::string name;
            Target target;
            std::int64_t sizeBytes;

            friend bool operator==(const Item& a, const Item& b);
            void encode(Platform::Foundation::Encoder& encoder) const;
            static Item decode(const Platform::Foundation::Decoder& decoder);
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

        friend bool operator==(const Folder& a, const Folder& b);
        void encode(Platform::Foundation::Encoder& encoder) const;
        static Folder decode(const Platform::Foundation::Decoder& decoder);
    };

    struct Mac {
        struct CategorySize {
            std::string category;
            std::int64_t bytes;

            friend bool operator==(const CategorySize& a, const CategorySize& b);
            void encode(Platform::Foundation::Encoder& encoder) const;
            static CategorySize decode(const Platform::Foundation::Decoder& decoder);
        };

        struct Disk {
            std::string volumeName;
            std::int64_t totalBytes;
            std::int64_t usedBytes;
            std::int64_t freeBytes;
            std::vector<CategorySize> categories;

            friend bool operator==(const Disk& a, const Disk& b);
            void encode(Platform::Foundation::Encoder& encoder) const;
            static Disk decode(const Platform::Foundation::Decoder& decoder);
        };

        struct SpaceKind {
            /// Name of a kind of content.
            std::string kind;
            std::int64_t sizeBytes;

            friend bool operator==(const SpaceKind& a, const SpaceKind& b);
            void encode(Platform::Foundation::Encoder& encoder) const;
            static SpaceKind decode(const Platform::Foundation::Decoder& decoder);
        };

        struct Home {
            std::optional<std::int64_t> sizeBytes;
            std::optional<std::int64_t> fileCount;
            std::optional<std::int64_t> diskTotalBytes;

            friend bool operator==(const Home&, const Home&) = default;
            void encode(Platform::Foundation::Encoder& encoder) const;
            static Home decode(const Platform::Foundation::Decoder& decoder);
        };

        std::optional<Disk> disk;
        std::vector<SpaceKind> kinds;
        std::optional<Home> home;

        friend bool operator==(const Mac&, const Mac&) = default;
        void encode(Platform::Foundation::Encoder& encoder) const;
        static Mac decode(const Platform::Foundation::Decoder& decoder);
    };

    FolderCard(Phantom<FolderCard, UUID> identifier, Kind kind, std::string title, std::string subtitle,
               std::vector<Solution> solutions, std::optional<Folder> folder, std::optional<Mac> mac);

    [[nodiscard]] const Phantom<FolderCard, UUID>& identifier() const { return identifier_; }
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] const std::string& subtitle() const { return subtitle_; }
    /// In the order shown.
    [[nodiscard]] const std::vector<Solution>& solutions() const { return solutions_; }
    [[nodiscard]] const std::optional<Folder>& folder() const { return folder_; }
    [[nodiscard]] const std::optional<Mac>& mac() const { return mac_; }

    friend bool operator==(const FolderCard& a, const FolderCard& b);
    void encode(Platform::Foundation::Encoder& encoder) const;
    static FolderCard decode(const Platform::Foundation::Decoder& decoder);

private:
    Phantom<FolderCard, UUID> identifier_;
    Kind kind_;
    std::string title_;
    std::string subtitle_;
    std::vector<Solution> solutions_;
    std::optional<Folder> folder_;
    std::optional<Mac> mac_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::FolderCard::Solution> {
    std::size_t operator()(const RuvoDomain::FolderCard::Solution& solution) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Folder::TypeShare> {
    std::size_t operator()(const RuvoDomain::FolderCard::Folder::TypeShare& share) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Folder::Item::Target> {
    std::size_t operator()(const RuvoDomain::FolderCard::Folder::Item::Target& target) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Folder::Item> {
    std::size_t operator()(const RuvoDomain::FolderCard::Folder::Item& item) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Folder> {
    std::size_t operator()(const RuvoDomain::FolderCard::Folder& folder) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Mac::CategorySize> {
    std::size_t operator()(const RuvoDomain::FolderCard::Mac::CategorySize& category) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Mac::Disk> {
    std::size_t operator()(const RuvoDomain::FolderCard::Mac::Disk& disk) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Mac::SpaceKind> {
    std::size_t operator()(const RuvoDomain::FolderCard::Mac::SpaceKind& kind) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Mac::Home> {
    std::size_t operator()(const RuvoDomain::FolderCard::Mac::Home& home) const;
};
template <> struct std::hash<RuvoDomain::FolderCard::Mac> {
    std::size_t operator()(const RuvoDomain::FolderCard::Mac& mac) const;
};
template <> struct std::hash<RuvoDomain::FolderCard> {
    std::size_t operator()(const RuvoDomain::FolderCard& card) const;
};
