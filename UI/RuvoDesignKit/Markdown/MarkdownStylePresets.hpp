#pragma once

#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

namespace Platform::Foundation {
class Bundle;
}

/// The parts of the markdown style presets that their tests look at.
namespace RuvoDesignKit::MarkdownStylePresets {

enum class Theme { ruvo, classicRuvo, ruvoUserMessage, classicRuvoUserMessage };

/// The presets' colours: the catalogue's text colours where `bundle` has them, the system's otherwise.
[[nodiscard]] MarkdownStyle::Colors colors(const Platform::Foundation::Bundle& bundle);
/// Whether the preset of `theme` has been made.
[[nodiscard]] bool isCached(Theme theme);

} // namespace RuvoDesignKit::MarkdownStylePresets
