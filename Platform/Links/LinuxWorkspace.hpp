#pragma once

#include <Platform/Links/Workspace.hpp>

namespace Platform::Links {

/// Links go to `xdg-open` (found on PATH, the link its only argument, no shell); the file viewer is asked over the
/// session bus (org.freedesktop.FileManager1.ShowItems) and, when nothing answers there, the enclosing folder is
/// opened with `xdg-open` instead.
class LinuxWorkspace final : public Workspace {
public:
    bool open(const Foundation::URL& url) override;
    void activateFileViewerSelectingURLs(const std::vector<Foundation::URL>& urls) override;
    bool selectFile(const std::optional<std::string>& fullPath, const std::string& rootFullPath) override;
};

} // namespace Platform::Links
