#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// Chips of a picture, a PDF and an archive, with and without names.
[[nodiscard]] Platform::Views::ScreenshotEntry attachmentChipsScreenshot();
/// File rows modified today and on an earlier day, with and without the folder, and a deleted file.
[[nodiscard]] Platform::Views::ScreenshotEntry fileAttachmentRowsScreenshot();

} // namespace RuvoDesignKit
