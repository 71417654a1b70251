/*
 * Adapts the platform's file-event history to the journal interface by forwarding each call and
 * converting each record on the way to the handler. The text form of the journal's errors is
 * defined here as well.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FileEventJournalReader.hpp>

#include <fmt/format.h>

namespace CapabilityFront {

std::string FSEventsJournalError::description() const {
    switch (kind_) {
    case Kind::volumeUUIDUnavailable:
        return fmt::format("volumeUUIDUnavailable(path: \"{}\")", path_);
    case Kind::streamCreationFailed:
        return "streamCreationFailed";
    case Kind::streamSchedulingFailed:
        return "streamSchedulingFailed";
    case Kind::streamStartFailed:
        return "streamStartFailed";
    }
    // Reached only if `kind_` holds none of the enumerators; the function must still return a
    // value then.
    return {};
}

// The history must not be null, as the methods dereference it without a check.
FileEventJournalReader::FileEventJournalReader(std::shared_ptr<Platform::FileEvents::FileEventHistory> history)
    : history_(std::move(history)) {}

std::uint64_t FileEventJournalReader::currentEventID() {
    return history_->currentEventID();
}

std::string FileEventJournalReader::volumeUUID(const std::string& path) {
    return history_->volumeUUID(path);
}

std::uint64_t FileEventJournalReader::replayEvents(const std::vector<std::string>& under, std::uint64_t since,
                                                   const RecordHandler& handler) {
    // `handler` is captured by reference, which relies on the interface's rule that records are
    // delivered before the call returns.
    return history_->replayEvents(under, since, [&](const Platform::FileEvents::FileEventRecord& record) {
        handler(FSEventsJournalRecord{record.path, record.eventID, record.flags});
    });
}

} // namespace CapabilityFront
