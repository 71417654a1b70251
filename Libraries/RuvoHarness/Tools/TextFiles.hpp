#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

// Whole-file reading and writing for the file tools; errors come back as the system's description.
namespace RuvoHarness::TextFiles {

/// The file's bytes when they are well-formed UTF-8; otherwise the reason ("Is a directory", "No such file or
/// directory", "The file is not valid UTF-8 text").
[[nodiscard]] std::expected<std::string, std::string> readUTF8(const std::filesystem::path& path);

/// The file's bytes as they are.
[[nodiscard]] std::expected<std::string, std::string> readBytes(const std::filesystem::path& path);

/// Replaces the file at `path` in one step with a new file holding `bytes`: written beside it and renamed over it,
/// so a failure leaves the old file (or nothing) in place. No folder is created.
[[nodiscard]] std::expected<void, std::string> writeAtomically(const std::filesystem::path& path,
                                                               std::string_view bytes);

} // namespace RuvoHarness::TextFiles
