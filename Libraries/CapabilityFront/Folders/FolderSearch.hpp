#pragma once

#include <CapabilityFront/Folders/FolderName.hpp>
#include <CapabilityFront/Folders/FolderNameSource.hpp>
#include <CapabilityFront/Folders/FolderOnDisk.hpp>
#include <CapabilityFront/Folders/FolderSourceFacts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// Looks folders of the user's home folder up by the names the user said. Paths are home-relative without a
/// leading "/". Implementations are shared between handlers and must be thread-safe.
class FolderSearch {
public:
    /// One folder that bears a searched name.
    class Folder {
    public:
        std::string path;
        /// From the facts of the source that found it.
        std::optional<std::int64_t> sizeBytes;
        std::optional<Platform::Foundation::Date> lastChangedAt;
        /// The probe's reason when the folder is not read.
        std::optional<std::string> notScanned;
        /// The one and only exact match of the request.
        bool isExact = false;

        Folder() = default;
        Folder(std::string path, std::optional<std::int64_t> sizeBytes,
               std::optional<Platform::Foundation::Date> lastChangedAt, std::optional<std::string> notScanned,
               bool isExact);
        Folder(const Folder&) = default;
        Folder(Folder&&) = default;
        Folder& operator=(const Folder&) = default;
        Folder& operator=(Folder&&) = default;
        virtual ~Folder() = default;

        /// `path`; `size` with `bytes` and `text` when the size is known (also for 0); `last_changed` as the UTC
        /// day; `not_scanned`; `exact` true only when `marksExact` is set and the folder is exact, never false.
        [[nodiscard]] virtual AgentAbilitiesCore::CapabilityJSON json(const AgentAbilitiesCore::SizeFormat& formatSize,
                                                                      bool marksExact) const;

        friend bool operator==(const Folder& a, const Folder& b);
    };

    /// What one name found.
    struct Found {
        /// The request's trimmed text.
        std::string name;
        /// How many folders bear the name; `folders` may hold fewer.
        std::int64_t total = 0;
        /// At most `listed`, readable ones first, then fewer pieces, then the localized order.
        std::vector<std::shared_ptr<const Folder>> folders;
        /// Names of folders that come close, only when nothing matched.
        std::vector<std::string> similar;

        /// Folders compare by value.
        friend bool operator==(const Found& a, const Found& b);
    };

    /// No source could answer and some names stayed unmatched.
    struct Unavailable {
        /// Each failed source's last reason, by source key.
        std::map<std::string, std::string> reasons;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    /// One `Found` per name asked, in order; or the search is unavailable.
    using Answer = std::variant<std::vector<Found>, Unavailable>;

    /// The folders directly in the home folder with their facts, keyed by their one-piece path; any thread.
    using FoldersInHome = std::function<std::unordered_map<std::string, FolderSourceFacts>()>;
    /// Whether a folder exists at a home-relative path and can be read; any thread.
    using OnDisk = std::function<FolderOnDisk(const std::string& path)>;

    /// The most folders listed for one name.
    static constexpr std::size_t listed = 10;

    /// The search over `sources`, asked in order; `homes` (absolute paths, by preference) only prepare names.
    [[nodiscard]] static std::shared_ptr<FolderSearch>
    make(std::vector<std::shared_ptr<const FolderNameSource>> sources, std::vector<std::string> homes,
         FoldersInHome foldersInHome, OnDisk onDisk);

    virtual ~FolderSearch() = default;

    /// None when no name can be made of `text`.
    [[nodiscard]] virtual std::optional<FolderName> name(const std::string& text) const = 0;
    /// Blocks until the search has answered; never fails as a whole and does not look at cancellation.
    [[nodiscard]] virtual Answer find(const std::vector<FolderName>& names) const = 0;
};

} // namespace CapabilityFront
