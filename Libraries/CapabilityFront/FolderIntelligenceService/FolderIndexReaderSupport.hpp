#pragma once

#include <CapabilityFront/FolderIntelligenceService/FolderIndexReadConnection.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small pieces the index reader's operations share.
namespace CapabilityFront::FolderIndexReaderSupport {

/// Closes its connection exactly once when it goes, on every path; holds none when the index was not opened.
class ConnectionGuard {
public:
    explicit ConnectionGuard(std::unique_ptr<FolderIndexReadConnection> connection)
        : connection_(std::move(connection)) {}
    ~ConnectionGuard() {
        if (connection_) {
            connection_->close();
        }
    }
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    explicit operator bool() const { return connection_ != nullptr; }
    FolderIndexReadConnection* operator->() const { return connection_.get(); }
    [[nodiscard]] FolderIndexReadConnection* get() const { return connection_.get(); }

private:
    std::unique_ptr<FolderIndexReadConnection> connection_;
};

/// The non-empty pieces between "/".
[[nodiscard]] inline std::vector<std::string_view> pathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

[[nodiscard]] inline std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

/// The last component, trailing "/" ignored: "Downloads" for "~/Downloads", "~" for "~/", "/" for "/".
[[nodiscard]] inline std::string lastPathComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path == "/") {
        return "/";
    }
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// The path without its last component: "~" for "~/Downloads", "/" for "/a", "" for a single relative component.
[[nodiscard]] inline std::string deletingLastPathComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path == "/") {
        return "/";
    }
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return "";
    }
    if (slash == 0) {
        return "/";
    }
    return std::string(withoutTrailingSlashes(path.substr(0, slash)));
}

} // namespace CapabilityFront::FolderIndexReaderSupport
