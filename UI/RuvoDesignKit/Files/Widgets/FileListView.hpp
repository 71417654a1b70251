#pragma once

#include <RuvoDesignKit/Files/FileListModel.hpp>

#include <Platform/Foundation/URL.hpp>

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

class FilePreviewPresenting;
class FileAttachmentView;

/// Files one per row, 10 points apart, each a 60 × 60 file tile without its folder. A click on a row takes the
/// focus and then previews its file within the list; the list losing the focus closes the preview, and closing the
/// preview clears it. The preview is `presenter`'s, our own preview window when none is given.
class FileListView final : public QWidget {
public:
    FileListView(std::vector<Platform::Foundation::URL> urls, std::optional<Platform::Foundation::URL> previewedURL,
                 std::shared_ptr<FilePreviewPresenting> presenter = nullptr, QWidget* parent = nullptr);
    ~FileListView() override;

    [[nodiscard]] FileListModel& model() const { return *model_; }
    [[nodiscard]] const std::vector<QAbstractButton*>& rows() const { return rows_; }
    [[nodiscard]] FileAttachmentView* tile(std::size_t row) const;

private:
    void observePreview();
    void applyPreview();
    void focusMoved(QWidget* now);

    std::unique_ptr<FileListModel> model_;
    std::shared_ptr<FilePreviewPresenting> presenter_;
    std::vector<QAbstractButton*> rows_;
    std::optional<Platform::Foundation::URL> presented_;
};

} // namespace RuvoDesignKit
