/*
 * Loads font files through `QFontDatabase` and sets the application font, taking an empty family
 * list as the sign that a file did not load.
 */
#include <Platform/Views/Widgets/ApplicationFonts.hpp>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <stdexcept>

namespace Platform::Views {

QStringList registerApplicationFont(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
}

void useStandardFonts() {
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSansMono.ttf"}) {
        if (registerApplicationFont(folder + QLatin1String(file)).isEmpty()) {
            throw std::runtime_error(std::string("font missing: ") + (folder + QLatin1String(file)).toStdString());
        }
    }
    // Reached only when both faces are registered, so a throw leaves the application font as it
    // was.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
}

} // namespace Platform::Views
