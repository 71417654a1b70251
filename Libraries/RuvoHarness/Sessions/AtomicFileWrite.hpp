#pragma once

#include <filesystem>
#include <string_view>

namespace RuvoHarness {

/// Writes `bytes` to a hidden temporary file beside `path` and renames it over `path`, so that a reader, or a
/// writer killed half-way, never sees a partial file under the real name. The folder must exist. Throws
/// `SessionFileError`; the previous file then stays as it was.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace RuvoHarness
