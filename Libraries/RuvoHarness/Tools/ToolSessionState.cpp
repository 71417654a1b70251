/*
 * Each method holds the one mutex for a single insert or lookup. A record is therefore seen by
 * whichever lookup locks later, but a lookup followed by a record is not one atomic step.
 */
#include <RuvoHarness/Tools/ToolSessionState.hpp>

namespace RuvoHarness {

void ToolSessionState::recordRead(std::string path) {
    std::lock_guard guard(lock_);
    readPaths_.insert(std::move(path));
}

bool ToolSessionState::hasRead(const std::string& path) const {
    std::lock_guard guard(lock_);
    return readPaths_.contains(path);
}

void ToolSessionState::recordSearchResult(Platform::Foundation::URL url) {
    std::lock_guard guard(lock_);
    searchResultURLs_.insert(std::move(url));
}

bool ToolSessionState::isSearchResult(const Platform::Foundation::URL& url) const {
    std::lock_guard guard(lock_);
    return searchResultURLs_.contains(url);
}

} // namespace RuvoHarness
