#include <RuvoUIExtensions/Widgets/Geometry/TextWidth.hpp>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace RuvoUIExtensions {

double calculateWidth(std::string_view text, const QFont& font) {
    if (text.empty()) {
        return 0;
    }
    return QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace RuvoUIExtensions
