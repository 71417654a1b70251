#pragma once

#include <RuvoDesignKit/Files/FilePreviewPresenting.hpp>

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace RuvoDesignKit {

class AttachmentImageGenerator;
class AttachmentThumbnailLoader;

/// The preview of our own: a window with the file's large thumbnail (an image, the first PDF page, otherwise its
/// type's icon), its name, and previous and next buttons over the list. Escape or the window's close button closes
/// it and reports that.
class FilePreviewWindow final : public QWidget, public FilePreviewPresenting {
public:
    /// The largest thumbnail, in points.
    static constexpr double thumbnailSide = 480;

    explicit FilePreviewWindow(const AttachmentImageGenerator* generator = nullptr);
    ~FilePreviewWindow() override;

    void present(const Platform::Foundation::URL& url, const std::vector<Platform::Foundation::URL>& urls,
                 Changed changed) override;
    void dismiss() override;

    [[nodiscard]] std::optional<Platform::Foundation::URL> currentURL() const;
    [[nodiscard]] QLabel* nameLabel() const { return name_; }
    [[nodiscard]] QLabel* pictureLabel() const { return picture_; }
    [[nodiscard]] QPushButton* previousButton() const { return previous_; }
    [[nodiscard]] QPushButton* nextButton() const { return next_; }
    /// Moves by `offset` within the list, staying at its ends.
    void step(int offset);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showCurrent();

    const AttachmentImageGenerator& generator_;
    std::vector<Platform::Foundation::URL> urls_;
    std::size_t index_ = 0;
    Changed changed_;
    bool dismissing_ = false;
    QLabel* picture_;
    QLabel* name_;
    QPushButton* previous_;
    QPushButton* next_;
    std::unique_ptr<AttachmentThumbnailLoader> loader_;
};

} // namespace RuvoDesignKit
