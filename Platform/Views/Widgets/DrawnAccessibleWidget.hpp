#pragma once

#include <QAccessibleWidget>

namespace Platform::Views {

/// A widget's interface for assistive tools that places it where it is drawn (`drawnScreenRect`) rather than over its
/// whole rectangle: a control scrolled out of its viewport, or lying under what covers an area's top, is nowhere on
/// the screen, so a reader reviewing the screen meets it only where it shows. Its states stay the toolkit's: a reader
/// keeps the showing state it first reads of an object, and the platform's bridge tells it of no change that would
/// make a control that scrolls into view visible again.
class DrawnAccessibleWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QRect rect() const override;
};

} // namespace Platform::Views
