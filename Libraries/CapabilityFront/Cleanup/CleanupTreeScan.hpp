#pragma once

#include <CapabilityFront/Cleanup/CleanupRemoval.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One scan: its category nodes with their rows below. JSON: "kind" "cleanup_tree_scan", the identifier, the date,
/// the totals and the category nodes; nothing else of the scan is written.
struct CleanupTreeScan {
    /// What the scan ticked on its own.
    struct Ticked {
        struct Part {
            AgentAbilitiesCore::CleanupTreeCategory category{};
            CleanupTreeNode row{};

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("category", &Part::category), field("row", &Part::row));
            }();
            template <std::same_as<Part> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::vector<Part> parts{};
        /// The tick resets an app (its data goes, the app stays) instead of uninstalling it.
        bool resetsApp = false;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("parts", &Ticked::parts),
                                                   field("resetsApp", &Ticked::resetsApp));
        }();
        template <std::same_as<Ticked> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// Facts about the names a scan was asked for. JSON: the field names as keys.
    struct Apps {
        /// A scanned group the name filter left out, with what it holds.
        struct Others {
            std::string groupTitle{};
            std::int64_t size = 0;
            std::int64_t rowCount = 0;

            void encode(Platform::Foundation::Encoder& encoder) const { fields.encode(encoder, *this); }

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("groupTitle", &Others::groupTitle),
                                                       field("size", &Others::size),
                                                       field("rowCount", &Others::rowCount));
            }();
            template <std::same_as<Others> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        /// Facts of a similar-images scan.
        struct SimilarImages {
            struct Share {
                std::int64_t count = 0;
                std::int64_t size = 0;

                void encode(Platform::Foundation::Encoder& encoder) const { fields.encode(encoder, *this); }

                static constexpr auto fields = [] {
                    using namespace Platform::Foundation;
                    return fieldTable<TextEquality::exact>(field("count", &Share::count), field("size", &Share::size));
                }();
                template <std::same_as<Share> Same>
                friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
            };

            /// Sets of images that look alike.
            std::int64_t sets = 0;
            Share photosLibrary{};
            Share files{};
            bool photosLibraryReadable = false;

            void encode(Platform::Foundation::Encoder& encoder) const { fields.encode(encoder, *this); }

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(
                    field("sets", &SimilarImages::sets), field("photosLibrary", &SimilarImages::photosLibrary),
                    field("files", &SimilarImages::files),
                    field("photosLibraryReadable", &SimilarImages::photosLibraryReadable));
            }();
            template <std::same_as<SimilarImages> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::vector<std::string> found{};
        /// Names with nothing in the scanned groups.
        std::vector<std::string> notFound{};
        /// Names the host does not handle in this scan.
        std::vector<std::string> unsupported{};
        /// The names it does handle, offered when an unsupported one was asked for.
        std::vector<std::string> supported{};
        std::vector<Others> others{};
        /// Removed-app names that are still installed, so they have no leftovers.
        std::vector<std::string> installed{};
        /// Kept installer files no installed app goes by.
        std::vector<std::string> withoutInstalledApp{};
        /// Named apps lying in the Trash.
        std::vector<std::string> inTrash{};
        /// Similar names, keyed by a name asked for.
        std::map<std::string, std::vector<std::string>> similar{};
        std::optional<SimilarImages> similarImages{};

        Apps() = default;
        /// Every name as one line of at most 80 characters: empty names leave their lists, and `similar` keys that
        /// come out equal are merged, their lists joined in key order.
        Apps(const std::vector<std::string>& found, const std::vector<std::string>& notFound,
             const std::vector<std::string>& unsupported, const std::vector<std::string>& supported,
             std::vector<Others> others, const std::vector<std::string>& installed,
             const std::vector<std::string>& withoutInstalledApp, const std::vector<std::string>& inTrash,
             const std::map<std::string, std::vector<std::string>>& similar,
             std::optional<SimilarImages> similarImages);

        void encode(Platform::Foundation::Encoder& encoder) const { fields.encode(encoder, *this); }

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("found", &Apps::found), field("notFound", &Apps::notFound),
                field("unsupported", &Apps::unsupported), field("supported", &Apps::supported),
                field("others", &Apps::others), field("installed", &Apps::installed),
                field("withoutInstalledApp", &Apps::withoutInstalledApp), field("inTrash", &Apps::inTrash),
                field("similar", &Apps::similar), field("similarImages", &Apps::similarImages).omittedWhenAbsent());
        }();
        template <std::same_as<Apps> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    std::string scanID{};
    Platform::Foundation::Date scannedAt{};
    std::vector<CleanupTreeNode> categories{};
    /// The categories the scan covered.
    std::vector<AgentAbilitiesCore::CleanupTreeCategory> scanned{};
    CleanupTreeFilters filters{};
    std::optional<Apps> apps{};
    std::vector<CleanupTreeGroup> unavailableGroups{};
    std::optional<std::int64_t> reclaimableSize{};
    std::optional<Ticked> ticked{};
    std::optional<CleanupRemoval> removal{};

    /// The sizes of the category nodes added up, not their children.
    [[nodiscard]] std::int64_t totalSize() const;
    [[nodiscard]] std::int64_t selectedSize() const;

    void encode(Platform::Foundation::Encoder& encoder) const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = CleanupTreeScan;
        return fieldTable<TextEquality::exact>(
            field("scanID", &S::scanID), field("scannedAt", &S::scannedAt), field("categories", &S::categories),
            field("scanned", &S::scanned), field("filters", &S::filters), field("apps", &S::apps).omittedWhenAbsent(),
            field("unavailableGroups", &S::unavailableGroups),
            field("reclaimableSize", &S::reclaimableSize).omittedWhenAbsent(),
            field("ticked", &S::ticked).omittedWhenAbsent(), field("removal", &S::removal).omittedWhenAbsent());
    }();
    template <std::same_as<CleanupTreeScan> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupTreeScan::Ticked::Part>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan::Ticked::Part> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeScan::Ticked>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan::Ticked> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeScan::Apps::Others>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan::Apps::Others> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeScan::Apps::SimilarImages::Share>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan::Apps::SimilarImages::Share> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeScan::Apps::SimilarImages>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan::Apps::SimilarImages> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeScan::Apps>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan::Apps> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeScan>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeScan> {};
