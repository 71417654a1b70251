#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace RuvoDesignKit {

/// "query-input-empty": the prompt with a key hint; "query-input-suggestion": typed text followed by its suggestion.
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> queryInputScreenshots();

} // namespace RuvoDesignKit
