#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace RuvoModule {

/// "terms-<state>": the terms view in each access state over demo agreements, on a dark backdrop.
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> agreementsScreenshots();

} // namespace RuvoModule
