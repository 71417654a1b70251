#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalRecord.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The folder index's window onto the file-event history; the poller and the scanner hold it through this class
/// so that tests can script it.
class FSEventsJournalReading {
public:
    using RecordHandler = std::function<void(const FSEventsJournalRecord&)>;

    virtual ~FSEventsJournalReading() = default;

    [[nodiscard]] virtual std::uint64_t currentEventID() = 0;
    /// The identifier of the history that holds `path`.
    [[nodiscard]] virtual std::string volumeUUID(const std::string& path) = 0;
    /// Calls `handler` on the calling thread, before returning, for each record after `since` under `under`, and
    /// returns the identifier up to which the history was read (the largest delivered, else the current one).
    virtual std::uint64_t replayEvents(const std::vector<std::string>& under, std::uint64_t since,
                                       const RecordHandler& handler) = 0;
};

} // namespace CapabilityFront
