#pragma once

#include <cstdint>

namespace InboxSweepModule {

/// The scan's state as every screen of the feature and the module scanner follow it.
class ScanUIState {
public:
    enum class Case {
        counting,
        partialReviewable,
        complete,
        failed,
        idle,
        estimating,
        quickScanning,
        stopped,
        needsReconnect
    };

    [[nodiscard]] static constexpr ScanUIState counting(std::int64_t scanned, std::int64_t total) {
        return {Case::counting, scanned, total, false};
    }
    [[nodiscard]] static constexpr ScanUIState partialReviewable(std::int64_t scanned, std::int64_t total) {
        return {Case::partialReviewable, scanned, total, false};
    }
    [[nodiscard]] static constexpr ScanUIState complete(std::int64_t total) {
        return {Case::complete, 0, total, false};
    }
    [[nodiscard]] static constexpr ScanUIState failed(bool canRetry) { return {Case::failed, 0, 0, canRetry}; }
    [[nodiscard]] static constexpr ScanUIState idle() { return {Case::idle, 0, 0, false}; }
    [[nodiscard]] static constexpr ScanUIState estimating() { return {Case::estimating, 0, 0, false}; }
    [[nodiscard]] static constexpr ScanUIState quickScanning() { return {Case::quickScanning, 0, 0, false}; }
    [[nodiscard]] static constexpr ScanUIState stopped() { return {Case::stopped, 0, 0, false}; }
    [[nodiscard]] static constexpr ScanUIState needsReconnect() { return {Case::needsReconnect, 0, 0, false}; }

    [[nodiscard]] constexpr Case kind() const { return kind_; }
    /// Of `counting` and `partialReviewable`.
    [[nodiscard]] constexpr std::int64_t scanned() const { return scanned_; }
    /// Of `counting`, `partialReviewable` and `complete`.
    [[nodiscard]] constexpr std::int64_t total() const { return total_; }
    /// Of `failed`.
    [[nodiscard]] constexpr bool canRetry() const { return canRetry_; }

    friend constexpr bool operator==(const ScanUIState&, const ScanUIState&) = default;

private:
    constexpr ScanUIState(Case kind, std::int64_t scanned, std::int64_t total, bool canRetry)
        : kind_(kind), scanned_(scanned), total_(total), canRetry_(canRetry) {}

    Case kind_;
    std::int64_t scanned_;
    std::int64_t total_;
    bool canRetry_;
};

} // namespace InboxSweepModule
