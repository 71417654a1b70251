#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>

#include <Platform/FileEvents/FileEventHistory.hpp>

#include <memory>

namespace CapabilityFront {

/// The journal over the process's own file-event history of the home folder. There is no history from before the
/// history started: its volume identifier is new in every process, so a stored checkpoint never matches after a
/// restart and every root is rescanned.
class FileEventJournalReader final : public FSEventsJournalReading {
public:
    explicit FileEventJournalReader(std::shared_ptr<Platform::FileEvents::FileEventHistory> history);

    [[nodiscard]] std::uint64_t currentEventID() override;
    /// Throws the `stat` error of a missing path as `std::system_error`.
    [[nodiscard]] std::string volumeUUID(const std::string& path) override;
    std::uint64_t replayEvents(const std::vector<std::string>& under, std::uint64_t since,
                               const RecordHandler& handler) override;

private:
    std::shared_ptr<Platform::FileEvents::FileEventHistory> history_;
};

} // namespace CapabilityFront
