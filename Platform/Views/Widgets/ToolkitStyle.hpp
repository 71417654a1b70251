#pragma once

#include <QColor>
#include <QPalette>
#include <QStyle>

namespace Platform::Views {

/// The colours of a check box's indicator on the ground of `palette`.
struct CheckBoxColors {
    QColor frame;
    QColor fill;
    QColor mark;
};
/// On a dark window the frame is half way from the window to the text (Fusion's frame, a shade darker than the
/// window, vanishes there); a ticked box is filled with the highlight under a highlighted-text mark.
[[nodiscard]] CheckBoxColors darkCheckBoxColors(const QPalette& palette, bool isTicked);
/// Whether check boxes on `palette` take `darkCheckBoxColors`.
[[nodiscard]] bool hasDarkWindow(const QPalette& palette);

/// The widget style of the programs and of the widget tests: Fusion, with check boxes drawn by
/// `darkCheckBoxColors` on a dark window. The caller owns it (QApplication::setStyle takes it).
[[nodiscard]] QStyle* createToolkitStyle();

} // namespace Platform::Views
