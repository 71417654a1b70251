#pragma once

#include <QWidget>

namespace RuvoComponents {

/// The classic window's background for the host application: the rounded window layer with its hairline and the
/// inset inner panel with its shadows, in the colours of the environment's colour scheme. Never takes clicks.
class ClassicWindowBackgroundView final : public QWidget {
public:
    static constexpr double windowCornerRadius = 26;
    static constexpr double panelCornerRadius = 22;
    static constexpr double panelInset = 5;

    explicit ClassicWindowBackgroundView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace RuvoComponents
