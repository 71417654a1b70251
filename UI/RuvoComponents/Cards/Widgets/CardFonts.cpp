/*
 * Copies the application's font and changes only size and weight, so its family follows the
 * application.
 */
#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>

#include <QApplication>

namespace RuvoComponents {

QFont cardSystemFont(double pointSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace RuvoComponents
