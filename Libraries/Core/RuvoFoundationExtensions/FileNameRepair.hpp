#pragma once

#include <filesystem>

namespace RuvoFoundationExtensions {

/// `path` itself when something exists there; otherwise the first entry of its folder, in listing order, whose name
/// equals its name after compatibility composition (NFKC), so a name typed with an ordinary space finds the file
/// whose name holds a narrow no-break space. Unchanged when the folder cannot be listed or nothing matches.
[[nodiscard]] std::filesystem::path resolvingExistingFileWhitespace(const std::filesystem::path& path);

} // namespace RuvoFoundationExtensions
