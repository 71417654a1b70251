#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace Platform::ViewKit {

/// The kit's views for the screenshot program: "nibless-view" (a card built through the hooks, with its labels,
/// tag, border and controls), "awesome-button" (every kind and state) and "fading-scroll-view" (rows fading out
/// at the edges).
[[nodiscard]] std::vector<Views::ScreenshotEntry> viewKitScreenshots();

} // namespace Platform::ViewKit
