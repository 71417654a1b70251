#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// A folder text made searchable.
struct FolderName {
    /// The text as given.
    std::string text;
    /// Its path components, case- and accent-folded.
    std::vector<std::string> folded;
    /// The text reads from the home folder (a "~/" path or a bare name).
    bool readsFromHome = false;

    friend bool operator==(const FolderName&, const FolderName&) = default;
};

/// Looks folders up by name or path. Implementations are shared between handlers and must be thread-safe.
class FolderSearch {
public:
    /// One folder that bears a searched name.
    class Folder {
    public:
        virtual ~Folder() = default;
        /// The folder's path, size, last change, why it is not scanned, and `"exact"` when `marksExact` is set.
        [[nodiscard]] virtual AgentAbilitiesCore::CapabilityJSON json(const AgentAbilitiesCore::SizeFormat& formatSize,
                                                                      bool marksExact) const = 0;
    };

    /// What one name found.
    struct Found {
        std::string name;
        /// How many folders bear the name; `folders` may hold fewer.
        std::int64_t total = 0;
        std::vector<std::shared_ptr<const Folder>> folders;
        /// Names of folders that come close.
        std::vector<std::string> similar;
    };

    /// One `Found` per name asked, in order; or the search is unavailable.
    struct Unavailable {
        friend bool operator==(Unavailable, Unavailable) = default;
    };
    using Answer = std::variant<std::vector<Found>, Unavailable>;

    virtual ~FolderSearch() = default;

    /// None when no name can be made of `text`.
    [[nodiscard]] virtual std::optional<FolderName> name(const std::string& text) const = 0;
    /// Blocks until the search has answered.
    [[nodiscard]] virtual Answer find(const std::vector<FolderName>& names) const = 0;
};

} // namespace CapabilityFront
