#pragma once

#include <Platform/RichText/Font.hpp>
#include <Platform/RichText/FontSystem.hpp>

#include <memory>

namespace RuvoUIExtensions {

/// `font` at its own size with `traits` added to its own: italic when either asks for it, the bold weight when
/// `traits` holds bold (its weight otherwise), made by `fonts`. The font itself when `fonts` can make none.
[[nodiscard]] std::shared_ptr<const Platform::RichText::Font>
addingTraits(const std::shared_ptr<const Platform::RichText::Font>& font, const Platform::RichText::FontTraits& traits,
             const Platform::RichText::FontSystem& fonts);

} // namespace RuvoUIExtensions
