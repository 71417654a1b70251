#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "design-kit-symbols": every symbol at the large, medium and small sizes with its case name, and the type scale,
/// each token's name, size and weight set in its own font. Needs the process's font registrar for `code`.
[[nodiscard]] Platform::Views::ScreenshotEntry designKitSymbolsScreenshot();

} // namespace RuvoDesignKit
