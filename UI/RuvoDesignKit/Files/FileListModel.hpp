#pragma once

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Foundation/URL.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

/// The state of a file list and its preview. A row click takes the focus, then on the next main-executor turn
/// previews the row's file; losing the focus clears the preview, gaining it does nothing. Main thread only.
class FileListModel {
public:
    /// Rows are keyed by URL: a repeated URL keeps its first place only.
    FileListModel(std::vector<Platform::Foundation::URL> urls, std::optional<Platform::Foundation::URL> previewedURL);
    ~FileListModel();
    FileListModel(const FileListModel&) = delete;
    FileListModel& operator=(const FileListModel&) = delete;

    [[nodiscard]] const std::vector<Platform::Foundation::URL>& urls() const { return urls_; }
    Platform::Concurrency::Observed<std::optional<Platform::Foundation::URL>> previewedURL;
    Platform::Concurrency::Observed<bool> isFocused{false};

    void rowClicked(const Platform::Foundation::URL& url);
    void setFocused(bool focused);
    /// The preview moved to another file of the list, or was closed (none).
    void previewChanged(std::optional<Platform::Foundation::URL> url);

private:
    std::vector<Platform::Foundation::URL> urls_;
    /// Cleared with the model, so a deferred preview of a gone list does nothing.
    std::shared_ptr<FileListModel*> self_;
};

} // namespace RuvoDesignKit
