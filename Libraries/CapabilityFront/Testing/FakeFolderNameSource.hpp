#pragma once

#include <CapabilityFront/Folders/FolderNameSource.hpp>

#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// A folder-name source that answers scripted values and records every call, as "folders Site|Docs",
/// "close Site" or "facts a/b|c". Safe on any thread.
class FakeFolderNameSource final : public FolderNameSource {
public:
    using Paths = std::expected<std::vector<std::string>, FolderNameSourceUnavailable>;

    explicit FakeFolderNameSource(std::string key, Paths paths = std::vector<std::string>{},
                                  std::vector<std::string> closeNames = {},
                                  std::unordered_map<std::string, FolderSourceFacts> facts = {});

    /// Runs inside every `folders` call, before it answers.
    std::function<void()> onFolders;

    [[nodiscard]] const std::string& key() const override { return key_; }
    [[nodiscard]] Paths folders(const std::vector<FolderName>& names) const override;
    [[nodiscard]] std::vector<std::string> folderNames(const std::vector<FolderName>& closeTo) const override;
    [[nodiscard]] std::unordered_map<std::string, FolderSourceFacts>
    facts(const std::vector<std::string>& paths) const override;

    /// Every call so far, in order; the names are the requests' texts.
    [[nodiscard]] std::vector<std::string> calls() const;

private:
    void record(std::string call) const;

    std::string key_;
    Paths paths_;
    std::vector<std::string> closeNames_;
    std::unordered_map<std::string, FolderSourceFacts> facts_;
    mutable std::mutex mutex_;
    mutable std::vector<std::string> calls_; // guarded by mutex_
};

} // namespace CapabilityFront
