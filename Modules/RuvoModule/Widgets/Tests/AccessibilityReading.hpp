#pragma once

#include <QAccessible>
#include <QMetaEnum>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace RuvoModule::Testing {

/// What assistive tools read below `element`, in the form of the full tree: the visible elements with a name, a
/// value or an identifier of their own, each under the nearest such ancestor; the toolkit's inner parts left out.
inline void appendRead(QAccessibleInterface* element, int depth, std::string& out) {
    if (!element || !element->isValid() || element->state().invisible) {
        return;
    }
    const QString name = element->text(QAccessible::Name);
    const QString value = element->text(QAccessible::Value);
    QString identifier = element->object() ? element->object()->objectName() : QString();
    if (identifier.startsWith(QStringLiteral("qt_"))) {
        identifier.clear();
    }
    const bool read = !name.isEmpty() || !value.isEmpty() || !identifier.isEmpty();
    if (read) {
        static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        line += roles.valueToKey(element->role());
        if (!name.isEmpty()) {
            line += " \"" + name.toStdString() + "\"";
        }
        if (!value.isEmpty()) {
            line += " value=\"" + value.toStdString() + "\"";
        }
        if (!identifier.isEmpty()) {
            line += " id=" + identifier.toStdString();
        }
        out += line + "\n";
    }
    for (int i = 0; i < element->childCount(); ++i) {
        appendRead(element->child(i), read ? depth + 1 : depth, out);
    }
}

/// What assistive tools read below `root`.
inline std::string readTree(QWidget& root) {
    std::string out;
    appendRead(QAccessible::queryAccessibleInterface(&root), 0, out);
    return out;
}

/// The golden file `name` of the widget tests.
inline std::string readGolden(const std::string& name) {
    std::ifstream file(std::filesystem::path(RUVO_TEST_DIR) / "Golden" / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace RuvoModule::Testing
