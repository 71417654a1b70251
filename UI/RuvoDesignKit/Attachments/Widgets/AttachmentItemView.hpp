#pragma once

#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/Size.hpp>

#include <QAbstractButton>

#include <memory>
#include <optional>

class QHBoxLayout;

namespace RuvoDesignKit {

class AttachmentThumbnailLoader;

/// The attachment chip: a content thumbnail cropped to fill (corner radius 8) when the picture was decoded from the
/// file, otherwise the icon label (`AttachmentView`, corner radius 2) with the file name when `showFileName`.
/// Clicking it opens the file in the user's default application through the environment's `workspace`.
class AttachmentItemView final : public QAbstractButton {
public:
    AttachmentItemView(Platform::Foundation::URL url, std::optional<Platform::Views::Size> specificSize,
                       bool showFileName, QWidget* parent = nullptr,
                       const AttachmentImageGenerator& generator = AttachmentImageGenerator::shared());
    ~AttachmentItemView() override;

    [[nodiscard]] const std::optional<AttachmentImageOutput>& output() const { return output_; }
    [[nodiscard]] bool isThumbnailMode() const;
    [[nodiscard]] double cornerRadius() const { return isThumbnailMode() ? 8 : 2; }
    /// The label shown now: an `AttachmentThumbnailView` or an `AttachmentView`.
    [[nodiscard]] QWidget* label() const { return label_; }
    /// The file handed to the default application while the hand-over runs; none otherwise.
    [[nodiscard]] const std::optional<Platform::Foundation::URL>& previewedURL() const { return previewedURL_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setOutput(std::optional<AttachmentImageOutput> output);
    void rebuildLabel();
    void preview();

    Platform::Foundation::URL url_;
    std::optional<Platform::Views::Size> size_;
    bool showFileName_;
    std::optional<AttachmentImageOutput> output_;
    std::optional<Platform::Foundation::URL> previewedURL_;
    QHBoxLayout* layout_;
    QWidget* label_ = nullptr;
    std::unique_ptr<AttachmentThumbnailLoader> loader_;
};

} // namespace RuvoDesignKit
