#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderStatReader.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FolderIndexPolling.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/JournalEventAggregator.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

class FolderIndexDatabaseType;
class FSEventsJournalReading;
class IndexPathPolicy;

/// Keeps the index current between scans: replays the event history since the stored checkpoint into the
/// current six-hour bucket, marks roots and subtrees for a rescan where the history cannot be trusted, appends the
/// counters while advancing the checkpoint, deletes removed folders and re-reads changed ones one level deep.
/// Holds no state between polls; runs on the index work queue.
class FolderIndexJournalPoller final : public FolderIndexPolling {
public:
    using PollOutcome = FolderIndexPollOutcome;
    using Clock = std::function<Platform::Foundation::Date()>;

    /// More subtrees than this in one poll collapse into rescans of their roots.
    static constexpr std::size_t maximumSubtreesPerPoll = 50;

    /// Without a home path, the real home folder; without a policy, one for that home with the default exclusions
    /// and no extra prefixes. Without a file-size provider, `lstat`.
    FolderIndexJournalPoller(std::shared_ptr<FolderIndexDatabaseType> database,
                             std::shared_ptr<FSEventsJournalReading> journal,
                             std::shared_ptr<const FolderFileSystem> fileSystem,
                             std::optional<std::string> homeDirectoryPath, std::shared_ptr<IndexPathPolicy> policy,
                             Clock now, JournalEventAggregator::FileSizeProvider fileSizeProvider = {});

    PollOutcome poll(const CancellationCheck& isCancelled) override;

    [[nodiscard]] const std::string& homeDirectoryPath() const { return homeDirectoryPath_; }

private:
    [[nodiscard]] std::optional<std::string> subtreeToRescan(const std::string& mustScanPath) const;

    std::shared_ptr<FolderIndexDatabaseType> database_;
    std::shared_ptr<FSEventsJournalReading> journal_;
    std::shared_ptr<const FolderFileSystem> fileSystem_;
    std::string homeDirectoryPath_;
    std::shared_ptr<IndexPathPolicy> policy_;
    FolderStatReader statReader_;
    Clock now_;
    JournalEventAggregator::FileSizeProvider fileSizeProvider_;
};

} // namespace CapabilityFront
