#include <CleanupLinkCore/Transport/FrameReading.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace CleanupLinkCore {

namespace {

/// Fills `buffer` completely; false when the stream ends first.
bool readExactly(ByteSource& source, std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = source.readSome(buffer.subspan(filled));
        if (count == 0) {
            return false;
        }
        filled += count;
    }
    return true;
}

} // namespace

std::size_t DescriptorByteSource::readSome(std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
        if (count > 0) {
            return static_cast<std::size_t>(count);
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return 0;
    }
}

std::size_t MemoryByteSource::readSome(std::span<std::uint8_t> buffer) {
    const std::size_t count = std::min(buffer.size(), bytes_.size());
    std::memcpy(buffer.data(), bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
}

std::optional<std::string> readFrame(ByteSource& source) {
    std::uint8_t header[4];
    if (!readExactly(source, header)) {
        return std::nullopt;
    }
    const std::uint32_t length = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                                 (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
    if (length > maximumFramePayloadSize) {
        return std::nullopt;
    }
    std::string payload(length, '\0');
    if (length > 0 &&
        !readExactly(source, std::span(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size()))) {
        return std::nullopt;
    }
    return payload;
}

std::string makeFrame(std::string_view payload) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string frame;
    frame.reserve(4 + payload.size());
    frame.push_back(static_cast<char>(length >> 24));
    frame.push_back(static_cast<char>(length >> 16));
    frame.push_back(static_cast<char>(length >> 8));
    frame.push_back(static_cast<char>(length));
    frame.append(payload);
    return frame;
}

} // namespace CleanupLinkCore
