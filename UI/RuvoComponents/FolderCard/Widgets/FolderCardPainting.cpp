/*
 * Turns the card's UTF-8 strings and its colours into Qt types; colours resolve for the dark
 * scheme whatever the appearance.
 */
#include <RuvoComponents/FolderCard/Widgets/FolderCardPainting.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

namespace RuvoComponents {

QString qText(std::string_view text) {
    // The length is passed along, so the text needs no terminating zero.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QColor qColor(const Platform::RichText::Color& color) {
    return RuvoDesignKit::toQColor(color, Platform::Views::ColorScheme::dark);
}

QColor white(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace RuvoComponents
