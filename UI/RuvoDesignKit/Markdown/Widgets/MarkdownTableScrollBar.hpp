#pragma once

#include <QScrollBar>

namespace RuvoDesignKit {

/// The bar along the bottom of a table wider than its view: a thin handle on a track shown while the pointer is
/// over it or it has the focus. A Tab stop whose arrow, Page, Home and End keys scroll the table, as the wheel
/// over it does.
class MarkdownTableScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    /// The bar's height.
    static constexpr int thickness = 6;

    explicit MarkdownTableScrollBar(QWidget* parent = nullptr);

    /// The table's column count, which the accessible name tells.
    void setColumnCount(int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace RuvoDesignKit
