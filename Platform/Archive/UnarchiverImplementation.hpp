#pragma once

#include <Platform/Archive/Unarchiver.hpp>
#include <Platform/Concurrency/Executor.hpp>

#include <expected>
#include <filesystem>
#include <memory>

namespace Platform::Archive {

/// Unpacks zip archives with libarchive, on a background executor.
///
/// Every entry must stay inside the new folder: an absolute path, a path holding "..", an entry under a link, or a
/// symbolic or hard link that resolves outside the folder fails the whole unpack, and the new folder is removed.
class UnarchiverImplementation final : public UnarchiverType {
public:
    /// Unpacks on the shared utility pool.
    UnarchiverImplementation();
    explicit UnarchiverImplementation(std::shared_ptr<Concurrency::Executor> executor);

    [[nodiscard]] Publishers::AnyPublisher<UnarchiveProcessResult, UnarchiveProcessError>
    unpack(const Foundation::URL& archive, const Foundation::URL& destination) override;

private:
    std::shared_ptr<Concurrency::Executor> executor_;
};

namespace detail {

enum class ArchiveFormat { zip, tar };

/// The unpack itself, on the calling thread. The unpacker reads zip only; tar is here because zip cannot carry a
/// hard link, and the refusal of hard links is tested through it.
[[nodiscard]] std::expected<std::filesystem::path, UnarchiveProcessError>
unpackNow(const std::filesystem::path& archive, const std::filesystem::path& destination,
          ArchiveFormat format = ArchiveFormat::zip);

} // namespace detail

} // namespace Platform::Archive
