#pragma once

#include <QImage>

namespace RuvoDesignKit {

/// The icon theme's generic data icon ("application-x-generic") of at least `pixels`; a null image when the theme
/// has none.
[[nodiscard]] QImage genericDataIcon(int pixels);
/// The icon theme's "folder" icon of at least `pixels`; a null image when the theme has none.
[[nodiscard]] QImage folderIcon(int pixels);

} // namespace RuvoDesignKit
