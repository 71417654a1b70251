#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "form-fields": a captioned field with a copy button, a secure field, a disabled field and a field showing a
/// validation error.
[[nodiscard]] Platform::Views::ScreenshotEntry formFieldsScreenshot();

/// "key-value-editor": key-value rows, rows with a secret value, single-column rows and an empty list.
[[nodiscard]] Platform::Views::ScreenshotEntry keyValueEditorScreenshot();

} // namespace RuvoDesignKit
