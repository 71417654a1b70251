#pragma once

#include <cstdint>

namespace InboxSweepModule {

/// Which stage of a running scan the screens show, and how far it is.
class MailboxScanStage {
public:
    enum class Case { fetching, scanning, reviewAvailable };

    /// `found` is capped at `total`.
    [[nodiscard]] static constexpr MailboxScanStage fetching(std::int64_t found, std::int64_t total) {
        return {Case::fetching, found < total ? found : total, total};
    }
    [[nodiscard]] static constexpr MailboxScanStage scanning(std::int64_t scanned, std::int64_t total) {
        return {Case::scanning, scanned, total};
    }
    [[nodiscard]] static constexpr MailboxScanStage reviewAvailable(std::int64_t scanned, std::int64_t total) {
        return {Case::reviewAvailable, scanned, total};
    }

    [[nodiscard]] constexpr Case kind() const { return kind_; }
    /// Found identifiers while fetching, scanned mails otherwise.
    [[nodiscard]] constexpr std::int64_t count() const { return count_; }
    [[nodiscard]] constexpr std::int64_t total() const { return total_; }

    friend constexpr bool operator==(const MailboxScanStage&, const MailboxScanStage&) = default;

private:
    constexpr MailboxScanStage(Case kind, std::int64_t count, std::int64_t total)
        : kind_(kind), count_(count), total_(total) {}

    Case kind_;
    std::int64_t count_;
    std::int64_t total_;
};

/// A failed scan as the scan error screen shows it.
struct ScanErrorState {
    /// Where the error belongs: on the scan screen while the host still waits for the scan, else beside the results.
    enum class Surface { scanScreen, dataManager };

    std::int64_t scanned = 0;
    std::int64_t total = 0;
    bool canRetry = false;
    Surface surface = Surface::scanScreen;

    friend constexpr bool operator==(const ScanErrorState&, const ScanErrorState&) = default;
};

/// Scanned mails of a total.
struct ScanCount {
    std::int64_t scanned = 0;
    std::int64_t total = 0;

    friend constexpr bool operator==(const ScanCount&, const ScanCount&) = default;
};

} // namespace InboxSweepModule
