/*
 * Writes a move's outcome as JSON and holds the shared failure for hosts that don't offer moving.
 */
#include <CapabilityFront/Cleanup/CleanupTreeMoveResult.hpp>

namespace CapabilityFront {

using Platform::Foundation::Encoder;

const AgentAbilitiesCore::CapabilityFailure& CleanupTreeMoveResult::notMovedHere() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const auto failure = AgentAbilitiesCore::CapabilityFailure::unavailable("Items can't be moved here.", false);
    return failure;
}

void CleanupTreeMoveResult::Row::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("node_id", nodeID);
    container.encode("title", title);
    container.encode("size_bytes", size);
    // A moved row has no such key at all.
    container.encodeIfPresent("not_moved_reason", notMovedReason);
}

// `scanned` is not written out.
void CleanupTreeMoveResult::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("scan_id", scanID);
    container.encode("destination", destination);
    container.encode("rows", rows);
}

} // namespace CapabilityFront
