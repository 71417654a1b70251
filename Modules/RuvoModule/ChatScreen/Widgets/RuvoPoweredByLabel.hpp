#pragma once

#include <QLabel>
#include <QWidget>

namespace RuvoModule {

/// The powered-by line: "home.powered-by", the assistant's icon with its glow, and the assistant's name.
class RuvoPoweredByLabel final : public QWidget {
public:
    explicit RuvoPoweredByLabel(QWidget* parent = nullptr);
};

/// The line under the powered-by line: "home.subtitle".
class RuvoPoweredBySubtitle final : public QLabel {
public:
    explicit RuvoPoweredBySubtitle(QWidget* parent = nullptr);
};

} // namespace RuvoModule
