#pragma once

#include <Platform/Views/ColorScheme.hpp>

#include <QPalette>

namespace Platform::Views {

/// The fixed light and dark palettes that tests and screenshots use, so every machine draws alike.
[[nodiscard]] QPalette colorSchemePalette(ColorScheme scheme);
/// Makes `colorSchemePalette(scheme)` the application palette.
void applyColorScheme(ColorScheme scheme);

} // namespace Platform::Views
