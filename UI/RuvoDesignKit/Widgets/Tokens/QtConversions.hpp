#pragma once

#include <RuvoDesignKit/Tokens/RuvoDesignKitImages.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <QColor>
#include <QFont>
#include <QIcon>

#include <filesystem>

class QWidget;

namespace RuvoDesignKit {

/// The value of `color` for `scheme` (`ColorCatalog::resolve`).
[[nodiscard]] QColor toQColor(const Platform::RichText::Color& color, Platform::Views::ColorScheme scheme);
/// The value of `color` in the colour scheme `widget` sees now; call it when drawing, so that a change of
/// appearance needs no new colour.
[[nodiscard]] QColor toQColor(const Platform::RichText::Color& color, const QWidget& widget);

/// `font` as the toolkit draws it: its family, point size, slant and weight, the weight on the toolkit's scale
/// (regular 400, medium 500, semibold 600, bold 700).
[[nodiscard]] QFont toQFont(const Platform::RichText::Font& font);

/// An icon drawn from the SVG file at any requested size.
[[nodiscard]] QIcon toQIcon(const std::filesystem::path& svgFile);
/// The image from its bundle (the kit's unless it names another); an empty icon when the bundle lacks it.
[[nodiscard]] QIcon toQIcon(const DeclarativeImage& image);

} // namespace RuvoDesignKit
