#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Platform::Speech {

/// A file that is not a RIFF WAVE file of 16-bit PCM samples.
class WAVFormatError final : public Core::Error {
public:
    explicit WAVFormatError(std::string reason) : reason_(std::move(reason)) {}
    [[nodiscard]] std::string description() const override { return reason_; }

private:
    std::string reason_;
};

/// Reads a RIFF WAVE file of 16-bit PCM samples, at any rate and with any number of channels. Chunks other than
/// "fmt " and "data" are skipped; a data chunk that runs past the end is read as far as it goes.
/// Throws `WAVFormatError`.
[[nodiscard]] AudioPCMBuffer decodeWAV(std::span<const std::uint8_t> bytes);
/// Reads the file at `path` as `decodeWAV`; a file that cannot be read throws `WAVFormatError` too.
[[nodiscard]] AudioPCMBuffer readWAVFile(const std::filesystem::path& path);

} // namespace Platform::Speech
