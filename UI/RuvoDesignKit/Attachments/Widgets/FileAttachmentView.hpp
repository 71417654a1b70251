#pragma once

#include <RuvoDesignKit/Attachments/FileAttachmentViewModel.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/Size.hpp>

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;

namespace RuvoDesignKit {

class AttachmentThumbnailLoader;
class MiddleTruncatedLabel;

/// The file row: the picture (the generic data icon until there is one) fitted into `size`, then the file name and
/// a details row: the enclosing folder when `showEnclosingFolder`, the modification day and time, or the deleted
/// note for a missing file, whose name and details (never the picture) are drawn at half opacity. The picture and the
/// name open the file in the default application, the folder reveals it in the file viewer, through the
/// environment's `workspace`.
class FileAttachmentView final : public QWidget {
public:
    FileAttachmentView(Platform::Foundation::URL url, bool showEnclosingFolder, Platform::Views::Size size,
                       QWidget* parent = nullptr,
                       const AttachmentImageGenerator& generator = AttachmentImageGenerator::shared());
    ~FileAttachmentView() override;

    [[nodiscard]] FileAttachmentViewModel& viewModel() const { return *viewModel_; }
    [[nodiscard]] const std::optional<AttachmentImageOutput>& output() const { return output_; }
    [[nodiscard]] const std::optional<Platform::Foundation::URL>& previewedURL() const { return previewedURL_; }

    [[nodiscard]] QAbstractButton* thumbnailButton() const { return thumbnailButton_; }
    [[nodiscard]] QAbstractButton* nameButton() const { return nameButton_; }
    [[nodiscard]] MiddleTruncatedLabel* nameLabel() const { return nameLabel_; }
    /// None without `showEnclosingFolder`.
    [[nodiscard]] QAbstractButton* folderButton() const { return folderButton_; }
    /// The opacity of the name and details.
    [[nodiscard]] double detailsOpacity() const;
    /// The details row as drawn, one entry per item: "[folder] <name>", "•" for a bullet, or the text.
    [[nodiscard]] std::vector<std::string> details() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setOutput(std::optional<AttachmentImageOutput> output);
    void observeModel();
    void rebuildDetails();
    void preview();
    void revealInFileViewer();

    Platform::Foundation::URL url_;
    Platform::Views::Size size_;
    bool showEnclosingFolder_;
    std::unique_ptr<FileAttachmentViewModel> viewModel_;
    std::optional<AttachmentImageOutput> output_;
    std::optional<Platform::Foundation::URL> previewedURL_;
    QAbstractButton* thumbnailButton_;
    QWidget* info_;
    double detailsOpacity_ = 1.0;
    QAbstractButton* nameButton_;
    MiddleTruncatedLabel* nameLabel_;
    QWidget* detailsRow_;
    QHBoxLayout* detailsLayout_;
    QAbstractButton* folderButton_ = nullptr;
    std::vector<std::string> details_;
    bool rebuildPending_ = false;
    std::unique_ptr<AttachmentThumbnailLoader> loader_;
};

} // namespace RuvoDesignKit
