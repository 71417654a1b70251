#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace RuvoFoundationExtensions {

/// `path` with the user's home folder at its start written as "~" ("/home/ada/Documents" reads "~/Documents"); other
/// paths come back unchanged.
[[nodiscard]] std::string abbreviatingWithTilde(std::string_view path);
/// The same against an explicit home folder.
[[nodiscard]] std::string abbreviatingWithTilde(std::string_view path, const std::filesystem::path& home);

/// `path` with a leading "~" expanded to the user's home folder and "~name" to the home folder of user `name`;
/// paths without a leading tilde, and tildes naming an unknown user, come back unchanged.
[[nodiscard]] std::string expandingWithTilde(std::string_view path);
/// The same against an explicit home folder for "~".
[[nodiscard]] std::string expandingWithTilde(std::string_view path, const std::filesystem::path& home);

} // namespace RuvoFoundationExtensions
