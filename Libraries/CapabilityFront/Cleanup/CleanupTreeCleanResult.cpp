/*
 * Writes the model-facing JSON of a clean's result and derives altered copies of it. Both
 * derivations copy the whole result and change the copy, so the receiver keeps its figures.
 */
#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>

namespace CapabilityFront {

using Platform::Foundation::Encoder;

void CleanupTreeCleanResult::Outcome::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("title", title);
    container.encode("status", status);
    container.encode("freed_bytes", freed);
    container.encode("not_removed_count", notRemovedCount);
    container.encode("not_removed_size_bytes", notRemovedSize);
}

CleanupTreeCleanResult CleanupTreeCleanResult::replacingOutcomes(std::vector<Outcome> outcomes) const {
    auto copy = *this;
    copy.outcomes = std::move(outcomes);
    // A done record kept here would have been made alongside the replaced outcomes, not these.
    copy.done = std::nullopt;
    return copy;
}

// Statuses and not-removed figures stay as they were; only byte counts of what was freed change.
CleanupTreeCleanResult CleanupTreeCleanResult::withNothingFreed() const {
    auto copy = *this;
    copy.freed = 0;
    for (auto& outcome : copy.outcomes) {
        outcome.freed = 0;
    }
    // Keys are kept: a row at 300 stays in the map at 0.
    for (auto& [row, bytes] : copy.freedRows) {
        bytes = 0;
    }
    return copy;
}

void CleanupTreeCleanResult::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("kind", std::string_view("cleanup_tree_clean"));
    container.encode("scan_id", scanID);
    container.encode("freed_bytes", freed);
    container.encode("was_stopped", wasStopped);
    container.encode("outcomes", outcomes);
}

} // namespace CapabilityFront
