#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexCheckpoint.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace CapabilityFront {

FolderIndexCheckpoint::FolderIndexCheckpoint(std::string volumeUUID, std::uint64_t lastEventID)
    : volumeUUID_(std::move(volumeUUID)), lastEventID_(lastEventID) {}

bool operator==(const FolderIndexCheckpoint& a, const FolderIndexCheckpoint& b) {
    using Platform::Foundation::valuesEqual;
    return valuesEqual(a.volumeUUID_, b.volumeUUID_) && valuesEqual(a.lastEventID_, b.lastEventID_);
}

} // namespace CapabilityFront
