#pragma once

#include <cstdint>
#include <string>

namespace CapabilityFront {

/// One record of the file-event history, as the history delivers it.
struct FSEventsJournalRecord {
    /// Absolute path of the item.
    std::string path;
    std::uint64_t eventID = 0;
    /// The raw event flags; the poller interprets them.
    std::uint32_t flags = 0;

    friend bool operator==(const FSEventsJournalRecord&, const FSEventsJournalRecord&) = default;
};

} // namespace CapabilityFront
