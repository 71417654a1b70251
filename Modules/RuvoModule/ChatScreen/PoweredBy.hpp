#pragma once

#include <Platform/RichText/Color.hpp>

#include <string>

namespace RuvoModule {

/// The glow of the assistant's icon in the powered-by line: sRGB (235, 67, 209)/255 at opacity 0.2, made once.
[[nodiscard]] const Platform::RichText::Color& poweredByGlowColor();

/// The assistant's name after the icon: the key "Ruvo" in the application's main bundle (not the module's), the key
/// itself when that bundle has no entry.
[[nodiscard]] std::string poweredByAssistantName();

} // namespace RuvoModule
