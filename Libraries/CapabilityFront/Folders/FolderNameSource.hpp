#pragma once

#include <CapabilityFront/Folders/FolderName.hpp>
#include <CapabilityFront/Folders/FolderNameSourceUnavailable.hpp>
#include <CapabilityFront/Folders/FolderSourceFacts.hpp>

#include <expected>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// Where the folder search looks names up. Paths are home-relative without a leading "/". Every call blocks the
/// caller until it has answered; calls may come from any thread, also at the same time.
class FolderNameSource {
public:
    virtual ~FolderNameSource() = default;

    /// The source's name in the reasons of an unavailable search.
    [[nodiscard]] virtual const std::string& key() const = 0;
    /// Paths of folders whose paths end with any of `names`; the search filters them per name again, so a source
    /// may give more.
    [[nodiscard]] virtual std::expected<std::vector<std::string>, FolderNameSourceUnavailable>
    folders(const std::vector<FolderName>& names) const = 0;
    /// Own names of folders close to any of `names`; empty when the source cannot answer.
    [[nodiscard]] virtual std::vector<std::string> folderNames(const std::vector<FolderName>& closeTo) const = 0;
    /// Size and last change of the paths it knows; empty when the source cannot answer.
    [[nodiscard]] virtual std::unordered_map<std::string, FolderSourceFacts>
    facts(const std::vector<std::string>& paths) const = 0;
};

} // namespace CapabilityFront
