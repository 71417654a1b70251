#pragma once

#include <Platform/Links/Workspace.hpp>

#include <mutex>

namespace Platform::Links::Testing {

/// Records every request; `open` answers `opensLinks` (true unless set).
class RecordingWorkspace final : public Workspace {
public:
    bool open(const Foundation::URL& url) override;
    void activateFileViewerSelectingURLs(const std::vector<Foundation::URL>& urls) override;
    bool selectFile(const std::optional<std::string>& fullPath, const std::string& rootFullPath) override;

    void setOpensLinks(bool opens);
    [[nodiscard]] std::vector<Foundation::URL> openedURLs() const;
    [[nodiscard]] std::vector<std::vector<Foundation::URL>> revealedSelections() const;
    /// Each `selectFile` call as (file, root).
    [[nodiscard]] std::vector<std::pair<std::optional<std::string>, std::string>> selectedFiles() const;

private:
    mutable std::mutex mutex_;
    bool opensLinks_ = true;
    std::vector<Foundation::URL> opened_;
    std::vector<std::vector<Foundation::URL>> revealed_;
    std::vector<std::pair<std::optional<std::string>, std::string>> selected_;
};

} // namespace Platform::Links::Testing
