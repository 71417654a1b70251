#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace RuvoComponents {

/// "feedback-form" (the form with a text row while editing, and thanked) and "reply-feedback-reasons" (the
/// reason form of a down vote).
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> feedbackScreenshots();

} // namespace RuvoComponents
