#pragma once

#include <CapabilityFront/Folders/FolderSearch.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// The folder search over the host's name sources, its home folders, the listing of the home folder and the disk
/// probe. It keeps nothing between searches: all working state lives in one `find`, so searches run at once.
class SourcedFolderSearch final : public FolderSearch {
public:
    /// A matching path after the probe.
    struct Checked {
        std::string path;
        FolderOnDisk state;
        friend bool operator==(const Checked&, const Checked&) = default;
    };

    SourcedFolderSearch(std::vector<std::shared_ptr<const FolderNameSource>> sources, std::vector<std::string> homes,
                        FoldersInHome foldersInHome, OnDisk onDisk);

    [[nodiscard]] std::optional<FolderName> name(const std::string& text) const override;
    [[nodiscard]] Answer find(const std::vector<FolderName>& names) const override;

    /// `paths` without repeats and missing folders, each probed at most once per `known`; the first `listed` in
    /// order (readable first, then fewer pieces, then the localized order), the rest after them in no set order.
    [[nodiscard]] std::vector<Checked> probe(const std::vector<std::string>& paths,
                                             std::unordered_map<std::string, FolderOnDisk>& known) const;

private:
    using Facts = std::function<std::unordered_map<std::string, FolderSourceFacts>(const std::vector<std::string>&)>;
    struct Match {
        std::vector<Checked> probed;
        Facts facts;
    };

    /// Suggestions by position of the request, for the names at `unmatched`, from the sources that answered.
    [[nodiscard]] std::unordered_map<std::size_t, std::vector<std::string>>
    similarNames(const std::vector<FolderName>& names, std::vector<std::size_t> unmatched,
                 const std::vector<const FolderNameSource*>& answering) const;

    std::vector<std::shared_ptr<const FolderNameSource>> sources_;
    std::vector<std::string> homes_;
    FoldersInHome foldersInHome_;
    OnDisk onDisk_;
};

} // namespace CapabilityFront
