#pragma once

#include <Platform/RichText/FontSystem.hpp>

namespace RuvoDesignKit {

/// The process-wide font system the markdown renderer makes its fonts with (fontconfig's), made on first use.
[[nodiscard]] const Platform::RichText::FontSystem& markdownFontSystem();

} // namespace RuvoDesignKit
