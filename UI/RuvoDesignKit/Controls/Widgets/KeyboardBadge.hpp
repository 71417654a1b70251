#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace RuvoDesignKit {

class SurfaceFrame;

/// A key or shortcut shown verbatim as a small recessed keycap, never narrower or lower than 20 points.
class KeyboardBadge final : public QWidget {
public:
    explicit KeyboardBadge(std::string symbol, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& symbol() const { return symbol_; }
    [[nodiscard]] QLabel* label() const { return label_; }
    [[nodiscard]] SurfaceFrame* surface() const { return surface_; }

private:
    std::string symbol_;
    QLabel* label_;
    SurfaceFrame* surface_;
};

} // namespace RuvoDesignKit
