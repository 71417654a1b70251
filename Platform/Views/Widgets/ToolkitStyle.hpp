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
/// The frame is half way from the window to the text, in either scheme (Fusion's frame, a shade darker than the
/// window, fades into a light window and vanishes on a dark one). The box is filled with the base under a mark in
/// the text colour; a ticked box on a dark window with the highlight under a highlighted-text mark.
[[nodiscard]] CheckBoxColors checkBoxColors(const QPalette& palette, bool isTicked);

/// The widget style of the programs and of the widget tests: Fusion, with check boxes drawn in `checkBoxColors`.
/// The caller owns it (QApplication::setStyle takes it).
[[nodiscard]] QStyle* createToolkitStyle();

} // namespace Platform::Views
