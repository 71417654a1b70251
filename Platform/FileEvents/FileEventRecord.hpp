#pragma once

#include <cstdint>
#include <string>

namespace Platform::FileEvents {

/// One entry of the event history: what happened at `path`, under an identifier that only grows.
struct FileEventRecord {
    std::string path;
    std::uint64_t eventID = 0;
    std::uint32_t flags = 0;

    friend bool operator==(const FileEventRecord&, const FileEventRecord&) = default;
};

} // namespace Platform::FileEvents
