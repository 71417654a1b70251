#pragma once

#include <Platform/RichText/Color.hpp>

#include <QColor>
#include <QString>

#include <string_view>

namespace RuvoComponents {

[[nodiscard]] QString qText(std::string_view text);
/// An sRGB colour of the card as drawn.
[[nodiscard]] QColor qColor(const Platform::RichText::Color& color);
[[nodiscard]] QColor white(double opacity);

} // namespace RuvoComponents
