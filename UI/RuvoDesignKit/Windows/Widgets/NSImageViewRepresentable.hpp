#pragma once

#include <Platform/Views/Size.hpp>

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace RuvoDesignKit {

/// An image scaled proportionally up or down to the widget, centred; fixed to `size` when one is given. Without
/// user interaction it takes every click on it, so none reaches the widgets below.
class NSImageViewRepresentable final : public QWidget {
public:
    NSImageViewRepresentable(std::optional<QPixmap> image, std::optional<Platform::Views::Size> size,
                             bool allowUserInteraction, QWidget* parent = nullptr);

    /// Shows `image`; none clears it.
    void setImage(std::optional<QPixmap> image);
    [[nodiscard]] const std::optional<QPixmap>& image() const { return image_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void takeClick(QMouseEvent* event);
    /// The picture is about the window's colour, so that it would not show on it.
    [[nodiscard]] bool blendsIntoGround() const;

    std::optional<QPixmap> image_;
    std::optional<Platform::Views::Size> size_;
    bool allowUserInteraction_;
};

} // namespace RuvoDesignKit
