#pragma once

#include <Platform/Foundation/URL.hpp>

#include <mutex>
#include <set>
#include <string>

namespace RuvoHarness {

/// The per-session memory the file and web tools share: paths read or written, addresses a web search returned. Both
/// sets only grow. Paths compare as exact strings and URLs by URL equality, so callers pass standardised forms.
class ToolSessionState {
public:
    ToolSessionState() = default;
    ToolSessionState(const ToolSessionState&) = delete;
    ToolSessionState& operator=(const ToolSessionState&) = delete;

    void recordRead(std::string path);
    [[nodiscard]] bool hasRead(const std::string& path) const;
    void recordSearchResult(Platform::Foundation::URL url);
    [[nodiscard]] bool isSearchResult(const Platform::Foundation::URL& url) const;

private:
    mutable std::mutex lock_;
    std::set<std::string> readPaths_;                      // guarded by lock_
    std::set<Platform::Foundation::URL> searchResultURLs_; // guarded by lock_
};

} // namespace RuvoHarness
