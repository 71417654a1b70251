#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanning.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderStatReader.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace CapabilityFront {

class FolderIndexDatabaseType;
class FSEventsJournalReading;
class IndexPathPolicy;

/// Fills and refreshes the folder rows by walking the monitored roots (or the queued rescan subtrees) on disk:
/// records in batches, prunes the rows of folders that are gone or may no longer be indexed, keeps the roots'
/// flags and the rescan list current and seeds the first event-history checkpoint. Takes no lock: scans run one
/// at a time on the index work queue.
class FolderIndexScanner final : public FolderIndexScanning {
public:
    using Scope = FolderIndexScanScope;
    using ScanOutcome = FolderIndexScanOutcome;
    using Clock = std::function<Platform::Foundation::Date()>;

    /// Without a home path, the real home folder; without a policy, one for that home with the default exclusions
    /// and no extra prefixes.
    FolderIndexScanner(std::shared_ptr<FolderIndexDatabaseType> database,
                       std::shared_ptr<FSEventsJournalReading> journal,
                       std::shared_ptr<const FolderFileSystem> fileSystem, std::optional<std::string> homeDirectoryPath,
                       std::shared_ptr<IndexPathPolicy> policy, std::ptrdiff_t batchSize, Clock now);

    ScanOutcome scan(Scope scope, const CancellationCheck& isCancelled) override;

    [[nodiscard]] const std::string& homeDirectoryPath() const { return homeDirectoryPath_; }
    [[nodiscard]] const std::shared_ptr<IndexPathPolicy>& policy() const { return policy_; }

private:
    struct Walk {
        std::optional<std::int64_t> sizeDeltaBucket;
        std::unordered_set<std::string> seen;
        std::unordered_set<std::string> spared;
        std::vector<FolderScanRecord> batch;
    };

    ScanOutcome scanSubtrees(const std::vector<std::string>& rootPaths, const CancellationCheck& isCancelled);
    void walk(const std::string& top, bool isRoot, Walk& walk, const CancellationCheck& isCancelled);
    [[nodiscard]] std::optional<std::vector<std::string>> childFolders(const std::string& path) const;
    void flush(Walk& walk);
    std::vector<std::string> prune(const std::string& top, bool isRoot, const Walk& walk);

    std::shared_ptr<FolderIndexDatabaseType> database_;
    std::shared_ptr<FSEventsJournalReading> journal_;
    std::shared_ptr<const FolderFileSystem> fileSystem_;
    std::string homeDirectoryPath_;
    std::shared_ptr<IndexPathPolicy> policy_;
    FolderStatReader statReader_;
    std::size_t batchSize_;
    Clock now_;
};

} // namespace CapabilityFront
