#pragma once

#include <Platform/Foundation/URL.hpp>

#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;

namespace RuvoDesignKit {

class AppIconActionableView;
class FileAttachmentView;
class FileListView;
class FilePreviewPresenting;
class SurfaceFrame;

/// The card of the files a task produced: one file as a 60 × 60 tile with its folder, otherwise a file list; unless
/// there is exactly one file, a "Show in Finder" link above that reveals them all in the file viewer through the
/// environment's `workspace`. Padded 15, on the dynamic input-and-card material with corners of 34.
class SummaryCard final : public QWidget {
public:
    explicit SummaryCard(std::vector<Platform::Foundation::URL> urls,
                         std::shared_ptr<FilePreviewPresenting> presenter = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] bool showOpenInDirectoryLink() const { return showOpenInDirectoryLink_; }
    [[nodiscard]] const std::vector<Platform::Foundation::URL>& urls() const { return urls_; }
    /// None when the link is not shown.
    [[nodiscard]] QAbstractButton* linkButton() const { return link_; }
    [[nodiscard]] AppIconActionableView* linkRow() const { return linkRow_; }
    /// The single tile, or none.
    [[nodiscard]] FileAttachmentView* tile() const { return tile_; }
    /// The list, or none.
    [[nodiscard]] FileListView* list() const { return list_; }
    [[nodiscard]] SurfaceFrame* surface() const { return surface_; }

private:
    bool showOpenInDirectoryLink_;
    std::vector<Platform::Foundation::URL> urls_;
    QAbstractButton* link_ = nullptr;
    AppIconActionableView* linkRow_ = nullptr;
    FileAttachmentView* tile_ = nullptr;
    FileListView* list_ = nullptr;
    SurfaceFrame* surface_ = nullptr;
};

} // namespace RuvoDesignKit
