#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

namespace Platform::ViewKit {

/// A gradient hairline drawn over the edge of the view it was added to, following that view's size. Clicks pass
/// through it.
class GradientBorderView : public QWidget {
    Q_OBJECT
public:
    GradientBorderView(QWidget& host, double width, double cornerRadius);

    /// The gradient's colours from its top-left to its bottom-right corner; one colour draws a plain border.
    [[nodiscard]] const std::vector<QColor>& colors() const { return colors_; }
    void setColors(std::vector<QColor> colors);
    [[nodiscard]] double borderWidth() const { return width_; }
    [[nodiscard]] double cornerRadius() const { return cornerRadius_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double width_;
    double cornerRadius_;
    std::vector<QColor> colors_;
};

/// Adds a gradient border to `view` and answers it; `view` owns it.
GradientBorderView& addGradientBorder(QWidget& view, double width, double cornerRadius);

} // namespace Platform::ViewKit
