#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

// Whole-file reading and writing for the file tools; errors come back as the system's description.
namespace RuvoHarness::TextFiles {

/// A regular file mapped read-only; its bytes stay valid while the mapping lives.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    /// Opens without blocking (a FIFO with no writer does not hold the caller), checks on the descriptor that the
    /// file is regular and at most `maxBytes` long, and maps it. The reason otherwise: the system's description,
    /// "not a regular file", or the size beside the limit.
    [[nodiscard]] static std::expected<MappedFile, std::string> open(const std::filesystem::path& path,
                                                                     std::uint64_t maxBytes);

    /// As `open`, but a file of at most `scratchLimit` bytes is read into `scratch` (its capacity kept for the next
    /// file) instead of mapped: mapping and unmapping many small files from several threads at once serialises on
    /// the address space's lock. `scratch` must outlive the result and not change while it is used.
    [[nodiscard]] static std::expected<MappedFile, std::string>
    open(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& scratch, std::size_t scratchLimit);

    [[nodiscard]] std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    MappedFile(void* data, std::size_t size, bool mapped) : data_(data), size_(size), mapped_(mapped) {}

    void* data_ = nullptr;
    std::size_t size_ = 0;
    /// False when the bytes lie in a caller's buffer.
    bool mapped_ = false;
};

/// The reason a file of `size` bytes is refused under `maxBytes`.
[[nodiscard]] std::string tooLargeDescription(std::uint64_t size, std::uint64_t maxBytes);

/// The file's bytes when they are well-formed UTF-8; otherwise the reason ("Is a directory", "No such file or
/// directory", "not a regular file", "The file is not valid UTF-8 text").
[[nodiscard]] std::expected<std::string, std::string>
readUTF8(const std::filesystem::path& path, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

/// The bytes of a regular file as they are.
[[nodiscard]] std::expected<std::string, std::string>
readBytes(const std::filesystem::path& path, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

/// Replaces the file at `path` in one step with a new file holding `bytes`: written beside it and renamed over it,
/// so a failure leaves the old file (or nothing) in place. A symbolic link is followed: the file it leads to is
/// replaced, beside itself, and the link stays; a link that leads nowhere fails. No folder is created.
[[nodiscard]] std::expected<void, std::string> writeAtomically(const std::filesystem::path& path,
                                                               std::string_view bytes);

} // namespace RuvoHarness::TextFiles
