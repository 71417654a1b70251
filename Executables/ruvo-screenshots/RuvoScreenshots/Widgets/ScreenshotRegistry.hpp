#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace RuvoScreenshots {

/// Every view the program can render, in the order `--list` prints them.
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> registeredViews();

/// Renders the entries named in `names` (all when empty) in light and dark into `<name>-light.png` and
/// `<name>-dark.png` in `folder`, which is made when missing. Answers the files written; throws
/// `std::runtime_error` for an unknown name or a file that cannot be written. Needs the application.
std::vector<std::filesystem::path> renderScreenshots(const std::vector<Platform::Views::ScreenshotEntry>& entries,
                                                     const std::filesystem::path& folder,
                                                     const std::vector<std::string>& names);

} // namespace RuvoScreenshots
