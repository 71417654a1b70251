#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace RuvoComponents {

/// What assistive tools read of a transcript widget beyond its name and identifier: its role, and whether it is
/// selected or updates frequently, and its value text.
struct ElementTraits {
    QAccessible::Role role = QAccessible::Client;
    QString value;
    bool isSelected = false;
    bool updatesFrequently = false;
};

/// Makes `widget` one element with `traits`; call again when they change.
void setElementTraits(QWidget& widget, ElementTraits traits);
[[nodiscard]] ElementTraits elementTraits(const QWidget& widget);

} // namespace RuvoComponents
