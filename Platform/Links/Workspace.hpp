#pragma once

#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Platform::Links {

/// Hands links and files to the desktop.
class Workspace {
public:
    virtual ~Workspace() = default;

    /// Whether the link was handed to the desktop's opener; returns without waiting for it.
    virtual bool open(const Foundation::URL& url) = 0;
    /// Shows the items selected in the file viewer.
    virtual void activateFileViewerSelectingURLs(const std::vector<Foundation::URL>& urls) = 0;
    /// Shows `fullPath` selected, or with no file the folder `rootFullPath` itself; whether it was handed over.
    virtual bool selectFile(const std::optional<std::string>& fullPath, const std::string& rootFullPath) = 0;
};

} // namespace Platform::Links
