#include <Platform/Views/Widgets/ColorSchemePalette.hpp>

#include <QApplication>
#include <QColor>

namespace Platform::Views {

namespace {

struct Colors {
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight, highlightedText, link,
        disabledText, mid, dark, light, shadow, toolTipBase, toolTipText, placeholder;
};

QPalette paletteOf(const Colors& c) {
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.windowText);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::ButtonText, c.buttonText);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, c.highlightedText);
    palette.setColor(QPalette::Link, c.link);
    palette.setColor(QPalette::Mid, c.mid);
    palette.setColor(QPalette::Midlight, c.light);
    palette.setColor(QPalette::Dark, c.dark);
    palette.setColor(QPalette::Light, c.light);
    palette.setColor(QPalette::Shadow, c.shadow);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::ToolTipText, c.toolTipText);
    palette.setColor(QPalette::PlaceholderText, c.placeholder);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.mid);
    return palette;
}

} // namespace

QPalette colorSchemePalette(ColorScheme scheme) {
    if (scheme == ColorScheme::dark) {
        return paletteOf({QColor(0x2b, 0x2b, 0x2b), QColor(0xe6, 0xe6, 0xe6), QColor(0x1e, 0x1e, 0x1e),
                          QColor(0x33, 0x33, 0x33), QColor(0xe6, 0xe6, 0xe6), QColor(0x3a, 0x3a, 0x3a),
                          QColor(0xe6, 0xe6, 0xe6), QColor(0x2f, 0x6f, 0xd0), Qt::white, QColor(0x6c, 0xa8, 0xff),
                          QColor(0x80, 0x80, 0x80), QColor(0x55, 0x55, 0x55), QColor(0x1a, 0x1a, 0x1a),
                          QColor(0x48, 0x48, 0x48), Qt::black, QColor(0x3a, 0x3a, 0x3a), QColor(0xe6, 0xe6, 0xe6),
                          QColor(0x8a, 0x8a, 0x8a)});
    }
    return paletteOf({QColor(0xef, 0xef, 0xef), Qt::black, Qt::white, QColor(0xf5, 0xf5, 0xf5), Qt::black,
                      QColor(0xef, 0xef, 0xef), Qt::black, QColor(0x30, 0x8c, 0xc6), Qt::white,
                      QColor(0x00, 0x66, 0xcc), QColor(0xa0, 0xa0, 0xa0), QColor(0xb8, 0xb8, 0xb8),
                      QColor(0x9f, 0x9f, 0x9f), Qt::white, QColor(0x76, 0x76, 0x76), QColor(0xff, 0xff, 0xdc),
                      Qt::black, QColor(0x80, 0x80, 0x80)});
}

void applyColorScheme(ColorScheme scheme) {
    QApplication::setPalette(colorSchemePalette(scheme));
}

} // namespace Platform::Views
