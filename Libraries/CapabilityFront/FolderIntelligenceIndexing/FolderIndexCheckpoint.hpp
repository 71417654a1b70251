#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace CapabilityFront {

/// How far one volume's file-system event history has been replayed into the index.
class FolderIndexCheckpoint {
public:
    FolderIndexCheckpoint(std::string volumeUUID, std::uint64_t lastEventID);

    [[nodiscard]] const std::string& volumeUUID() const { return volumeUUID_; }
    [[nodiscard]] std::uint64_t lastEventID() const { return lastEventID_; }

    friend bool operator==(const FolderIndexCheckpoint& a, const FolderIndexCheckpoint& b);

private:
    std::string volumeUUID_;
    std::uint64_t lastEventID_;
};

} // namespace CapabilityFront
