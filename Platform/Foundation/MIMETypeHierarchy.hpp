#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

/// Aliases and parent types from a shared MIME database folder ("aliases" and "subclasses" files), plus the
/// database's implicit rules: every text type derives from "text/plain", and every type that is not a file-system
/// object ("inode/...") from "application/octet-stream".
class MIMETypeHierarchy {
public:
    /// An empty hierarchy: only the implicit rules.
    MIMETypeHierarchy() = default;

    /// Reads the database folders in order of precedence (the first one that names an alias wins; parents add up);
    /// missing folders and files are skipped.
    [[nodiscard]] static MIMETypeHierarchy load(const std::vector<std::filesystem::path>& folders);

    /// The system's database (XDG data folders, "/usr/share/mime" at the latest), read once and then shared.
    [[nodiscard]] static const MIMETypeHierarchy& system();

    /// The canonical name of `mimeType` (its alias resolved), lower-cased.
    [[nodiscard]] std::string canonical(std::string_view mimeType) const;

    /// The direct parents of a canonical type, implicit ones included.
    [[nodiscard]] std::vector<std::string> parents(const std::string& mimeType) const;

private:
    std::map<std::string, std::string, std::less<>> aliases_;
    std::map<std::string, std::vector<std::string>, std::less<>> parents_;
};

} // namespace Platform::Foundation
