#pragma once

#include <RuvoUIExtensions/Layout/FlowLayout.hpp>

#include <QLayout>
#include <QList>

namespace RuvoUIExtensions {

/// A `QLayout` that flows its items in rows by `FlowLayout`. Items keep their `sizeHint()`, never stretched or
/// shrunk, and an item wider than the layout sticks out to the right. Hidden widgets take no place. Nothing is
/// cached: every call measures the items again. Contents margins start at 0 and are honoured when set.
class FlowQtLayout final : public QLayout {
public:
    explicit FlowQtLayout(QWidget* parent = nullptr, int spacing = 8);
    ~FlowQtLayout() override;

    /// The one gap between neighbours in a row and between rows.
    [[nodiscard]] int spacing() const override;
    void setSpacing(int spacing) override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    /// Every item on one row.
    [[nodiscard]] QSize sizeHint() const override;
    /// The widest item's width and the tallest item's height: no width makes the items smaller.
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    /// Rows broken at `rect`'s width, whatever width the size pass reported.
    void setGeometry(const QRect& rect) override;

private:
    /// The items that take a place, in order, with their size hints.
    [[nodiscard]] QList<QLayoutItem*> placedItems() const;
    [[nodiscard]] std::vector<Platform::Views::Size> measure(const QList<QLayoutItem*>& items) const;
    [[nodiscard]] QSize contentSizeAt(double width) const;

    FlowLayout flow_;
    QList<QLayoutItem*> items_;
};

} // namespace RuvoUIExtensions
