#pragma once

#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace RuvoHarness {

/// Writes `bytes` to a hidden temporary file beside `path` and renames it over `path`, so that a reader, or a
/// writer killed half-way, never sees a partial file under the real name. The folder must exist. Throws
/// `SessionFileError`; the previous file then stays as it was. The file is made at `mode` less the umask.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0644);

} // namespace RuvoHarness
