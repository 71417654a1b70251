/*
 * Holds the figures of one index snapshot behind read-only getters, so a reader can pass them
 * around without touching the database. Values enter through the single constructor and have no
 * setters; a changed figure means building a new object. The getters for dates hand out references
 * into the object, while the numbers are returned by value.
 */
#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace CapabilityFront {

/// A snapshot of the index for diagnostics.
class FolderIndexStats {
public:
    // Neighbouring parameters often share a type, so swapping two of them, such as the 24h and 7d
    // counts, still compiles. Keep the call in the order of the fields below.
    FolderIndexStats(std::ptrdiff_t folderRowCount, std::ptrdiff_t eventBucketRowCount,
                     std::optional<Platform::Foundation::Date> oldestBucketAt,
                     std::optional<Platform::Foundation::Date> newestBucketAt, std::ptrdiff_t foldersActiveLast24h,
                     std::ptrdiff_t foldersActiveLast7d, std::ptrdiff_t foldersActiveLast91d,
                     std::int64_t lifetimeEventsTotal, std::uint64_t databaseSizeBytes, std::uint64_t walSizeBytes,
                     std::uint64_t freePageBytes, std::optional<Platform::Foundation::Date> lastFullScanAt,
                     std::optional<Platform::Foundation::Date> lastJournalPollAt,
                     std::optional<Platform::Foundation::Date> lastRetentionPruneAt);

    [[nodiscard]] std::ptrdiff_t folderRowCount() const { return folderRowCount_; }
    [[nodiscard]] std::ptrdiff_t eventBucketRowCount() const { return eventBucketRowCount_; }
    // The reference lives only as long as this object; copy the optional when the snapshot is a
    // temporary. It may be empty, so test it before dereferencing.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestBucketAt() const { return oldestBucketAt_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestBucketAt() const { return newestBucketAt_; }
    [[nodiscard]] std::ptrdiff_t foldersActiveLast24h() const { return foldersActiveLast24h_; }
    [[nodiscard]] std::ptrdiff_t foldersActiveLast7d() const { return foldersActiveLast7d_; }
    [[nodiscard]] std::ptrdiff_t foldersActiveLast91d() const { return foldersActiveLast91d_; }
    [[nodiscard]] std::int64_t lifetimeEventsTotal() const { return lifetimeEventsTotal_; }
    [[nodiscard]] std::uint64_t databaseSizeBytes() const { return databaseSizeBytes_; }
    [[nodiscard]] std::uint64_t walSizeBytes() const { return walSizeBytes_; }
    [[nodiscard]] std::uint64_t freePageBytes() const { return freePageBytes_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastFullScanAt() const { return lastFullScanAt_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastJournalPollAt() const {
        return lastJournalPollAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastRetentionPruneAt() const {
        return lastRetentionPruneAt_;
    }

    // Being a friend, it can read the private fields; C++20 also derives != from it.
    friend bool operator==(const FolderIndexStats& a, const FolderIndexStats& b);

private:
    std::ptrdiff_t folderRowCount_;
    std::ptrdiff_t eventBucketRowCount_;
    std::optional<Platform::Foundation::Date> oldestBucketAt_;
    std::optional<Platform::Foundation::Date> newestBucketAt_;
    std::ptrdiff_t foldersActiveLast24h_;
    std::ptrdiff_t foldersActiveLast7d_;
    std::ptrdiff_t foldersActiveLast91d_;
    // Fixed at 64 bits, unlike the row and folder counts, whose width follows the platform's
    // pointer difference type.
    std::int64_t lifetimeEventsTotal_;
    // The three byte sizes are unsigned, so subtracting a larger one from a smaller wraps: 10 - 12
    // gives 2^64 - 2, not -2. Compare before subtracting.
    std::uint64_t databaseSizeBytes_;
    std::uint64_t walSizeBytes_;
    std::uint64_t freePageBytes_;
    std::optional<Platform::Foundation::Date> lastFullScanAt_;
    std::optional<Platform::Foundation::Date> lastJournalPollAt_;
    std::optional<Platform::Foundation::Date> lastRetentionPruneAt_;
};

} // namespace CapabilityFront
