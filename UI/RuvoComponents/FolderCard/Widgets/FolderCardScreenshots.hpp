#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace RuvoComponents {

/// "folder-card": a folder with its shares, largest items and three solutions in the companion form, and one with
/// a single solution in the classic form. "mac-card": the disk with its categories and kinds, and a home folder.
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> folderCardScreenshots();

} // namespace RuvoComponents
