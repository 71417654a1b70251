#include <Platform/Links/Testing/RecordingWorkspace.hpp>

namespace Platform::Links::Testing {

bool RecordingWorkspace::open(const Foundation::URL& url) {
    std::lock_guard lock(mutex_);
    if (opensLinks_) {
        opened_.push_back(url);
    }
    return opensLinks_;
}

void RecordingWorkspace::activateFileViewerSelectingURLs(const std::vector<Foundation::URL>& urls) {
    std::lock_guard lock(mutex_);
    revealed_.push_back(urls);
}

bool RecordingWorkspace::selectFile(const std::optional<std::string>& fullPath, const std::string& rootFullPath) {
    std::lock_guard lock(mutex_);
    selected_.emplace_back(fullPath, rootFullPath);
    return true;
}

void RecordingWorkspace::setOpensLinks(bool opens) {
    std::lock_guard lock(mutex_);
    opensLinks_ = opens;
}

std::vector<Foundation::URL> RecordingWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

std::vector<std::vector<Foundation::URL>> RecordingWorkspace::revealedSelections() const {
    std::lock_guard lock(mutex_);
    return revealed_;
}

std::vector<std::pair<std::optional<std::string>, std::string>> RecordingWorkspace::selectedFiles() const {
    std::lock_guard lock(mutex_);
    return selected_;
}

} // namespace Platform::Links::Testing
