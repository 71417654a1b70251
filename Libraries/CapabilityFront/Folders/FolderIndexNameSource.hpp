#pragma once

#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Folders/FolderNameSource.hpp>

#include <cstddef>
#include <expected>
#include <memory>
#include <string>

namespace CapabilityFront {

/// The folder-name source over the folder index. Index reads run off the caller's thread; without a reader every
/// call answers at once. Holds nothing that changes, so calls may run at once.
class FolderIndexNameSource final : public FolderNameSource {
public:
    using Reader = std::expected<std::shared_ptr<const FolderIndexReading>, FolderIndexReaderUnavailable>;

    /// Most paths accepted for one requested name.
    static constexpr std::ptrdiff_t pathsPerName = 2000;
    /// Most names asked of the index in one close-name lookup.
    static constexpr std::ptrdiff_t closeNames = 2000;

    explicit FolderIndexNameSource(Reader reader);

    /// "folder_index".
    [[nodiscard]] const std::string& key() const override;
    /// Index paths, in path order, that end with a requested name, at most `pathsPerName` for each; fails with
    /// "needs_macos_15" or "storage_unavailable" without a reader, "no_index" without a usable index and
    /// "unreadable" when the index cannot be read.
    [[nodiscard]] std::expected<std::vector<std::string>, FolderNameSourceUnavailable>
    folders(const std::vector<FolderName>& names) const override;
    /// Index folder names close to a requested name, in the index's order; empty when the index cannot answer.
    [[nodiscard]] std::vector<std::string> folderNames(const std::vector<FolderName>& closeTo) const override;
    /// The index's totals of the paths it holds; empty when it cannot answer.
    [[nodiscard]] std::unordered_map<std::string, FolderSourceFacts>
    facts(const std::vector<std::string>& paths) const override;

private:
    std::string key_;
    Reader reader_;
};

} // namespace CapabilityFront
