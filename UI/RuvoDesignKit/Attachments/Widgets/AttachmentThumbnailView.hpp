#pragma once

#include <Platform/Views/Size.hpp>

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace RuvoDesignKit {

/// A content thumbnail scaled to fill its frame (`size`, 60 × 60 when none), centred, the overflow cropped evenly,
/// clipped to rounded corners of `cornerRadius`.
class AttachmentThumbnailView final : public QWidget {
public:
    AttachmentThumbnailView(QPixmap image, std::optional<Platform::Views::Size> size, double cornerRadius,
                            QWidget* parent = nullptr);

    [[nodiscard]] const QPixmap& image() const { return image_; }
    [[nodiscard]] double cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    double cornerRadius_;
};

} // namespace RuvoDesignKit
